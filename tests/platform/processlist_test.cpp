#include "platform/processlist.h"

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
