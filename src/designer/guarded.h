#pragma once
// Work run under a guard: no exception crosses the event loop. Each one is shown with its
// message by the handler the main window installs; EAbort ends what was running silently.
// Every room of the designer runs its handlers through these.
#include <QString>

#include <functional>

class QWidget;

namespace vrl {

// TForm1.ApplicationEvents1Exception; until the main window sets it, a plain message box.
inline std::function<void(const QString &message)> ApplicationExceptionHandler;

// Runs `work` and hands any exception it throws to the handler. False when one was caught.
bool runGuarded(const std::function<void()> &work);

// Runs the handler of a file the user chose, a name the user typed or a value the user picked.
// When the input itself is what failed (a file that is no picture or icon, a name a component
// cannot take, a value a selected object's property cannot take), a warning says so and the
// work goes on: such a mistake is no fault of the program and needs no error dialog. Anything
// else reaches the handler as with runGuarded. False when something failed.
bool runUserInput(QWidget *parent, const std::function<void()> &work);

// The warning of a refused input.
void showRefusal(QWidget *parent, const QString &message);

} // namespace vrl
