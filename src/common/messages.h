#pragma once
// The designer's message boxes go through one function, so that tests can answer them; its
// file dialogs and input boxes are windows run through execModal (common/modalhook.h), named
// after their components, so that the modal hook answers them.
#include <QMessageBox>
#include <QString>

#include <functional>

class QFileDialog;

namespace vrl {

using MessageBoxHook = std::function<QMessageBox::StandardButton(
    const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)>;
// When set, answers every message box instead of the user.
inline MessageBoxHook messageBoxHook;

QMessageBox::StandardButton messageBox(QWidget *parent, const QString &caption, const QString &text,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::Icon icon = QMessageBox::Information,
                                       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// A path that is neither a regular file nor a folder once its links are followed (a device, a
// pipe, a socket) is refused as something to add to a project, with a message naming it, before
// anything is read from it: true when it was.
bool refusedAsSpecialFile(QWidget *parent, const QString &path);

enum class FileDialogKind { Open, Save, Folder };

// A file dialog (a QFileDialog whose object name is `dialogName`: "Save", "Open2", ...) run
// modally; the chosen file or folder, empty when cancelled. `filter` as Qt's name filters
// ("Packed projects (*.vln);;All files (*)"). The save dialog replaces a file without asking.
// A file chosen to be opened that is no regular file once its links are followed (a device,
// a pipe) is refused with a message naming it, as if the dialog had been cancelled: nothing
// would end reading it.
QString fileDialog(QWidget *parent, FileDialogKind kind, const QString &dialogName, const QString &caption,
                   const QString &start, const QString &filter = {});

// Makes a file dialog of the program ready to run: named `dialogName` (the key of tests and
// language files), its file lists in the shell's columns of the interface language, and the
// kind's mode; a save dialog replaces a file without asking, as the class library's does.
void prepareFileDialog(QFileDialog &dialog, FileDialogKind kind, const QString &dialogName);

// A file dialog a window keeps (a child of `parent`), prepared as above, with its name filters.
QFileDialog *newFileDialog(QWidget *parent, FileDialogKind kind, const char *dialogName, const QStringList &filters);

// Runs a file dialog modally (execModal): the chosen path, empty when cancelled.
QString runFileDialog(QFileDialog &dialog);

// The class library's InputQuery: a QInputDialog named "InputQuery" run modally; true when
// confirmed, `value` then holds the answer.
bool inputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value);

} // namespace vrl
