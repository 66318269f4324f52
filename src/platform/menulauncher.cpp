#include "platform/menulauncher.h"

#include <QList>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace vrl {

namespace {

// The runners still going. They are kept, never deleted with the designer, so that closing it
// leaves the program running as a program started from the desktop keeps running.
QList<QProcess *> &runners()
{
    static auto *list = new QList<QProcess *>;
    return *list;
}

} // namespace

QString MenuLauncher::launcherProgram()
{
    const QString named = qEnvironmentVariable("VRL_MENU_LAUNCHER");
    if (!named.isEmpty())
        return named;
#ifdef Q_OS_WIN
    return {};
#else
    return QStandardPaths::findExecutable(QStringLiteral("wine"));
#endif
}

MenuLauncher::Result MenuLauncher::start(const QString &program, const QStringList &arguments, const QString &folder,
                                         QString *cause, Failure failed)
{
    QString executable = program;
    QStringList list = arguments;
    const QString launcher = launcherProgram();
    if (!launcher.isEmpty()) {
        executable = launcher;
        list.prepend(program);
    } else {
#ifndef Q_OS_WIN
        return Result::NoLauncher;
#endif
    }
    auto *runner = new QProcess;
    runner->setProgram(executable);
    runner->setArguments(list);
    runner->setWorkingDirectory(folder);
    runner->setProcessChannelMode(QProcess::ForwardedChannels);
    runner->setInputChannelMode(QProcess::ForwardedInputChannel);
#ifdef Q_OS_UNIX
    // Apart from the designer's terminal and its signals, as a program the desktop starts.
    runner->setChildProcessModifier([] { ::setsid(); });
#endif
    runner->start();
    if (!runner->waitForStarted(-1)) {
        if (cause)
            *cause = QStringLiteral("\"%1\": %2").arg(executable, runner->errorString());
        delete runner;
        return Result::Failed;
    }
    runners().append(runner);
    QObject::connect(runner, &QProcess::finished, runner,
                     [runner, executable, failed = std::move(failed)](int code, QProcess::ExitStatus status) {
                         runners().removeOne(runner);
                         runner->deleteLater();
                         if (status == QProcess::NormalExit && code != 0 && failed)
                             failed(QStringLiteral("\"%1\" завершился с кодом %2").arg(executable).arg(code));
                     });
    return Result::Started;
}

} // namespace vrl
