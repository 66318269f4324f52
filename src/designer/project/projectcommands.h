#pragma once
// The main window's commands on the project as a whole: compile and run, end the running
// program, save, save as a packed project, as a template and as an executable, open, the
// recent list, insert another project, new project and create from a template, and the
// compile settings window. Every one first brings the form on the surface into the form-file
// stores, so that what the user sees is what is saved or built. The main window's commands
// (maincommands.h) run them and hook the save-as command, the opening of a project and the
// template gallery into the main window's start and exit.
#include <QImage>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QToolButton;

namespace vrl {

class DesignerServices;

// Save: the current form into both stores and its two files, then "Проект успешно сохранен..."
// in the status bar and a beep. A form that was not loaded whole is not saved, and the status
// bar says so (false).
bool SaveProject();

// The client area of a window as a picture (32 bits per pixel) for a JPEG of that quality;
// a null picture when the window is missing.
QImage CaptureWindowToJpeg(QWidget *window, int quality, QByteArray *jpeg = nullptr);

class TForm2;
// The largest side of a form that a template's picture is taken of: a larger picture would take
// gigabytes to make (and a JPEG holds at most 65535 pixels a side).
inline constexpr int kMaxTemplatePictureSide = 8192;
bool FitsTemplatePicture(QSize formSize);
// A template's picture: the surface without its grid dots as a JPEG of quality 100; empty when
// the form is larger than a picture is taken of, or the picture could not be made.
QByteArray CaptureTemplatePicture(TForm2 *surface);

class ProjectCommands : public QObject {
    Q_OBJECT
public:
    explicit ProjectCommands(DesignerServices *main);

    // The program that compile-and-run and "end the running program" end by name.
    QString MenuProgramName = QStringLiteral("Menu.exe");

    void CompileAndRun();                 // SpeedButton15, action Compil, F9
    void EndRunningProgram();             // SpeedButton38, action KillMenu, Ctrl+F2
    // N67, N68, SpeedButton45, Ctrl+S. A project in a folder of its own is saved there; in the
    // working folder, which the next start empties, it is saved there and then the save-as
    // dialog asks for a packed file; cancelled, the status bar says where the project is and
    // that the next start empties it.
    void Save();
    // "Да" to the exit question (or the new project's) for a project in a folder of its own:
    // saved there as Save does. True when it was saved whole.
    bool SaveBeforeLeaving();
    void SaveAs();                        // N7, N69
    void SaveAsTemplate();                // NS, N71, SpeedButton47
    void SaveAsExecutable();              // Exe2
    void Open();                          // N6, SpeedButton7, Ctrl+O
    // N8 opened: its entries _I_0 .. _I_4 in front of the separator N58.
    void FillRecentMenu(QMenu *N8, QAction *N58);
    void OpenRecent(const QString &path); // its items _I_0 .. _I_4
    void ClearRecent();                   // N57
    void InsertIntoProject();             // N55, SpeedButton9
    void NewProject();                    // N5, SpeedButton6, Ctrl+N
    void CreateFromTemplate();            // SpeedButton46
    void ShowCompileSettings();           // N83, SpeedButton48: modeless
    void ShowProjectTransfer();           // N2, a click on the status bar

private:
    // Save the current form, then build Menu.exe (TForm6.Compil) with the designer's state.
    void saveAndBuild();
    // Save As without its status: the form saved, a file asked for and the project packed into it.
    void savePacked();
    bool openFile(const QString &file);   // false: the file could not be read (the user was told)
    // Starts the built Menu.exe; "     Done" only when it could be started.
    void runBuiltProgram(const QStringList &arguments);
    // The program's runner ended with an error: the user is told, and the status no longer says
    // "Done".
    void builtProgramFailed(const QString &program, const QString &cause);

    DesignerServices *m_main;
    // Counts the programs started; a runner that ends after the designer ended its program, or
    // after a later start, is no longer heard.
    quint64 m_runs = 0;
    QString m_openFileName;   // the open dialog's last choice
    QString m_savedFile;      // the packed file the last save-as wrote
};

} // namespace vrl
