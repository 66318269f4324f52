#pragma once
// The peak of the process's resident memory, for checks that a paint or a load stays small
// without timing it.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace vrl::test {

// The highest the process's resident memory has been since the last reset of the mark (kB);
// -1 where the system does not tell.
inline qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts a new peak at the current resident memory (Linux 4.0 on); false where it cannot.
inline bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace vrl::test
