/*
 * Runs a program with empty input and discarded output, forwarding its errors. The wait keeps the
 * event loop turning. It returns true only on a normal exit with code 0, and kills the child and
 * returns false once the application starts quitting.
 */
#include "builder/runandwait.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>

namespace vrl {

namespace {

// Set once the application begins to quit; a wait then ends its program.
bool &applicationQuitting()
{
    static bool quitting = false;
    static bool connected = false;
    // The connection is made on the first call that finds an application instance.
    if (!connected && QCoreApplication::instance()) {
        connected = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { quitting = true; });
    }
    return quitting;
}

} // namespace

bool RunAndWait(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    bool &quitting = applicationQuitting();
    // Polls every 100 ms so events and the quit check run between waits.
    while (!process.waitForFinished(100)) {
        // Breaks on any stop that waitForFinished did not report, so the loop cannot spin.
        if (process.state() == QProcess::NotRunning)
            break;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (quitting || QCoreApplication::closingDown()) {
            process.kill();
            process.waitForFinished();
            return false;
        }
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace vrl
