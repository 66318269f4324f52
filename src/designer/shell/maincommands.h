#pragma once
// The main window's commands in one table: every menu item, window action and command button
// of TForm1 with its caption, hint, shortcut, picture and routine, in the order its menu or
// button row shows it. MainCommands makes the controls from the table and runs the routines.
// Most routines hand over to a window or to a command unit (project commands, forms of the
// project, settings dialogs, resources); the small ones of their own live here: font colour,
// grid step, help, the update program, the web site and the form tab bar.
#include "designer/shell/commandicons.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <span>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace vrl {

class MainCommands;
class ProjectCommands;
class ProjectForms;
class SettingsCommands;
class TForm1;

enum class CommandKind {
    Item,        // a menu item; its place is the menu
    Action,      // an action of the window (it carries a shortcut); shown in the menu its place names, if any
    Button,      // a tool button; its place is the row of buttons
    Submenu,     // a submenu; its place is the menu that holds it
    Separator,   // between items or buttons; named only when it is a component of its own
    Click,       // a click on the window's component of that name
};

struct MainCommand {
    const char *name;        // component name (the translation key); "" for an unnamed separator
    CommandKind kind;
    const char *place;       // menu, popup or button row; nullptr for an action outside the menus
    const char *caption;
    const char *hint;
    const char *shortcut;    // portable key text ("Ctrl+N"), "" for none
    CommandIcon icon;
    const char *target;      // the window it opens ("window Form5") or the routine it runs
    void (MainCommands::*run)();
    bool checkable = false;
};

// A menu of the main window: on the menu bar, or a popup that a command shows.
struct MainMenu {
    const char *name;
    const char *caption;
    bool popup;
};

std::span<const MainMenu> mainMenus();
std::span<const MainCommand> mainCommands();

// One line of `vrltool main-commands`: a control of the main window with what it shows and does.
struct CommandLine {
    QString name, text, shortcut, target;
};

class MainCommands : public QObject {
    Q_OBJECT
public:
    explicit MainCommands(TForm1 *main);

    // The control made for a row (nullptr when there is none of that name and kind).
    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;
    QToolButton *button(const QString &name) const;

    // The key a row answers to: its own shortcut, or for a menu item that runs an action's
    // routine, the hot key the user set for that action.
    QKeySequence keyShown(const MainCommand &row) const;
    // Every menu item, action and command button of the window (palette included), in table
    // order: name, caption or hint, shortcut, what it opens or runs.
    QList<CommandLine> lines() const;

    ProjectCommands *project() const { return m_project; }
    ProjectForms *forms() const { return m_forms; }
    SettingsCommands *settings() const { return m_settings; }

    // --- routines of the table ------------------------------------------------------------------
    // Project (ProjectCommands).
    void NewProject();
    void CreateFromTemplate();
    void Open();
    void FillRecentMenu();
    void ClearRecent();
    void InsertIntoProject();
    void Save();
    void SaveAs();
    void SaveAsTemplate();
    void SaveAsExecutable();
    void CompileAndRun();
    void EndRunningProgram();
    void CompileSettings();
    void ProjectTransfer();
    void Exit();
    // Forms of the project (ProjectForms).
    void RevertForm();
    void NewForm();
    void NewFormAsked();
    void CopyForm();
    void MoveFormLeft();
    void MoveFormRight();
    void DeleteForm();
    void ShowFormList();
    // Objects on the surface.
    void CutObjects();
    void CopyObjects();
    void PasteObjects();
    void DeleteObjects();
    void EditText();
    void SoundDialog();
    void SelectAll();
    void DeselectAll();
    // Font tool bar.
    void FontDialog();
    void FontBigger();
    void FontSmaller();
    void FontBold();
    void FontItalic();
    void FontUnderline();
    void FontStrikeOut();
    void FontColor();
    // View.
    void FormBarButton();
    void ToggleFormBar();
    void ObjectTree();
    void ShowGridSteps();
    template <int Step>
    void GridStep() { SetGridStep(Step); }
    void SetGridStep(int step);
    // Resources.
    void ResourceEditor();
    void AddResourceFolder();
    void AddResourceFile();
    void AddPicture();
    void AddSound();
    void AddButton();
    void AddText();
    void AddCursor();
    // Settings and tools.
    void ProjectSettings();
    void WindowSettings();
    void SkinsFromMenu();
    void Skins();
    void ScriptPackages();
    void EnvironmentFolders();
    void Languages();
    void QuickReplace();
    void SwfToExe();
    // Help.
    void Help();
    void DayTip();
    void CheckUpdates();
    void WebSite();
    void BugReport();
    void AboutBox();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QWidget *buttonRow(const char *place) const;
    // Menu items that run an action's routine show its hot key while their menu is open.
    void showHotKeys(QMenu *menu, bool shown);

    TForm1 *m_main;
    ProjectCommands *m_project = nullptr;
    ProjectForms *m_forms = nullptr;
    SettingsCommands *m_settings = nullptr;
    QHash<QString, QObject *> m_controls;   // by row name
};

} // namespace vrl
