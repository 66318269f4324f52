#include "platform/processlist.h"

#include "text/casefold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vrl {

namespace {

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
        QString exe = QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget();
        // A program file replaced while it runs reads "<path> (deleted)".
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        entry.exePath = exe;
        if (!exe.isEmpty()) {
            entry.exeName = QFileInfo(exe).fileName();
        } else {
            const QByteArray cmdline = readSmallFile(dir + QStringLiteral("/cmdline"));
            const QByteArray argv0 = cmdline.left(cmdline.indexOf('\0'));
            if (!argv0.isEmpty())
                entry.exeName = QFileInfo(QFile::decodeName(argv0)).fileName();
            else
                entry.exeName = QString::fromLocal8Bit(readSmallFile(dir + QStringLiteral("/comm"))).trimmed();
        }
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

} // namespace vrl
