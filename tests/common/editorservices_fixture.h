#pragma once
// A stand-in for the main window's EditorServices: it installs itself while alive, keeps
// objects on a stand-in surface, answers the pickers with the texts a test sets, records what
// the dialogs and editors asked, and can run a step while a picker is "open" (to act as the
// window switch a real picker causes).
#include "common/editorservices.h"
#include "text/casefold.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace vrl::test {

class FakeEditorServices : public EditorServices {
public:
    FakeEditorServices() : m_previous(editorServices) { editorServices = this; }
    ~FakeEditorServices() override { editorServices = m_previous; }
    FakeEditorServices(const FakeEditorServices &) = delete;
    FakeEditorServices &operator=(const FakeEditorServices &) = delete;

    // The surface, made at first use (a fake may be built before the application): its
    // children are the components (Tag 13 = the surface's own).
    QWidget &surface()
    {
        if (!m_surface)
            m_surface = std::make_unique<QWidget>();
        return *m_surface;
    }

    // Answers.
    QPointer<QObject> selected;
    QList<QIcon> icons;
    QPointer<QMenu> popup;
    QString value, property, object;
    // The picture viewer's answer; none: cancelled.
    std::optional<QString> picture;
    // The main window's form list and its selected row.
    QStringList formNames;
    int selectedForm = -1;
    // Runs inside every picker before it answers.
    std::function<void()> whilePicking;

    // What was asked: "SetActionNull", "SetProp", "SaveSurfaceObjects", "PickValue",
    // "ShowHelp <page>", ...
    QStringList calls;
    QStringList splash;

    void SetActionNull() override { calls << QStringLiteral("SetActionNull"); }
    void SetAction() override { calls << QStringLiteral("SetAction"); }
    void BringSurfaceToFront() override { calls << QStringLiteral("BringSurfaceToFront"); }
    QList<QObject *> SurfaceUserObjects() override
    {
        QList<QObject *> objects;
        for (QObject *child : surface().children())
            if (child->property("Tag").toInt() != 13)
                objects << child;
        return objects;
    }
    QObject *FindSurfaceComponent(const QString &name) override
    {
        for (QObject *child : surface().children())
            if (sameText(child->objectName(), name))
                return child;
        return nullptr;
    }
    void SaveSurfaceObjects() override { calls << QStringLiteral("SaveSurfaceObjects"); }
    void SetProp() override { calls << QStringLiteral("SetProp"); }
    QStringList ProjectFormNames() override { return formNames; }
    int SelectedFormIndex() override { return selectedForm; }
    void ShowUserActions() override { calls << QStringLiteral("ShowUserActions"); }

    void SplashStatus(const QString &text) override { splash << text; }
    QObject *SelectedSurfaceObject() override { return selected; }
    QList<QIcon> ResourceIcons() override { return icons; }
    QMenu *ResourcePopup() override { return popup; }
    std::optional<QString> PickPicture() override
    {
        calls << QStringLiteral("PickPicture");
        if (whilePicking)
            whilePicking();
        return picture;
    }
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
    std::unique_ptr<QWidget> m_surface;
};

} // namespace vrl::test
