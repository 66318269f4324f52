#include "designer/messages.h"

#include <QDialog>
#include <QFileDialog>

namespace vrl {

QMessageBox::StandardButton messageBox(QWidget *parent, const QString &caption, const QString &text,
                                       QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    if (messageBoxHook)
        return messageBoxHook(caption, text, buttons);
    QMessageBox box(icon, caption, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

int showModal(QDialog *dialog)
{
    if (modalDialogHook)
        return modalDialogHook(dialog);
    return dialog->exec();
}

namespace {

// "Name (*.a)|*.a|All|*.*" to Qt's "Name (*.a);;All (*.*)": each description keeps its own
// text and gets the patterns in brackets when it does not show them already.
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        out << (parts[i].contains(u'(') ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace

QString fileDialog(QWidget *parent, FileDialogKind kind, const QString &caption, const QString &filter,
                   const QString &startFile)
{
    if (fileDialogHook)
        return fileDialogHook(kind, caption, filter);
    return kind == FileDialogKind::Open ? QFileDialog::getOpenFileName(parent, caption, startFile, qtFilter(filter))
                                        : QFileDialog::getSaveFileName(parent, caption, startFile, qtFilter(filter));
}

} // namespace vrl
