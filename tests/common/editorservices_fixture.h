#pragma once
// A stand-in for the main window's EditorServices: it installs itself while alive, answers the
// pickers with the texts a test sets, records what the dialogs asked, and can run a step while
// a picker is "open" (to act as the window switch a real picker causes).
#include "common/editorservices.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace vrl::test {

class FakeEditorServices : public EditorServices {
public:
    FakeEditorServices() : m_previous(editorServices) { editorServices = this; }
    ~FakeEditorServices() override { editorServices = m_previous; }
    FakeEditorServices(const FakeEditorServices &) = delete;
    FakeEditorServices &operator=(const FakeEditorServices &) = delete;

    // Answers.
    QPointer<QObject> selected;
    QList<QIcon> icons;
    QPointer<QMenu> popup;
    QString picture, value, property, object;
    // Runs inside every picker before it answers.
    std::function<void()> whilePicking;

    // What was asked: "PickValue", "ShowHelp <page>", ...
    QStringList calls;
    QStringList splash;

    void SplashStatus(const QString &text) override { splash << text; }
    QObject *SelectedSurfaceObject() override { return selected; }
    QList<QIcon> ResourceIcons() override { return icons; }
    QMenu *ResourcePopup() override { return popup; }
    QString PickPicture() override { return pick(QStringLiteral("PickPicture"), picture); }
    QString PickValue() override { return pick(QStringLiteral("PickValue"), value); }
    QString PickProperty() override { return pick(QStringLiteral("PickProperty"), property); }
    QString PickObject() override { return pick(QStringLiteral("PickObject"), object); }
    void ShowHelp(const QString &pageFile) override { calls << QStringLiteral("ShowHelp ") + pageFile; }

private:
    QString pick(const QString &name, const QString &answer)
    {
        calls << name;
        if (whilePicking)
            whilePicking();
        return answer;
    }

    EditorServices *m_previous;
};

} // namespace vrl::test
