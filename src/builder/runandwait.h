#pragma once
// Starting a helper program and waiting for it while the application's events go on.
#include <QString>
#include <QStringList>

namespace vrl {

// Starts the program with the argument list (never through a shell) and waits for it in steps
// of 100 ms, handling the application's events between steps; when the application is
// shutting down the program is ended. True when it started and exited normally with code 0.
bool RunAndWait(const QString &program, const QStringList &arguments);

} // namespace vrl
