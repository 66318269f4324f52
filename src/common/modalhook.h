#pragma once
// Every modal window of the editor controls and their choosers (the colour palette, the text
// editor, the system colour dialog, the open and save dialogs) runs through execModal, so that
// tests can answer it the way src/designer/messages.h answers message boxes.
#include <QDialog>

#include <functional>

namespace vrl {

// When set, answers every modal window instead of the user. The window is shown (its show
// handlers have run) before the hook is called; the hook closes it by its own buttons and
// mouse rules or by accept(), reject() or done(). A window still open when the hook returns
// is rejected, as if the user had closed it.
using ModalHook = std::function<void(QDialog &dialog)>;
inline ModalHook modalHook;

// Runs the dialog modally (or through the hook) and returns its result code.
int execModal(QDialog &dialog);

} // namespace vrl
