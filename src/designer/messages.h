#pragma once
// The designer's message boxes, file dialogs, input boxes and modal windows go through these
// functions, so that tests can answer them.
#include <QDialog>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

namespace vrl {

using MessageBoxHook = std::function<QMessageBox::StandardButton(
    const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)>;
// When set, answers every message box instead of the user.
inline MessageBoxHook messageBoxHook;

QMessageBox::StandardButton messageBox(QWidget *parent, const QString &caption, const QString &text,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::Icon icon = QMessageBox::Information);

enum class FileDialogKind { Open, Save, Folder };
// Answers a file or folder dialog: the dialog's component name ("Save", "Open2", ...) and the
// name it starts with; an empty answer cancels.
using FileDialogHook = std::function<QString(FileDialogKind kind, const QString &dialogName, const QString &start)>;
inline FileDialogHook fileDialogHook;

// The chosen file or folder (native path), empty when cancelled. `filter` as Qt's
// ("Packed projects (*.vln);;All files (*)").
QString fileDialog(QWidget *parent, FileDialogKind kind, const QString &dialogName, const QString &caption,
                   const QString &start, const QString &filter = {});

// Answers an input box with the text to confirm, or nothing to cancel.
using InputBoxHook = std::function<std::optional<QString>(const QString &caption, const QString &prompt,
                                                          const QString &value)>;
inline InputBoxHook inputBoxHook;

// The class library's InputQuery: true when confirmed, `value` then holds the answer.
bool inputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value);

// Runs a modal window instead of QDialog::exec when set; returns its result code.
using DialogHook = std::function<int(QDialog *dialog)>;
inline DialogHook dialogHook;

// Shows the window modally (QDialog::exec) and returns its result.
int execModal(QDialog *dialog);

} // namespace vrl
