#pragma once
// The running processes, read from /proc.
#include <QList>
#include <QString>

namespace vrl {

struct ProcessEntry {
    qint64 pid = 0;
    QString exePath;   // full path of the program file; "" when it cannot be read
    QString exeName;   // its file name (from the command line or the kernel's name when the path is hidden)
};

QList<ProcessEntry> listProcesses();

// True when some process's program file name or full path equals `exeName` without regard to case.
bool isProcessRunning(const QString &exeName);

} // namespace vrl
