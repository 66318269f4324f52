/*
 * Runs the dialog by exec, or shows it for modalHook and rejects it if still open.
 */
#include "common/modalhook.h"

namespace vrl {

int execModal(QDialog &dialog)
{
    if (!modalHook)
        return dialog.exec();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    modalHook(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

} // namespace vrl
