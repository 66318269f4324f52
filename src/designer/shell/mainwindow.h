#pragma once
// The main window TForm1: tool bar, object palette, form tabs, the right-hand column (object
// combo, name field, inspector pages, form settings and form list), the design surface in its
// workspace, the status bar and the session log. It serves the surface through
// SurfaceServices, the editor dialogs through EditorServices and the designer's other rooms
// through DesignerServices; only the shell sees this header.
#include "common/anyform.h"
#include "common/editorservices.h"
#include "common/runstate.h"
#include "designer/designerservices.h"
#include "designer/formio/formbridge.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/surfaceframe.h"
#include "designer/surface/surfaceservices.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

namespace vrl {

class FormList;
class Inspector;
class MainCommands;
class MainFormIo;
class ObjectPalette;
class TForm1;
class TKLVColorDialog;
class TKLVTextDialog;

// Values of config.ini that the main window keeps between reading and the exit.
struct MainConfig {
    bool autorun = false;
    bool err = false;
    int x = 0, y = 0, w = 739, h = 574;
    int state = 2;
    bool fastbar = true;
    std::optional<int> SFormX, SFormY;
    std::optional<int> ee_x, ee_y, ee_w, ee_h, ee_cw0, ee_cw1;
    bool temples = true;
    bool tips = true;
};

// The window that shows the surface and owns the workspace around it.
class TForm1 : public QMainWindow, public SurfaceServices, public EditorServices, public DesignerServices {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // The design surface is made after the main window (start-up order) and set here.
    void setSurface(TForm2 *surface);
    TForm2 *surface() override { return Form2; }
    FormBridge &forms() override { return *m_forms; }
    FormList &formList() override { return *m_formList; }
    // The property inspector (pages, class panels, events, form settings panel).
    Inspector *inspector() const { return m_inspector.get(); }
    // The menus, actions and command buttons with their routines (one table).
    MainCommands *commands() const { return m_commands; }

    // --- lifecycle ---------------------------------------------------------------------------
    // FormShow: false when the program has to stop (config.ini cannot be written).
    bool FormShow(const QStringList &arguments);
    void LoadConfigIni(const QString &fileName);
    // FormCloseQuery: true when the window may close (the settings are then written).
    bool FormCloseQuery();
    // TForm1.ApplicationEvents1Exception.
    void ApplicationEvents1Exception(const QString &message);
    const MainConfig &config() const { return m_config; }

    // The windows start-up may show; they are made after the main window, whose creators set these.
    std::function<void()> showTemplateGallery;
    std::function<void()> showDayTip;
    // The save-as command (a packed project chosen in a dialog); sets SaveAsConfirmed.
    std::function<void()> saveAsCommand;
    // The exit question's "Да" for a project in a folder of its own: saved there; true when it was.
    std::function<bool()> saveBeforeLeaving;
    // The event editor. Unset, the inspector edits the script in a text dialog.
    EventEditorHook EventEditor;
    // Opening a project: mode 0 unpacks `file` into `folder`, mode 1 opens the folder's project.
    std::function<void(int mode, const QString &file, const QString &folder)> openProject;

    // --- services of other windows -------------------------------------------------------------
    QString CurrentFormName() override;
    void SetProp() override;
    void SetProperty(const QString &name, const QVariant &value) override;
    QStringList SelectedObjectNames() override;
    void CreateAsObject(int x, int y) override;
    QWidget *CreateDesignObject(const QString &className, const QString &objectName) override;
    QString NextFreeObjectName(const QString &prefix) const override;
    void SetObjName(const QList<QPointer<QWidget>> &objects) override;
    void Frm_Panel_Show() override;
    // The object combo's change: commits the inline caption editor, names and selects the object.
    void boxChange(int index);
    void a_DelObjClick();
    void SelAllExecute();
    void Action1Execute();
    // Enter in o_name: renames the current object; a refused name is answered as RenameObject does.
    void RenameCurrentObject(const QString &name);
    // Renames an object of the surface; the object combo follows. A name that is no identifier
    // or that another object bears is refused with a message: the object and the name field
    // keep the old name. False when refused.
    bool RenameObject(QWidget *object, const QString &name) override;
    // The items button: the items of the current list or combo object in the items editor.
    void ItemsDialog();
    // The forms of the project, in list order, and switching to one (saves the shown form first).
    QStringList FormNames() const override;
    void SetFormNames(const QStringList &names);
    void SwitchToForm(int index);
    QString ShownFormName() const;
    // The palette button of a class ("c_Cursor" for the pointer); the classes in palette order.
    QToolButton *PaletteButton(const QString &className) const;
    QStringList PaletteClassNames() const;
    // Shows or hides the form tab bar Panel4 (the start option fastbar).
    void ShowFormBar(bool on);
    // Which of the right-hand panels is in front: sPageControl1, p_Form or p_Forms.
    QWidget *FrontPanel() const { return Panel3Stack->currentWidget(); }
    // The "Loading..." panel, shown while a form is read.
    void ShowLoadingPanel() override { showOverlay(true); }
    void HideLoadingPanel() override { showOverlay(false); }

    // --- DesignerServices (with the services above) ----------------------------------------------
    QWidget *MainWindow() override { return this; }
    void ShowRightPanel(RightPanel panel) override;
    void PaintLoadingPanel() override;
    void ShowBuildStatus(const QString &text) override;
    void ClearBuildStatus() override;
    QWidget *WorkspacePanel() override { return Workspace; }
    QRect WorkspaceInView() override;
    QRect ObjectTreeArea() override;
    void ListBox1Click() override;
    int WindowTypeIndex() override;
    void SetWindowTypeIndex(int index) override;
    void SelectComboObject() override { boxChange(box->currentIndex()); }
    bool TipsAtStart() override { return m_config.tips; }
    bool TemplesAtStart() override { return m_config.temples; }
    void SetTipsAtStart(bool on) override { m_config.tips = on; }
    void SetTemplesAtStart(bool on) override { m_config.temples = on; }
    // The exit question (Label28) or `question`: Yes saves a project in a folder of its own
    // there, and runs the save-as command for the working folder. True when the open project
    // may be left: No, or Yes with the project saved.
    bool AskToSaveProject(const QString &question = {}) override;
    void RunSaveAs() override;
    EventEditorHook CurrentEventEditor() override { return EventEditor; }
    void ShowFormSize() override;
    void RefreshFormSize() override;

    // --- SurfaceServices ---------------------------------------------------------------------
    void LogLine(const QString &message) override;
    bool PointerButtonDown() override;
    void ShowStatus(int panel, const QString &text) override;
    void ShowObjectLine(const QString &text) override;
    void FillObjectList(const QStringList &names) override;
    void FocusInspector() override;
    void SaveObjectsToStores(const QString &filter) override;
    void DeleteObjects() override { a_DelObjClick(); }
    void CopyObjects() override;
    void FontDialog() override;
    bool EditText(QString &text) override;
    bool EditAnchors(QWidget *object, QString &anchorsText) override;
    QList<ObjectShortcut> ObjectShortcuts() override;
    QString ProjectDir() override;
    // Where the project uses files of Res (asked by the surface and the rooms alike).
    std::vector<QList<ResourcePlace>> ResourcePlaces(const QStringList &relativePaths) override;
    void SoundDialog() override;
    void ClipboardCopy(const QStringList &names) override;
    void ClipboardPaste(TForm2 *surface, int offset, QList<QPointer<QWidget>> &pasted) override;
    void ClipboardSetPasteCounter(int value) override;

    // --- EditorServices (SetProp above) ------------------------------------------------------
    void SetActionNull() override;
    void SetAction() override;
    void BringSurfaceToFront() override;
    QList<QObject *> SurfaceUserObjects() override;
    QObject *FindSurfaceComponent(const QString &name) override;
    QString PickObject() override;
    void ShowUserActions() override;
    void SaveSurfaceObjects() override;
    QStringList ProjectFormNames() override { return FormNames(); }
    int SelectedFormIndex() override { return ListBox1->currentRow(); }
    // --- EditorServices (windows not made yet answer "nothing chosen") ------------------------
    void SplashStatus(const QString &text) override;
    QObject *SelectedSurfaceObject() override;
    QList<QIcon> ResourceIcons() override;
    QMenu *ResourcePopup() override;
    std::optional<QString> PickPicture() override;
    QString PickValue() override;
    QString PickProperty() override;
    void ShowHelp(const QString &pageFile) override;

    // The resource-field binding and the creation log every editor window shares.
    TAnyForm &anyForm() { return *m_anyForm; }

    // --- components --------------------------------------------------------------------------
    TForm2 *Form2 = nullptr;
    QWidget *Panel2 = nullptr;        // tool bar
    QWidget *Panel6 = nullptr;        // object palette
    QWidget *Panel4 = nullptr;        // form tab bar
    QTabBar *ListForm = nullptr;
    QWidget *Panel3 = nullptr;        // right-hand column
    QComboBox *box = nullptr;         // object combo
    QWidget *Panel7 = nullptr;        // strip with the name field
    QLineEdit *o_name = nullptr;
    QToolButton *a_DelObj = nullptr, *a_CopyObj = nullptr;
    QStackedWidget *Panel3Stack = nullptr;
    QTabWidget *sPageControl1 = nullptr;
    QWidget *p_Form = nullptr;
    QWidget *p_Forms = nullptr;
    QListWidget *ListBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Panel5 = nullptr;         // "Loading..." overlay
    QScrollArea *WorkspaceScroll = nullptr;
    QWidget *Workspace = nullptr;     // the grey area the surface lies in
    SurfaceFrame *FormFrame = nullptr; // the surface's window frame, sized by its border
    QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr;
    QTextEdit *RichEdit1 = nullptr;   // one-pixel key catcher
    QToolButton *SpeedButton10 = nullptr; // form tab bar on or off
    QToolButton *c_Cursor = nullptr;
    QMenu *FormsPopur = nullptr;
    QLabel *Label28 = nullptr;        // text of the exit question
    TKLVColorDialog *ColorD = nullptr; // the font colour's palette
    TKLVTextDialog *TextD = nullptr;   // the text command's editor
    // The six object commands and the hot keys the user set for them.
    QAction *DelObj = nullptr, *SelAll = nullptr, *CopObj = nullptr, *SetCaption = nullptr, *PasteObj = nullptr, *CutObj = nullptr;
    QKeySequence HotKey1, HotKey2, HotKey3, HotKey4, HotKey5, HotKey6;
    // The key held in the key catcher (0 = none).
    int HeldKey = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildPalette();
    void buildFormBar();
    void buildRightColumn();
    void showOverlay(bool on);
    // The object combo and o_name show the current object; both empty when there is none.
    void showCurrentObjectName();
    void writeConfigIni();
    void placeSurface();

    std::unique_ptr<MainFormIo> m_formIo;
    std::unique_ptr<FormBridge> m_forms;
    std::unique_ptr<TAnyForm> m_anyForm;
    std::unique_ptr<Inspector> m_inspector;
    MainCommands *m_commands = nullptr;
    ObjectPalette *m_palette = nullptr;
    FormList *m_formList = nullptr;   // owned by ListBox1
    MainConfig m_config;
    // What panel 0 tells: a message, the form's name and size, or an object's line.
    enum class StatusLine { Message, FormSize, Object };
    StatusLine m_statusLine = StatusLine::Message;
    bool m_closeAllowed = false;
};

// The main window of this run.
inline TForm1 *Form1 = nullptr;

} // namespace vrl
