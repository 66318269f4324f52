#pragma once
// A stand-in for the main window's DesignerServices: it installs itself while alive, holds a
// window with a form list (list, tabs and name field under a real FormList), the form stores'
// bridge over a record adapter and, when a test sets one, a surface; it answers the start
// options and the pickers with what a test sets and records what the rooms asked.
#include "common/runstate.h"
#include "designer/designerservices.h"
#include "designer/formio/formbridge.h"
#include "designer/project/formlist.h"
#include "designer/surface/designsurface.h"

#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <memory>

namespace vrl::test {

class FakeDesignerServices : public DesignerServices {
    // Made first: the form list's widgets are its children.
    DesignerServices *m_previous;
    std::unique_ptr<QWidget> m_window;

public:
    FakeDesignerServices()
        : m_previous(designerServices)
        , m_window(std::make_unique<QWidget>())
        , list(new QListWidget(m_window.get()))
        , tabs(new QTabBar(m_window.get()))
        , nameField(new QLineEdit(m_window.get()))
        , bridge(io)
        , m_formList(new FormList(*this, list, tabs, nameField))
    {
        designerServices = this;
    }
    ~FakeDesignerServices() override
    {
        designerServices = m_previous;
        m_window.reset();
    }
    FakeDesignerServices(const FakeDesignerServices &) = delete;
    FakeDesignerServices &operator=(const FakeDesignerServices &) = delete;

    // Answers.
    TForm2 *surfaceShown = nullptr;
    QStringList selected;
    bool tips = true, temples = true, mayLeaveProject = true;
    int windowType = -1;
    EventEditorHook eventEditor;
    // The widgets of the form list (children of the window).
    QListWidget *list;
    QTabBar *tabs;
    QLineEdit *nameField;
    RecordFormIoAdapter io;
    FormBridge bridge;

    // What was asked, one entry a call: "ShowLoadingPanel", "SetProp", "ShowStatus 0 text",
    // "SetProperty Name=value", "RightPanel 2", ...
    QStringList calls;

    QWidget *MainWindow() override { return m_window.get(); }
    void ShowRightPanel(RightPanel panel) override
    {
        calls << QStringLiteral("RightPanel %1").arg(static_cast<int>(panel));
    }
    void ShowLoadingPanel() override { calls << QStringLiteral("ShowLoadingPanel"); }
    void HideLoadingPanel() override { calls << QStringLiteral("HideLoadingPanel"); }
    void PaintLoadingPanel() override { calls << QStringLiteral("PaintLoadingPanel"); }
    void ShowStatus(int panel, const QString &text) override
    {
        calls << QStringLiteral("ShowStatus %1 %2").arg(panel).arg(text);
    }
    void ShowFormSize() override { calls << QStringLiteral("ShowFormSize"); }
    void RefreshFormSize() override { calls << QStringLiteral("RefreshFormSize"); }
    void ShowBuildStatus(const QString &text) override { calls << QStringLiteral("ShowBuildStatus ") + text; }
    void ClearBuildStatus() override { calls << QStringLiteral("ClearBuildStatus"); }
    QWidget *WorkspacePanel() override { return m_window.get(); }
    QRect WorkspaceInView() override { return m_window->rect(); }
    QRect ObjectTreeArea() override { return m_window->geometry(); }

    TForm2 *surface() override { return surfaceShown; }
    FormBridge &forms() override { return bridge; }
    FormList &formList() override { return *m_formList; }
    QString CurrentFormName() override { return m_formList->CurrentFormName(); }
    QStringList FormNames() const override { return m_formList->FormNames(); }
    void ListBox1Click() override { m_formList->ListBox1Click(); }
    int WindowTypeIndex() override { return windowType; }
    void SetWindowTypeIndex(int index) override { windowType = index; }

    void SetProp() override { calls << QStringLiteral("SetProp"); }
    void SetProperty(const QString &name, const QVariant &value) override
    {
        calls << QStringLiteral("SetProperty ") + name + u'=' + value.toString();
    }
    QStringList SelectedObjectNames() override { return selected; }
    QString NextFreeObjectName(const QString &prefix) const override { return prefix + u'1'; }
    QWidget *CreateDesignObject(const QString &className, const QString &objectName) override
    {
        calls << QStringLiteral("CreateDesignObject ") + className + u' ' + objectName;
        return nullptr;
    }
    bool RenameObject(QWidget *object, const QString &name) override
    {
        calls << QStringLiteral("RenameObject ") + name;
        object->setObjectName(name);
        return true;
    }
    void SelectComboObject() override { calls << QStringLiteral("SelectComboObject"); }

    bool TipsAtStart() override { return tips; }
    void SetTipsAtStart(bool on) override { tips = on; }
    bool TemplesAtStart() override { return temples; }
    void SetTemplesAtStart(bool on) override { temples = on; }
    bool AskToSaveProject(const QString &) override { return mayLeaveProject; }
    void RunSaveAs() override { calls << QStringLiteral("RunSaveAs"); }
    EventEditorHook CurrentEventEditor() override { return eventEditor; }
    // The project's files by the one rule, the surface shown standing for the current form.
    std::vector<QList<ResourcePlace>> ResourcePlaces(const QStringList &relativePaths) override
    {
        const QStringList forms = FormNames();
        ResourceUse use(ProjectDir, forms);
        if (const QString shown = m_formList->ShownFormName(); surfaceShown && forms.contains(shown, Qt::CaseInsensitive))
            use.setFormValues(shown, surfaceShown->ObjectValues());
        return use.places(relativePaths);
    }

private:
    // Made last, over the widgets above; owned by the list.
    FormList *const m_formList;
};

} // namespace vrl::test
