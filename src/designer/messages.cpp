/*
 * Each function here fronts one modal interaction. When its hook is set, the hook answers and no
 * Qt dialog is built; otherwise the matching QMessageBox, QFileDialog, QInputDialog or
 * QDialog::exec call runs.
 */
#include "designer/messages.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>

namespace vrl {

QMessageBox::StandardButton messageBox(QWidget *parent, const QString &caption, const QString &text,
                                       QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    if (messageBoxHook)
        return messageBoxHook(caption, text, buttons);
    QMessageBox box(icon, caption, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

QString fileDialog(QWidget *parent, FileDialogKind kind, const QString &dialogName, const QString &caption,
                   const QString &start, const QString &filter)
{
    // The hook sees only the kind, the dialog name and the start; the caption and filter go only
    // to the Qt dialogs.
    if (fileDialogHook)
        return fileDialogHook(kind, dialogName, start);
    switch (kind) {
    case FileDialogKind::Open:
        return QFileDialog::getOpenFileName(parent, caption, start, filter);
    case FileDialogKind::Save:
        return QFileDialog::getSaveFileName(parent, caption, start, filter);
    case FileDialogKind::Folder:
        return QFileDialog::getExistingDirectory(parent, caption, start);
    }
    // Reached only for a kind outside the three cases. The empty string reads the same as a
    // cancelled dialog.
    return {};
}

bool inputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value)
{
    if (inputBoxHook) {
        const std::optional<QString> answer = inputBoxHook(caption, prompt, value);
        if (answer)
            value = *answer;
        // An empty optional counts as cancel: value keeps its text and false is returned, just as
        // on the Qt path.
        return answer.has_value();
    }
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = answer;
    return ok;
}

int execModal(QDialog *dialog)
{
    if (dialogHook)
        return dialogHook(dialog);
    return dialog->exec();
}

} // namespace vrl
