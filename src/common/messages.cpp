/*
 * Message boxes, file dialogs and input boxes for the designer. messageBox gives the question to
 * messageBoxHook when one is set, and runs a QMessageBox otherwise. The file and input dialogs are
 * run through execModal. prepareFileDialog sets a dialog's name, columns and per-kind mode.
 * newFileDialog makes a dialog that a window keeps, fileDialog a one-shot one from a start path
 * and filters, and runFileDialog runs either. Chosen files to open that exist but are neither a
 * file nor a folder are refused with a message.
 */
#include "common/messages.h"

#include "common/modalhook.h"
#include "common/shellfilemodel.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace vrl {

QMessageBox::StandardButton messageBox(QWidget *parent, const QString &caption, const QString &text,
                                       QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                                       QMessageBox::StandardButton defaultButton)
{
    if (messageBoxHook)
        return messageBoxHook(caption, text, buttons);
    QMessageBox box(icon, caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // exec returns the value of the standard button clicked, which is cast back.
    return QMessageBox::StandardButton(box.exec());
}

bool refusedAsSpecialFile(QWidget *parent, const QString &path)
{
    const QFileInfo info(path);
    // isFile and isDir follow links, so a link to a file or folder passes. A path that does not
    // exist is not refused here either; only an existing path that is neither gets the message.
    if (!info.exists() || info.isFile() || info.isDir())
        return false;
    messageBox(parent, QStringLiteral("Vorlane VRL"),
               QStringLiteral("\"%1\" - не файл и не папка (устройство, канал или сокет): его нельзя добавить в проект.")
                   .arg(QDir::toNativeSeparators(path)),
               QMessageBox::Ok, QMessageBox::Warning);
    return true;
}

void prepareFileDialog(QFileDialog &dialog, FileDialogKind kind, const QString &dialogName)
{
    dialog.setObjectName(dialogName);
    useShellColumns(dialog);
    switch (kind) {
    case FileDialogKind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Choosing an existing file replaces it without a question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        break;
    case FileDialogKind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        // Only folders are listed, and one is chosen as the result.
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
}

QFileDialog *newFileDialog(QWidget *parent, FileDialogKind kind, const char *dialogName, const QStringList &filters)
{
    auto *dialog = new QFileDialog(parent);
    prepareFileDialog(*dialog, kind, QLatin1String(dialogName));
    dialog->setNameFilters(filters);
    return dialog;
}

QString runFileDialog(QFileDialog &dialog)
{
    // Cancelling, or accepting with nothing selected, gives ""; otherwise the first selected path
    // is returned.
    if (execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString fileDialog(QWidget *parent, FileDialogKind kind, const QString &dialogName, const QString &caption,
                   const QString &start, const QString &filter)
{
    QFileDialog dialog(parent, caption);
    prepareFileDialog(dialog, kind, dialogName);
    if (!filter.isEmpty())
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    if (!start.isEmpty()) {
        const QFileInfo info(start);
        // A folder opens the dialog inside it. Any other path opens its parent folder with the
        // file name preselected, even when that file does not exist yet.
        if (info.isDir()) {
            dialog.setDirectory(start);
        } else {
            dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
    const QString chosen = runFileDialog(dialog);
    // Only Open checks for special files; a chosen save path or folder is returned as it is.
    if (kind == FileDialogKind::Open && !chosen.isEmpty() && refusedAsSpecialFile(parent, chosen))
        return {};
    return chosen;
}

bool inputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputQuery"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    // On cancel, `value` keeps what it held before the call.
    if (execModal(dialog) != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

} // namespace vrl
