#include "updater/selfupdate.h"

#include "platform/files.h"
#include "waits.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vrl;
using namespace vrl::updater;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A stand-in program that records how it was started.
void writeStandIn(const QString &path, const QString &marker, const char *tag)
{
    writeFileAtomically(path, QStringLiteral("#!/bin/sh\necho \"%1 $0 $*\" > '%2'\n").arg(tag, marker).toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool waitForFile(const QString &path, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!QFileInfo::exists(path) || QFileInfo(path).size() == 0) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

TEST(SelfUpdateScript, QuotesEveryPath)
{
    EXPECT_EQ(shellQuote("/a b/it's"), "'/a b/it'\\''s'");
    EXPECT_EQ(selfUpdateScriptPath("/opt/vrl/update/vrlUpdate"), "/opt/vrl/update/vrlUpdate.sh");
    EXPECT_EQ(selfUpdateScriptPath("/opt/x/vrlUpdate.exe"), "/opt/x/vrlUpdate.sh");
    const QString script = QString::fromUtf8(selfUpdateScript("/o p/it's/vrlUpdate", 4242));
    EXPECT_TRUE(script.startsWith("#!/bin/sh\n"));
    EXPECT_TRUE(script.contains("/proc/4242/stat"));
    EXPECT_TRUE(script.contains("kill -0 4242"));
    EXPECT_TRUE(script.contains("exec '/o p/it'\\''s/vrlUpdate' -check -update\n"));
    EXPECT_FALSE(script.contains("\"/o p"));
}

// The script waits for the old process, swaps the programs, removes itself and starts the
// new program; with no new program it puts the old one back and starts that.
TEST(SelfUpdateScript, SwapsWaitsAndRestores)
{
    for (const bool withNewProgram : {true, false}) {
        QTemporaryDir tmp;
        // A folder name the shell would split or expand if it were not quoted.
        const QString dir = tmp.filePath("it's $HOME dir");
        QDir().mkpath(dir);
        const QString program = dir + "/vrlUpdate";
        const QString marker = tmp.filePath("started.txt");
        writeStandIn(program, marker, "old");
        if (withNewProgram)
            writeStandIn(program + ".upd", marker, "new");

        // The old process lives until the test ends it, however slow the machine.
        QProcess old;
        old.start("sleep", {"60"});
        ASSERT_TRUE(old.waitForStarted());
        writeSelfUpdateScript(program, old.processId());
        const QString script = selfUpdateScriptPath(program);
        struct stat st{};
        ASSERT_EQ(::stat(QFile::encodeName(script).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);

        ASSERT_TRUE(QProcess::startDetached(script, {}, dir));
        QThread::msleep(200);
        EXPECT_FALSE(QFileInfo::exists(marker)) << "did not wait for the old process";
        old.kill();
        old.waitForFinished();
        ASSERT_TRUE(waitForFile(marker, vrl::test::kWaitDeadlineMs)) << "the program was not started after the old one ended";
        const QByteArray started = contentOf(marker).trimmed();
        EXPECT_EQ(started, QString((withNewProgram ? "new " : "old ") + program + " -check -update").toUtf8());
        EXPECT_FALSE(QFileInfo::exists(script));
        EXPECT_FALSE(QFileInfo::exists(program + ".upd"));
        if (withNewProgram) {
            EXPECT_TRUE(contentOf(program + ".bak").contains("old"));
        }
    }
}

// An old process that has ended but is not reaped yet does not hold the update up.
TEST(SelfUpdateScript, AnUnreapedOldProcessCountsAsEnded)
{
    QTemporaryDir tmp;
    const QString program = tmp.filePath("vrlUpdate");
    const QString marker = tmp.filePath("started.txt");
    writeStandIn(program, marker, "old");
    writeStandIn(program + ".upd", marker, "new");

    // The child ends after 0.2 s, but its parent never waits for it.
    QProcess parent;
    parent.start("sh", {"-c", "sleep 0.2 & echo $!; exec sleep 60"});
    ASSERT_TRUE(parent.waitForReadyRead(5000));
    const qint64 child = parent.readLine().trimmed().toLongLong();
    ASSERT_GT(child, 0);
    writeSelfUpdateScript(program, child);
    ASSERT_TRUE(QProcess::startDetached(selfUpdateScriptPath(program), {}, tmp.path()));
    EXPECT_TRUE(waitForFile(marker, vrl::test::kWaitDeadlineMs)) << "the update waited for an ended process";
    EXPECT_EQ(contentOf(marker).trimmed(), ("new " + program + " -check -update").toUtf8());
    parent.kill();
    parent.waitForFinished();
}
