#include "platform/menulauncher.h"

#include <QProcess>
#include <QStandardPaths>

namespace vrl {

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
                                         qint64 *pid)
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
    return QProcess::startDetached(executable, list, folder, pid) ? Result::Started : Result::Failed;
}

} // namespace vrl
