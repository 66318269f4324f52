/*
 * Tests how MenuLauncher chooses a launcher: the program in VRL_MENU_LAUNCHER first, otherwise
 * wine from PATH, otherwise none. Recording scripts write their working folder and arguments to a
 * file, so the test can check both after start. EnvironmentGuard puts PATH and the variable back
 * when the test ends.
 */
#include "platform/menulauncher.h"
#include "waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// An executable script that writes its folder and arguments into `record`.
void writeRecorder(const QString &path, const QString &record)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The record is written to a .part file and then renamed, so waitForLines, which waits only
    // for the file to exist, never reads it half written.
    f.write(QStringLiteral("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '%1.part'\n/bin/mv '%1.part' '%1'\n")
                .arg(record)
                .toUtf8());
    f.close();
    // Without the owner's execute bit the script could not be started as a program.
    f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// The lines written, joined with "|" for readable failures.
std::string waitForLines(const QString &file)
{
    vrl::test::waitUntil([&] { return QFileInfo::exists(file); }, "the started program's record " + file.toStdString(),
                         vrl::test::kProgramDeadlineMs);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped and the rest are joined. Example: "dir\nMenu.exe\n/compil\n" becomes
    // "dir|Menu.exe|/compil".
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts).join(u'|').toStdString();
}

class EnvironmentGuard {
public:
    EnvironmentGuard() : m_path(qgetenv("PATH")), m_launcher(qgetenv("VRL_MENU_LAUNCHER")) {}
    ~EnvironmentGuard()
    {
        qputenv("PATH", m_path);
        // An empty saved value is restored as unset, so an empty variable and an unset one both
        // end unset.
        if (m_launcher.isEmpty())
            qunsetenv("VRL_MENU_LAUNCHER");
        else
            qputenv("VRL_MENU_LAUNCHER", m_launcher);
    }

private:
    QByteArray m_path, m_launcher;
};

} // namespace

TEST(MenuLauncher, StartsThroughTheNamedLauncherOrWineInTheProjectFolder)
{
    EnvironmentGuard guard;
    QTemporaryDir tmp;
    const QString project = tmp.filePath("My Project");
    QDir().mkpath(project);
    const QString menu = project + "/Menu.exe";
    QDir().mkpath(tmp.filePath("bin"));
    writeRecorder(tmp.filePath("bin/wine"), tmp.filePath("wine.txt"));
    writeRecorder(tmp.filePath("fake"), tmp.filePath("fake.txt"));

    // wine from the search path.
    qunsetenv("VRL_MENU_LAUNCHER");
    qputenv("PATH", tmp.filePath("bin").toUtf8());
    EXPECT_EQ(MenuLauncher::launcherProgram(), tmp.filePath("bin/wine"));
    ASSERT_EQ(MenuLauncher::start(menu, {"/compil"}, project), MenuLauncher::Result::Started);
    // Expected: the launcher ran in the project folder and got the menu path first, then the
    // arguments.
    EXPECT_EQ(waitForLines(tmp.filePath("wine.txt")), (QStringList{project, menu, "/compil"}).join(u'|').toStdString());

    // The named launcher wins over wine.
    qputenv("VRL_MENU_LAUNCHER", tmp.filePath("fake").toUtf8());
    ASSERT_EQ(MenuLauncher::start(menu, {}, project), MenuLauncher::Result::Started);
    EXPECT_EQ(waitForLines(tmp.filePath("fake.txt")), (QStringList{project, menu}).join(u'|').toStdString());

    // Neither: nothing is started.
    qunsetenv("VRL_MENU_LAUNCHER");
    // PATH names a folder that does not exist, so no wine can be found there.
    qputenv("PATH", tmp.filePath("empty").toUtf8());
    EXPECT_TRUE(MenuLauncher::launcherProgram().isEmpty());
    EXPECT_EQ(MenuLauncher::start(menu, {}, project), MenuLauncher::Result::NoLauncher);

    // A named launcher that does not exist gives Failed, not NoLauncher.
    qputenv("VRL_MENU_LAUNCHER", tmp.filePath("missing").toUtf8());
    EXPECT_EQ(MenuLauncher::start(menu, {}, project), MenuLauncher::Result::Failed);
}
