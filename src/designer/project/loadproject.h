#pragma once
// Opening projects. TLoadProject (instance LoadProject) is the dialog that chooses a project's
// folder; behind it lie the unpacker that writes a packed project (.vln) into a folder, merging
// into a project already there, and the loader that reads a project folder into the designer:
// the form list and its tabs, both form-file stores, the project icon and every setting of
// Temp/Project.cfg. The main window's open and insert commands, the command line, the template
// gallery and the new-project dialog all go through it.
#include "designer/project/projectreplace.h"
#include "projectfiles/projectconfig.h"
#include "projectfiles/streamdirector.h"
#include "text/exceptions.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace vrl {

// The file name under which an incoming form file `name` (extension `ext`) is written into
// `folder`: the name itself when no such file is there, else Base + n + ext for the smallest
// n >= 1 for which neither Base + n + ".vnf" nor Base + n + ".vnb" exists (Base: the name up to
// its first "."). Names are compared without regard to case; `taken` names further bases that
// are not free (forms arriving in the same packed project).
QString UniqueFormFileName(const QString &folder, const QString &name, const QString &ext,
                           const std::function<bool(const QString &base)> &taken = {});

// The name for a new tab: while the tab bar has a tab of that name, the next counter value
// (1, 2, ...) is appended to the name as it then is ("Main" -> "Main1" -> "Main12").
QString UniqueTabName(const QTabBar *tabs, const QString &name);

// The paths under the folder that the entries are written to ("/" separators); EFCreateError
// naming the first entry that would land outside the folder, links already there followed.
QStringList CheckUnpackTargets(const TStreamDirector &container, const QString &folder);

// What saves killed before their finished file took its target's place left in the project
// folder, its Temp folder and anywhere below Res and Package ("Form1.vnf.vrlsave-xMCCDn"),
// removed and logged; opening a project does it.
void RemoveSaveLeftovers(const QString &projectDir);

// A project folder that cannot be written; its message is the one the user is shown.
VRL_DECLARE_EXCEPTION(EReadOnlyProjectFolder, EFCreateError)

// Opening writes into the project folder (the form list, a first form): EReadOnlyProjectFolder
// when the folder, or the form list in it, cannot be written. Nothing when the folder does not
// exist yet.
void RequireWritableProjectFolder(const QString &folder);

struct UnpackObserver {
    std::function<void(const QString &)> showStep;    // each mapped entry name, as it is written
    std::function<void(const QString &)> logLine;
    std::function<void(const QString &)> formAdded;   // an incoming form that got a free name
};

// How an unpack treats what the folder holds.
struct UnpackRules {
    // The folder's project goes (its own entries, ProjectOwnEntries) and the packed one takes
    // its place. Otherwise the packed one is merged in: its forms under free names, its form
    // list appended to the folder's.
    bool replaceProject = false;
    // The folder's Temp/Project.cfg (its settings, AlwaysToAdd, ...) and its icon
    // Temp/Project.ico stay.
    bool keepSettings = false;
    // Asked once with the folder's files (stored paths; a file whose name differs from the
    // incoming one only in case is named with it) that an incoming file of other content would
    // replace; true replaces them, false keeps them. Unset: replaced.
    std::function<bool(const QStringList &changed)> replaceChanged;
};

// Writes the container's entries into the folder ("$R\" -> Res, "$T\" -> Temp, "$P\" -> Package).
// Merging, incoming form files never overwrite a form there: a form whose name is taken is
// written under UniqueFormFileName, both files under one new name, and the incoming form list
// is appended to the folder's, each form named once, renamed forms under their new names; list
// entries that are not plain names are dropped with a log line. Every other file replaces what
// is there (a file whose name differs only in case included), unless `rules` keep it. Every
// target is checked before the first file is written, and the whole new content is written into
// a ProjectStaging first: when anything fails, the folder stays as it was.
void UnpackProject(const TStreamDirector &container, const QString &folder, const UnpackObserver &observer = {},
                   const UnpackRules &rules = {});

// One row of the project settings table: "Section.Key" and the value as the designer holds it
// (booleans "1"/"0", lists one row per entry as "Section.N"). Security.P is never listed.
struct ProjectSettingRow {
    QString name;
    QString value;
};
QList<ProjectSettingRow> ProjectSettingRows(const ProjectSettings &settings);

// The project settings as the designer holds them now: the dialogs' values (or their records),
// the compile settings window, the grid step, the menu style and the magic-quotes switch.
ProjectSettings CurrentProjectSettings();

class TLoadProject : public QDialog {
    Q_OBJECT
public:
    explicit TLoadProject(QWidget *parent = nullptr);

    // Set by the callers before the dialog is shown or Button1 clicked.
    QString PackedFileName;
    bool OpenFolderOnly = false;
    bool AskBeforeWipe = true;
    // Set by the insert command: the packed project goes into the open one. A packed project
    // merged into a project (the insert, or "Нет" to the wipe question) leaves that project's
    // settings and icon as they are, and replaces its files of the same path and other content
    // only after a question.
    bool InsertIntoOpen = false;
    // The folder the box proposes instead of the open project's (a new project's own folder);
    // set by the caller around the dialog's show.
    QString ProposedFolder;

    // The dialog's result when the user accepted it and the packed project could not be read,
    // the folder cannot be written, or the unpack into it failed (the user was told; nothing
    // changed, and the open project stays).
    static constexpr int Unreadable = 2;

    void FormActivate();
    // "Принять": empties (after asking) or merges, unpacks and loads the folder in the box.
    void Button1Click();
    void Button2Click();
    void Button3Click();

    // Loads the project whose form list is listFile into the designer.
    void LoadProjectFolder(const QString &listFile);
    // Reads Temp/Project.cfg of the project folder (defaults when missing) into the controls,
    // records and globals that hold the settings.
    void LoadProjectSettings(const QString &projectDir);

    // The open commands: mode 0 unpacks `file` into `folder`, mode 1 opens the folder's project;
    // the dialog is accepted at once. Errors are shown (a folder that cannot be written in a
    // plain message); false when one was.
    bool OpenAtOnce(int mode, const QString &file, const QString &folder);

    QLineEdit *sDirectoryEdit1 = nullptr;
    QPushButton *Button3 = nullptr, *Button1 = nullptr, *Button2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Label2 = nullptr;    // hidden: the wipe question
    QFrame *Panel1 = nullptr;    // progress panel
    QLabel *Label4 = nullptr;    // current step or entry

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showStep(const QString &text);

    bool m_userAccepting = false;   // Button1 clicked by the user, not by a caller
};

// The dialog of this run.
inline QPointer<TLoadProject> LoadProject;

} // namespace vrl
