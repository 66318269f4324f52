/*
 * Gathers the machine facts for the report from uname, sysinfo, sysconf and files under /proc,
 * /sys and /etc, each read up to one megabyte. ReadSystemDescription calls the public getters and
 * small readers in turn and fills one SystemDescription. The getters can also be called on their
 * own and keep no state between calls.
 */
#include "platform/systeminfo.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <cmath>

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define VRL_HAVE_TSC 1
#endif

namespace vrl {

namespace {

QByteArray readSmallFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(1 << 20) : QByteArray();
}

// "key : value" lines of /proc files; the first line of the key wins.
QString procValue(const QByteArray &text, const QByteArray &key)
{
    // Example: the line "cpu MHz : 2400.000" under key "cpu MHz" gives "2400.000"; lines without a
    // colon, or starting with one, are passed over.
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed() == key)
            return QString::fromLatin1(line.mid(colon + 1).trimmed());
    }
    return {};
}

utsname unameOf()
{
    utsname u{};
    uname(&u);
    return u;
}

// Used only where no time-stamp counter exists. Example: cpuinfo_max_freq of 2400000 kHz gives
// (2400000 + 500) / 1000 = 2400 MHz; without that file the first "cpu MHz" of /proc/cpuinfo is
// rounded.
[[maybe_unused]] quint32 reportedCpuMHz()
{
    bool ok = false;
    const qint64 kHz = readSmallFile(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).trimmed().toLongLong(&ok);
    if (ok && kHz > 0)
        return quint32((kHz + 500) / 1000);
    const double mhz = procValue(readSmallFile(QStringLiteral("/proc/cpuinfo")), "cpu MHz").toDouble(&ok);
    return ok && mhz > 0 ? quint32(std::nearbyint(mhz)) : 0;
}

// MemAvailable of /proc/meminfo in kilobytes; -1 when the kernel does not give it.
qint64 availableMemoryKB()
{
    const QString value = procValue(readSmallFile(QStringLiteral("/proc/meminfo")), "MemAvailable");
    bool ok = false;
    // The value reads like "8123456 kB", so only the number before the first space is kept.
    const qint64 kb = value.section(u' ', 0, 0).toLongLong(&ok);
    return ok ? kb : -1;
}

struct sysinfo systemMemory()
{
    struct sysinfo s{};
    sysinfo(&s);
    return s;
}

} // namespace

QString GetWindowsVersionText()
{
    const QString release = QString::fromLatin1(unameOf().release);
    // Only the first two dot-separated numbers are kept; a release that does not start with them
    // is returned whole.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)")).match(release);
    return m.hasMatch() ? m.captured(1) + u'.' + m.captured(2) : release;
}

quint32 MeasureCpuMHz()
{
#ifdef VRL_HAVE_TSC
    QThread::msleep(10);
    const quint64 first = __rdtsc();
    QThread::msleep(500);
    // Example: 1500000000 ticks over 500 ms give 1500000000 / 500000 = 3000 MHz, 500 ms being
    // 500000 microseconds.
    const quint32 ticks = quint32(__rdtsc() - first);
    return quint32(std::nearbyint(ticks / 500000.0));
#else
    return reportedCpuMHz();
#endif
}

QString GetDisplayAdapterName()
{
    const QString drm = QStringLiteral("/sys/class/drm");
    for (const QString &card : sortedEntries(drm, QDir::Dirs | QDir::System)) {
        if (!QRegularExpression(QStringLiteral("^card\\d+$")).match(card).hasMatch())
            continue;
        const QByteArray uevent = readSmallFile(joinPath(drm, card, QStringLiteral("device/uevent")));
        QString driver, pciId;
        for (const QByteArray &line : uevent.split('\n')) {
            if (line.startsWith("DRIVER="))
                driver = QString::fromLatin1(line.mid(7));
            else if (line.startsWith("PCI_ID="))
                pciId = QString::fromLatin1(line.mid(7));
        }
        if (driver.isEmpty() && pciId.isEmpty())
            continue;
        // Example: DRIVER=i915 with PCI_ID=8086:3E92 gives "i915 (8086:3E92)"; a card without
        // PCI_ID gives the driver alone.
        return pciId.isEmpty() ? driver : driver + QStringLiteral(" (") + pciId + u')';
    }
    return {};
}

quint64 GetTotalPhysKB()
{
    const struct sysinfo s = systemMemory();
    // Example: totalram 2097152 with mem_unit 4096 gives 2097152 × 4096 / 1024 = 8388608 KB; the
    // 64-bit cast comes before the multiply.
    return quint64(s.totalram) * s.mem_unit / 1024;
}

quint64 GetFreePhysKB()
{
    const qint64 available = availableMemoryKB();
    // freeram is used only when /proc/meminfo has no MemAvailable line.
    if (available >= 0)
        return quint64(available);
    const struct sysinfo s = systemMemory();
    return quint64(s.freeram) * s.mem_unit / 1024;
}

quint64 GetTotalVirtualKB()
{
    const struct sysinfo s = systemMemory();
    return (quint64(s.totalram) + quint64(s.totalswap)) * s.mem_unit / 1024;
}

SystemDescription ReadSystemDescription()
{
    SystemDescription d;
    const utsname u = unameOf();
    // os-release uses KEY=value lines, so '=' becomes ':' for procValue; a value in double quotes
    // loses them below.
    QString pretty = procValue(readSmallFile(QStringLiteral("/etc/os-release")).replace('=', ':'), "PRETTY_NAME");
    if (pretty.size() >= 2 && pretty.startsWith(u'"') && pretty.endsWith(u'"'))
        pretty = pretty.mid(1, pretty.size() - 2);
    d.systemName = pretty.isEmpty() ? QString::fromLatin1(u.sysname) : pretty;
    d.tempFolder = qEnvironmentVariable("TEMP");
    if (d.tempFolder.isEmpty())
        d.tempFolder = qEnvironmentVariable("TMPDIR");
    if (d.tempFolder.isEmpty())
        d.tempFolder = QDir::tempPath();
    d.versionText = GetWindowsVersionText();
    d.buildText = QString::fromLatin1(u.version);
    d.cpuMHz = MeasureCpuMHz();
    const QByteArray cpuinfo = readSmallFile(QStringLiteral("/proc/cpuinfo"));
    d.processorLevel = procValue(cpuinfo, "cpu family").toInt();
    // Example: model 158 and stepping 10 give 158 × 256 + 10 = 40458.
    d.processorRevision = procValue(cpuinfo, "model").toInt() * 256 + procValue(cpuinfo, "stepping").toInt();
    d.processorCount = int(sysconf(_SC_NPROCESSORS_ONLN));
    d.displayAdapter = GetDisplayAdapterName();
    d.totalPhysKB = GetTotalPhysKB();
    d.freePhysKB = GetFreePhysKB();
    d.totalVirtualKB = GetTotalVirtualKB();
    d.pageSizeKB = quint64(sysconf(_SC_PAGESIZE)) / 1024;
    d.oemId = QString::fromLatin1(u.machine);
    return d;
}

} // namespace vrl
