#pragma once
// The designer's message boxes go through one function, so that tests can answer them.
#include <QMessageBox>
#include <QString>

#include <functional>

namespace vrl {

using MessageBoxHook = std::function<QMessageBox::StandardButton(
    const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)>;
// When set, answers every message box instead of the user.
inline MessageBoxHook messageBoxHook;

QMessageBox::StandardButton messageBox(QWidget *parent, const QString &caption, const QString &text,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::Icon icon = QMessageBox::Information,
                                       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

} // namespace vrl
