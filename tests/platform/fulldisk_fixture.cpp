/*
 * Gives tests ways to make writes fail. FileSizeLimit lowers this process's file size limit for
 * its lifetime. runOnSmallDisk and runWithReadOnlyFolder run a command through unshare in a
 * private mount namespace, either on a small filled tmpfs or with a folder bound read-only; a
 * non-root user instead gets the folder's write bits removed. namespaceArguments probes once for
 * unshare options that can mount, and caches them. Both runners hand the command to sh as "$@",
 * and kRunCommand stores its output and exit code in a temporary folder that collect reads back.
 */
#include "fulldisk_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace vrl::test {

// SIGXFSZ is ignored before the limit is lowered, so an over-limit write fails with an error
// rather than killing the process. The old action and limit are saved for the destructor.
FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // A write past the limit raises SIGXFSZ, which would end the test program.
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &m_oldAction);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    // Only the soft limit changes; the hard limit stays as it was, so the destructor can raise the
    // soft limit back.
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The limit is restored before the signal action, so the small limit is never in force while
// SIGXFSZ would kill the process.
FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
    sigaction(SIGXFSZ, &m_oldAction, nullptr);
}

namespace {

// Mounts, copies, fills, runs "$@", copies back; the command's exit code goes to $OUT/rc.
const char kScript[] = R"(
mount -t tmpfs -o size=${DISK_KB}k vrltest "$MNT" || exit 111
[ -z "$CONTENT" ] || cp -a "$CONTENT/." "$MNT/" || exit 112
avail=$(df -B1 --output=avail "$MNT" | tail -n 1)
fill=$((avail - FREE))
[ "$fill" -le 0 ] || head -c "$fill" /dev/zero > "$MNT/.filler" 2>/dev/null
%1
rm -f "$MNT/.filler"
cp -a "$MNT/." "$RESULT/"
)";

// The unshare arguments that give a private mount namespace here: without privileges through
// a user namespace, as root also without one. Empty when neither works.
QStringList namespaceArguments()
{
    // The static local runs the probe once per process. The user-namespace mapping is tried first;
    // plain --mount is tried only for an effective uid of 0. A candidate counts only if a 16k
    // tmpfs mount inside it exits normally with code 0 within 10 s. Example: an unprivileged user
    // without user namespaces fails the first candidate, skips the second and gets an empty list.
    static const QStringList found = [] {
        QTemporaryDir probe;
        const QList<QStringList> candidates{{"--mount", "--map-root-user"}, {"--mount"}};
        for (const QStringList &candidate : candidates) {
            if (candidate.size() == 1 && ::geteuid() != 0)
                continue;
            QProcess p;
            // With sh -c the first argument after the script becomes $0, so the probe folder's
            // path is the mount point.
            p.start("unshare", candidate + QStringList{"sh", "-c", "mount -t tmpfs -o size=16k vrltest \"$0\"", probe.path()});
            if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return candidate;
        }
        return QStringList();
    }();
    return found;
}

// Runs "$@" with its output and exit code kept in $OUT.
const char kRunCommand[] = R"(
"$@" > "$OUT/stdout" 2> "$OUT/stderr"
echo $? > "$OUT/rc"
)";

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ran is true only when the rc file exists, that is, when the line after the command ran.
SmallDiskRun collect(const QString &out)
{
    SmallDiskRun run;
    run.ran = QFile::exists(out + "/rc");
    run.exitCode = contentOf(out + "/rc").trimmed().toInt();
    run.out = contentOf(out + "/stdout");
    run.err = contentOf(out + "/stderr");
    return run;
}

} // namespace

bool smallDiskAvailable()
{
    return !namespaceArguments().isEmpty();
}

SmallDiskRun runOnSmallDisk(const QString &mountPoint, const QString &content, qint64 freeBytes,
                            const QStringList &command, const QString &result)
{
    SmallDiskRun run;
    const QStringList ns = namespaceArguments();
    // Without a working namespace nothing runs, and the default result keeps ran false.
    if (ns.isEmpty())
        return run;
    QTemporaryDir out;
    // The result folder is made beforehand so the final cp -a in the script has a target.
    QDir().mkpath(result);
    // The disk is as large as its content plus what is to stay free, and some room for the
    // file system's own pages.
    qint64 contentBytes = 0;
    if (!content.isEmpty()) {
        QProcess du;
        du.start("du", {"-sb", content});
        du.waitForFinished();
        // du -sb prints the byte count, a tab and the path; the first field is taken. A failed du
        // leaves 0.
        contentBytes = du.readAllStandardOutput().split('\t').value(0).trimmed().toLongLong();
    }
    // Integer division comes before doubling. Example: 100000 content bytes and 4096 free give
    // 104096 / 1024 = 101, times 2 = 202, plus 256 = 458 KB.
    const qint64 diskKb = (contentBytes + freeBytes) / 1024 * 2 + 256;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MNT", mountPoint);
    env.insert("CONTENT", content);
    env.insert("FREE", QString::number(freeBytes));
    env.insert("DISK_KB", QString::number(diskKb));
    env.insert("OUT", out.path());
    env.insert("RESULT", result);
    QProcess p;
    p.setProcessEnvironment(env);
    // %1 in kScript becomes kRunCommand. "sh" fills $0, so the command's words become "$@".
    p.start("unshare", ns + QStringList{"sh", "-c", QString::fromLatin1(kScript).arg(QLatin1String(kRunCommand)), "sh"} + command);
    // Codes 111 and above come from the script's mount and copy steps, so the command never
    // started. A run past 300 s also leaves ran false.
    if (!p.waitForFinished(300000) || p.exitCode() >= 111)
        return run;
    return collect(out.path());
}

SmallDiskRun runWithReadOnlyFolder(const QString &folder, const QStringList &command)
{
    QTemporaryDir out;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OUT", out.path());
    env.insert("FOLDER", folder);
    QProcess p;
    p.setProcessEnvironment(env);
    // permission bits do not stop root, so only a non-root user gets the folder's write bits
    // removed. The original mode is put back after the wait, whether or not the command finished.
    if (::geteuid() != 0) {
        const QFile::Permissions mode = QFile::permissions(folder);
        QFile::setPermissions(folder, mode & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
        p.start("sh", QStringList{"-c", QString::fromLatin1(kRunCommand), "sh"} + command);
        p.waitForFinished(300000);
        QFile::setPermissions(folder, mode);
    } else {
        const QStringList ns = namespaceArguments();
        if (ns.isEmpty())
            return {};
        // A read-only remount applies to a mount, so the folder is first bound onto itself. If
        // either step fails the script exits 111.
        const QString script = QStringLiteral("mount --bind \"$FOLDER\" \"$FOLDER\" && mount -o remount,ro,bind \"$FOLDER\" "
                                              "|| exit 111\n") + QLatin1String(kRunCommand);
        p.start("unshare", ns + QStringList{"sh", "-c", script, "sh"} + command);
        if (!p.waitForFinished(300000) || p.exitCode() >= 111)
            return {};
    }
    return collect(out.path());
}

} // namespace vrl::test
