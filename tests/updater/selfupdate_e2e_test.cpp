// The update program replacing itself: in the window, and for real with a copy of vrlUpdate
// in a temporary folder that ends with the new program running.
#include "updatescenario_fixture.h"
#include "zipwriter_fixture.h"

#include "platform/processlist.h"
#include "platform/registry.h"
#include "updater/selfupdate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>


using namespace vrl;
using namespace vrl::test;
using namespace vrl::updater;

namespace {

const QString kUpdaterKey = "Software\\Kalvern Software\\Vorlane VRL\\Update";

QString selfList()
{
    return "[Self]\nurl=vrlUpdate.zip\nfile=$UpdSys$vrlUpdate\nver=9.0.0.0\nname=UpdateSystem\n"
           "[Core]\nurl=core.bin\nfile=$VLN$core.bin\nver=2.0\nname=Core\n";
}

} // namespace

TEST(SelfUpdate, WritesTheScriptUnpacksTheProgramAndEnds)
{
    UpdateScenario s;
    s.setList(selfList());
    s.server.setBody("/updates/vrlUpdate.zip", zipBytes({zipFile("vrlUpdate.upd", "new program"), zipFile("notes.txt", "n")}));
    s.server.setBody("/updates/core.bin", "new core");
    auto w = s.makeWindow();
    w->checkForUpdates();
    ASSERT_EQ(w->checkList()->count(), 2);
    w->updateButton()->click();

    const QString script = s.appDir + "vrlUpdate.sh";
    ASSERT_EQ(s.started.size(), 1);
    EXPECT_EQ(s.started[0], QStringList({script}));
    EXPECT_EQ(s.quits, 1);
    EXPECT_EQ(contentOf(script), selfUpdateScript(s.appDir + "vrlUpdate", QCoreApplication::applicationPid()));
    EXPECT_EQ(modeOf(script), 0700u);
    // The new program is executable like the old one; the folder itself never moved.
    EXPECT_EQ(contentOf(s.appDir + "vrlUpdate.upd"), "new program");
    EXPECT_EQ(modeOf(s.appDir + "vrlUpdate.upd"), modeOf(s.appDir + "vrlUpdate"));
    EXPECT_EQ(contentOf(s.appDir + "notes.txt"), "n");
    EXPECT_FALSE(QFileInfo::exists(s.programDir + "update.bak"));
    EXPECT_FALSE(QFileInfo::exists(s.appDir + "download/vrlUpdate.zip"));
    // Nothing else is installed before the new program runs.
    EXPECT_FALSE(QFileInfo::exists(s.programDir + "core.bin"));
    EXPECT_EQ(RegistryStore::instance().readString("HKEY_CURRENT_USER", kUpdaterKey, "LastSelfUpdate").value_or(""), "9.0.0.0");
}

TEST(SelfUpdate, TheSameVersionIsNeverInstalledTwiceInARow)
{
    UpdateScenario s;
    s.setList(selfList());
    s.server.setBody("/updates/vrlUpdate.zip", zipBytes({zipFile("vrlUpdate.upd", "new program")}));
    s.server.setBody("/updates/core.bin", "new core");
    RegistryStore::instance().writeString("HKEY_CURRENT_USER", kUpdaterKey, "LastSelfUpdate", "9.0.0.0");
    auto w = s.makeWindow();
    w->checkForUpdates();
    w->updateButton()->click();
    EXPECT_TRUE(s.started.isEmpty());
    EXPECT_EQ(s.quits, 0);
    EXPECT_FALSE(QFileInfo::exists(s.appDir + "vrlUpdate.upd"));
    EXPECT_FALSE(QFileInfo::exists(s.appDir + "vrlUpdate.sh"));
    EXPECT_EQ(contentOf(s.programDir + "core.bin"), "new core");
    EXPECT_EQ(w->statusText(), "Все файлы успешно обновлены!");
}

// The real program, started with "-check -update" from a temporary folder, replaces itself
// with the package's program and starts it.
TEST(SelfUpdate, RealProgramEndsWithTheNewProgramRunning)
{
    UpdateScenario s;
    const QString program = s.appDir + "vrlUpdate";
    QFile::remove(program);
    ASSERT_TRUE(QFile::copy(VRLUPDATE_PATH, program));
    s.writeFile(s.appDir + "vrlUpdate.ini", ("[Update]\r\nBaseUrl=" + s.server.baseUrl() + "\r\n").toUtf8());

    const QString marker = s.path("new-program-started.txt");
    const QByteArray newProgram = ("#!/bin/sh\necho \"$0 $*\" > '" + marker + ".tmp'\nmv '" + marker + ".tmp' '" + marker + "'\n").toUtf8();
    s.setList("[Self]\nurl=vrlUpdate.zip\nfile=$UpdSys$vrlUpdate\nver=9.0.0.0\nname=UpdateSystem\n");
    s.server.setBody("/updates/vrlUpdate.zip", zipBytes({zipFile("vrlUpdate.upd", newProgram)}));
    const QByteArray oldProgram = contentOf(program);

    // The program refuses to update while the designer runs. It looks for a designer name of
    // this test alone, so a designer that runs on the machine (as this decoy does, for a
    // moment) is no designer of its.
    QDir().mkpath(s.path("bin"));
    ASSERT_TRUE(QFile::copy("/bin/sleep", s.path("bin/Vorlane VRL")));
    QProcess decoy;
    decoy.start(s.path("bin/Vorlane VRL"), {"60"});
    ASSERT_TRUE(decoy.waitForStarted());
    ASSERT_TRUE(isProcessRunning("Vorlane VRL"));

    QProcess old;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VRL_DESIGNER_PROGRAM", UpdateScenario::privateDesignerName());
    old.setProcessEnvironment(env); // the registry file of this run comes along
    old.start(program, {"-check", "-update"});
    ASSERT_TRUE(old.waitForStarted());
    const bool ended = old.waitForFinished(60000);
    decoy.kill();
    decoy.waitForFinished();
    if (!ended) {
        old.kill();
        old.waitForFinished();
        QStringList asked;
        for (const HttpRequestRecord &r : s.server.requests())
            asked << QString::fromUtf8(r.path);
        FAIL() << "the old program did not end; requests: " << asked.join(' ').toStdString()
               << "; output: " << old.readAllStandardError().constData();
    }
    EXPECT_EQ(old.exitCode(), 0) << old.readAllStandardError().constData();

    QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(marker) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(marker)) << "the new program was not started";
    EXPECT_EQ(contentOf(marker).trimmed(), (program + " -check -update").toUtf8());
    EXPECT_EQ(contentOf(program), newProgram);
    EXPECT_EQ(contentOf(program + ".bak"), oldProgram);
    EXPECT_EQ(modeOf(program), modeOf(program + ".bak"));
    EXPECT_FALSE(QFileInfo::exists(program + ".upd"));
    EXPECT_FALSE(QFileInfo::exists(s.appDir + "vrlUpdate.sh"));
    EXPECT_FALSE(QFileInfo::exists(s.appDir + "download/vrlUpdate.zip"));
    for (const HttpRequestRecord &r : s.server.requests())
        EXPECT_EQ(r.peer, "127.0.0.1");
}
