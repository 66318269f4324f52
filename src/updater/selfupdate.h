#pragma once
// The update program replaces itself through a small shell script: it waits for the old
// process to end, swaps in "<program>.upd", puts the old program back if the swap fails,
// deletes itself and starts the new program with "-check -update".
#include <QByteArray>
#include <QString>

namespace vrl::updater {

// 'text' for the shell, with every ' written as '\''.
QString shellQuote(const QString &text);

// The script's path: the program's path with ".sh" in place of its extension.
QString selfUpdateScriptPath(const QString &programPath);

// The script text; the old process is waited for at most `waitSeconds`.
QByteArray selfUpdateScript(const QString &programPath, qint64 pid, int waitSeconds = 30);

// Written atomically with mode 0700; EFCreateError when that fails.
void writeSelfUpdateScript(const QString &programPath, qint64 pid);

} // namespace vrl::updater
