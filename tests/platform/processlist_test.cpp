#include "platform/processlist.h"
#include "waits.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

TEST(ProcessList, FindsAProgramByNameOrPathWithoutRegardToCase)
{
    QTemporaryDir tmp;
    const QString program = tmp.filePath("Vorlane Probe");
    ASSERT_TRUE(QFile::copy("/bin/sleep", program));
    EXPECT_FALSE(isProcessRunning("Vorlane Probe"));

    QProcess p;
    p.start(program, {"30"});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(isProcessRunning("Vorlane Probe"));
    EXPECT_TRUE(isProcessRunning("VORLANE PROBE"));
    EXPECT_TRUE(isProcessRunning(program));
    EXPECT_FALSE(isProcessRunning("Vorlane Probe.exe"));
    bool listed = false;
    for (const ProcessEntry &e : listProcesses())
        if (e.pid == p.processId())
            listed = e.exePath == QFileInfo(program).canonicalFilePath();
    EXPECT_TRUE(listed);
    p.kill();
    p.waitForFinished();
    EXPECT_FALSE(isProcessRunning("Vorlane Probe"));
    EXPECT_FALSE(isProcessRunning(""));
}

namespace {

// The state letter of /proc/PID/stat; "" when the process is gone.
QString processState(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 ? QString() : QString::fromLatin1(stat.mid(close + 2, 1));
}

bool ended(QProcess &p)
{
    // The parent reaps its child; a killed process is then gone.
    return p.waitForFinished(vrl::test::kWaitDeadlineMs) && p.exitStatus() == QProcess::CrashExit;
}

} // namespace

TEST(ProcessList, KillProcessByNameEndsProgramsByFileNameOrWindowsPath)
{
    // A name of this run only: other programs of the same name must not be touched.
    const QString name = QStringLiteral("Menu-%1.exe").arg(QCoreApplication::applicationPid());
    QTemporaryDir tmp;
    const QString program = tmp.filePath(name);
    ASSERT_TRUE(QFile::copy("/bin/sleep", program));
    QProcess byFile, byWinePath, other;
    byFile.start(program, {"30"});
    // A program under wine shows its Windows path as the first element of its command line.
    byWinePath.start("/bin/bash", {"-c", "exec -a 'Z:\\home\\u\\Project\\" + name.toUpper() + "' sleep 30"});
    other.start("/bin/sleep", {"30"});
    for (QProcess *p : {&byFile, &byWinePath, &other})
        ASSERT_TRUE(p->waitForStarted());
    // Until bash has replaced itself, its command line still names bash.
    ASSERT_TRUE(vrl::test::waitUntil(
        [&] {
            for (const ProcessEntry &e : listProcesses())
                if (e.pid == byWinePath.processId() && e.argv0.endsWith(name.toUpper()))
                    return true;
            return false;
        },
        "bash to become the program of the Windows path", vrl::test::kProgramDeadlineMs));

    EXPECT_TRUE(KillProcessByName(name.toLower()));
    EXPECT_TRUE(ended(byFile));
    EXPECT_TRUE(ended(byWinePath));
    EXPECT_EQ(processState(other.processId()).isEmpty(), false) << "an unrelated program keeps running";
    EXPECT_FALSE(KillProcessByName(name)) << "nothing left to end";
    EXPECT_FALSE(KillProcessByName(""));
    other.kill();
    other.waitForFinished();
}

TEST(ProcessList, ProgramMatchTable)
{
    struct Case {
        const char *exePath, *argv0, *name;
        bool match;
    } cases[] = {
        {"/opt/p/Menu.exe", "/opt/p/Menu.exe", "MENU.EXE", true},
        {"/opt/p/Menu.exe", "", "/OPT/P/MENU.EXE", true},
        {"/usr/bin/wine64-preloader", "C:\\Program Files\\My\\Menu.exe", "Menu.exe", true},
        {"/usr/bin/wine64-preloader", "C:\\Program Files\\My\\Menu.exe.bak", "Menu.exe", false},
        {"/usr/bin/sleep", "/tmp/Menu.exe", "Menu.exe", false},   // a Linux path is not a wine path
        {"", "", "Menu.exe", false},
    };
    for (const Case &c : cases) {
        ProcessEntry e;
        e.exePath = c.exePath;
        e.argv0 = c.argv0;
        EXPECT_EQ(processRunsProgram(e, c.name), c.match) << c.exePath << " | " << c.argv0 << " | " << c.name;
    }
}
