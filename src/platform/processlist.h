#pragma once
// The running processes, read from /proc, and ending them by program name.
#include <QList>
#include <QString>

namespace vrl {

struct ProcessEntry {
    qint64 pid = 0;
    qint64 uid = -1;   // owner of the process
    QString exePath;   // full path of the program file; "" when it cannot be read
    QString exeName;   // its file name (from the command line or the kernel's name when the path is hidden)
    QString argv0;     // first element of the command line (a Windows path for a program under wine)
};

QList<ProcessEntry> listProcesses();

// True when some process's program file name or full path equals `exeName` without regard to case.
bool isProcessRunning(const QString &exeName);

// Whether the process runs the program `exeName` (compared without regard to case): its program
// file's name or full path, or, for a Windows program under wine, the last "\" element of its
// command line's first element.
bool processRunsProgram(const ProcessEntry &process, const QString &exeName);

// Ends every process of this user (this one excepted) that runs `exeName`. The result is that of
// the last termination attempted; false when none was. Processes that cannot be ended are skipped.
bool KillProcessByName(const QString &exeName);

} // namespace vrl
