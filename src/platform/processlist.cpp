/*
 * Lists running processes by reading /proc, and matches or ends processes by program name.
 * listProcesses gives each numeric /proc entry its owner, program path, first argument and a short
 * name. isProcessRunning and KillProcessByName take a fresh list on each call, and compare names
 * through sameText.
 */
#include "platform/processlist.h"

#include "text/casefold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <unistd.h>

namespace vrl {

namespace {

// Reads at most 4096 bytes; gives an empty result when the file cannot be opened.
QByteArray readSmallFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096);
}

} // namespace

QList<ProcessEntry> listProcesses()
{
    QList<ProcessEntry> result;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok)
            continue;
        const QString dir = QStringLiteral("/proc/") + name;
        ProcessEntry entry;
        entry.pid = pid;
        // The owner of the process's /proc directory is taken as its user.
        entry.uid = QFileInfo(dir).ownerId();
        QString exe = QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget();
        // A program file replaced while it runs reads "<path> (deleted)".
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        entry.exePath = exe;
        const QByteArray cmdline = readSmallFile(dir + QStringLiteral("/cmdline"));
        // Arguments are separated by NUL bytes; with no NUL, indexOf gives -1 and left keeps the
        // whole buffer.
        const QByteArray argv0 = cmdline.left(cmdline.indexOf('\0'));
        entry.argv0 = QFile::decodeName(argv0);
        // The short name comes from the program path, else the first argument, else the kernel's
        // name trimmed of its line end.
        if (!exe.isEmpty())
            entry.exeName = QFileInfo(exe).fileName();
        else if (!argv0.isEmpty())
            entry.exeName = QFileInfo(entry.argv0).fileName();
        else
            entry.exeName = QString::fromLocal8Bit(readSmallFile(dir + QStringLiteral("/comm"))).trimmed();
        result.append(entry);
    }
    return result;
}

bool isProcessRunning(const QString &exeName)
{
    if (exeName.isEmpty())
        return false;
    for (const ProcessEntry &p : listProcesses())
        if (sameText(p.exeName, exeName) || (!p.exePath.isEmpty() && sameText(p.exePath, exeName)))
            return true;
    return false;
}

bool processRunsProgram(const ProcessEntry &p, const QString &exeName)
{
    if (exeName.isEmpty())
        return false;
    if (!p.exePath.isEmpty() && (sameText(QFileInfo(p.exePath).fileName(), exeName) || sameText(p.exePath, exeName)))
        return true;
    // wine shows the Windows path of the program it runs as the first argument.
    const qsizetype slash = p.argv0.lastIndexOf(u'\\');
    // For example, argv0 "C:\Apps\tool.exe" matches "TOOL.EXE"; a first argument without a
    // backslash never matches here.
    return slash >= 0 && sameText(p.argv0.mid(slash + 1), exeName);
}

bool KillProcessByName(const QString &exeName)
{
    const qint64 self = qint64(::getpid());
    const qint64 user = qint64(::getuid());
    bool result = false;
    for (const ProcessEntry &p : listProcesses()) {
        // This process and processes of other users are skipped.
        if (p.pid == self || p.uid != user || !processRunsProgram(p, exeName))
            continue;
        // Each attempt overwrites result, so an earlier success can be replaced by a later
        // failure.
        result = ::kill(pid_t(p.pid), SIGKILL) == 0;
    }
    return result;
}

} // namespace vrl
