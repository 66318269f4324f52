// The two-form autorun menu of tests/tools/menu, made and saved in the designer through its
// windows (a title, a picture, "Readme" opening a text file of the project, "Hello" with a
// message, "Next" showing Page2; on Page2 a list and "Back"), saved again as the designer saves,
// built into Menu.exe and run with vrltool runform.
#include "vrltool_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kMenu = QStringLiteral(VRL_TEST_DATA_DIR "/menu");

void copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        put(to + u'/' + QDir(from).relativeFilePath(file), bytesOf(file));
    }
}

// A payload record: "SO!#" NAME 0xB6 data "EO!#" NAME, the name in capitals.
QByteArray record(const QByteArray &name, const QByteArray &data)
{
    const QByteArray upper = name.toUpper();
    return "SO!#" + upper + "\xB6" + data + "EO!#" + upper;
}

TEST(MenuTool, TheTwoFormMenuBuildsWithItsResourcesAndItsButtonsWork)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    copyFolder(kMenu, dir);

    VrltoolResult r = runVrltool({"resave", dir});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The build copies carry the action lines with the codes their commands take.
    const QByteArray mainBuild = bytesOf(dir + "/MainForm.vnb");
    EXPECT_TRUE(mainBuild.contains("\"RUN\t`$ResDir$\\Readme.txt`\"")) << mainBuild.toStdString();
    EXPECT_TRUE(mainBuild.contains("\"MESSAGE\t`Hello from the menu!`\t1\"")) << mainBuild.toStdString();
    EXPECT_TRUE(mainBuild.contains("\"SHOWFORM\t`Page2`\t7\"")) << mainBuild.toStdString();
    EXPECT_TRUE(bytesOf(dir + "/Page2.vnb").contains("\"HIDEFORM\t`Page2`\t7\""));

    r = runVrltool({"build", dir});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray menu = bytesOf(dir + "/Menu.exe");
    EXPECT_TRUE(menu.contains(record("$ResList", "Readme.txt\r\nSprites\\logo.png\r\n")));
    EXPECT_TRUE(menu.contains(record("$R\\Readme.txt", bytesOf(kMenu + "/Res/Readme.txt"))));
    EXPECT_TRUE(menu.contains(record("$R\\Sprites\\logo.png", bytesOf(kMenu + "/Res/Sprites/logo.png"))));

    r = runVrltool({"runform", dir, "MainForm.Button_1.ONCLICK", "MainForm.Button_2.ONCLICK", "?Page2.Visible",
                    "MainForm.Button_3.ONCLICK", "?Page2.Visible", "Page2.Button_1.ONCLICK", "?Page2.Visible",
                    "?MainForm.Visible"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString readme = QDir(dir).absolutePath() + QStringLiteral("/Res/Readme.txt");
    EXPECT_EQ(QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts),
              QStringList({QStringLiteral("SHELLEXECUTE(\"%1\", \"\", 5)").arg(readme), "Hello from the menu!",
                           "FALSE", "TRUE", "FALSE", "TRUE"}))
        << r.out.toStdString() << r.err.toStdString();
}

} // namespace
