/*
 * Builds and writes the POSIX shell script the update program uses to replace itself. Every path
 * in the script goes through shellQuote. The script sits beside the program under the program's
 * name with .sh, and writeSelfUpdateScript stores the text of selfUpdateScript there and makes it
 * executable for its owner.
 */
#include "updater/selfupdate.h"

#include "platform/files.h"

#include <QFile>
#include <QFileInfo>

namespace vrl::updater {

// Example: it's becomes 'it'\''s': the quote closes, an escaped quote follows, the quote reopens;
// inside single quotes the shell expands nothing.
QString shellQuote(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString selfUpdateScriptPath(const QString &programPath)
{
    const QFileInfo info(programPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a leading dot: /a/vrlUpdate.exe gives /a/vrlUpdate.sh, /a/.tool gives
    // /a/.tool.sh.
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.absolutePath() + QLatin1Char('/') + base + QStringLiteral(".sh");
}

QByteArray selfUpdateScript(const QString &programPath, qint64 pid, int waitSeconds)
{
    const QString program = shellQuote(programPath);
    const QString backup = shellQuote(programPath + QStringLiteral(".bak"));
    const QString fresh = shellQuote(programPath + QStringLiteral(".upd"));
    const QString self = shellQuote(selfUpdateScriptPath(programPath));
    QString s;
    s += QStringLiteral("#!/bin/sh\n");
    s += QStringLiteral("# Written by the update program: swaps in its new version and starts it.\n");
    // A process that has ended but was not reaped yet (state Z) counts as ended.
    s += QStringLiteral("running() {\n");
    s += QStringLiteral("  if [ -r /proc/%1/stat ]; then\n").arg(pid);
    // The greedy match runs to the last ") ", so a process name holding a parenthesis does not
    // shift the state letter.
    s += QStringLiteral("    state=$(sed -n 's/^.*) \\(.\\).*$/\\1/p' /proc/%1/stat 2>/dev/null)\n").arg(pid);
    s += QStringLiteral("    [ -n \"$state\" ] && [ \"$state\" != Z ]\n");
    s += QStringLiteral("  else\n");
    // Without /proc, kill -0 only tests whether the pid exists.
    s += QStringLiteral("    kill -0 %1 2>/dev/null\n").arg(pid);
    s += QStringLiteral("  fi\n");
    s += QStringLiteral("}\n");
    s += QStringLiteral("i=0\n");
    s += QStringLiteral("while running; do\n");
    s += QStringLiteral("  i=$((i + 1))\n");
    // Each pass sleeps 0.1 s, so the limit is waitSeconds*10 passes (30 seconds gives 300); timing
    // out removes the new program and the script and leaves the old program in place.
    s += QStringLiteral("  if [ \"$i\" -ge %1 ]; then\n").arg(waitSeconds * 10);
    s += QStringLiteral("    rm -f %1\n").arg(fresh);
    s += QStringLiteral("    rm -f %1\n").arg(self);
    s += QStringLiteral("    exit 1\n");
    s += QStringLiteral("  fi\n");
    s += QStringLiteral("  sleep 0.1\n");
    s += QStringLiteral("done\n");
    // The old program becomes .bak; if the new one cannot be moved in, the backup returns to the
    // program's name.
    s += QStringLiteral("rm -f %1\n").arg(backup);
    s += QStringLiteral("if mv -f %1 %2; then\n").arg(program, backup);
    s += QStringLiteral("  if ! mv -f %1 %2; then\n").arg(fresh, program);
    s += QStringLiteral("    mv -f %1 %2\n").arg(backup, program);
    s += QStringLiteral("  fi\n");
    s += QStringLiteral("fi\n");
    s += QStringLiteral("rm -f %1\n").arg(fresh);
    s += QStringLiteral("rm -f %1\n").arg(self);
    // exec replaces the shell with whatever now sits at the program path.
    s += QStringLiteral("exec %1 -check -update\n").arg(program);
    return s.toUtf8();
}

void writeSelfUpdateScript(const QString &programPath, qint64 pid)
{
    const QString path = selfUpdateScriptPath(programPath);
    writeFileAtomically(path, selfUpdateScript(programPath, pid));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                    | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

} // namespace vrl::updater
