#pragma once
// The designer's message boxes, modal windows and file dialogs go through these functions, so
// that tests can answer them.
#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;

namespace vrl {

using MessageBoxHook = std::function<QMessageBox::StandardButton(
    const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)>;
// When set, answers every message box instead of the user.
inline MessageBoxHook messageBoxHook;

QMessageBox::StandardButton messageBox(QWidget *parent, const QString &caption, const QString &text,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::Icon icon = QMessageBox::Information);

// When set, runs in place of every modal window's event loop: it may show the window and press
// its buttons, and returns the window's result.
inline std::function<int(QDialog *dialog)> modalDialogHook;
// QDialog::exec through the hook.
int showModal(QDialog *dialog);

enum class FileDialogKind { Open, Save };
// When set, answers every file dialog: the chosen file, empty for cancel.
inline std::function<QString(FileDialogKind kind, const QString &caption, const QString &filter)> fileDialogHook;
// Filters in the class library's form ("Flash movies (*.swf)|*.swf|All (*.*)|*.*").
QString fileDialog(QWidget *parent, FileDialogKind kind, const QString &caption, const QString &filter,
                   const QString &startFile = {});

} // namespace vrl
