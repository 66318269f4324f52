// The project's writers on a disk that fills up: vrltool runs on a small tmpfs in a private
// mount namespace, filled to leave a little room, at several fill levels. At each level every
// file of the project is either its old self or exactly what a run with room writes, the
// command fails when a file could not be written (naming the file and the cause), and it
// reports success only when every file is new. Skipped where no private mount can be made.
#include "fulldisk_fixture.h"
#include "vrltool_fixture.h"
#include "zipwriter_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace vrl::test;

namespace {

// Files below a folder by relative path, with their bytes.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(folder).relativeFilePath(path), bytesOf(path));
    }
    return out;
}

// A form of many buttons: its two form files run to some 100 KB each.
QByteArray largeForm(int objects)
{
    QByteArray text = "[main]\r\ncaption=\"Main\"\r\nw=\"640\"\r\nh=\"480\"\r\nobj_count=\"" + QByteArray::number(objects) + "\"\r\n";
    for (int i = 1; i <= objects; ++i)
        text += "[obj_" + QByteArray::number(i) + "]\r\nName=\"Button" + QByteArray::number(i) + "\"\r\nLeft=\""
                + QByteArray::number(i % 600) + "\"\r\nTop=\"" + QByteArray::number(i % 400)
                + "\"\r\nWidth=\"75\"\r\nHeight=\"25\"\r\ntype=\"btn\"\r\nCaption=\"Button number " + QByteArray::number(i)
                + "\"\r\nr1=\"MESSAGE(Button " + QByteArray::number(i) + " was pressed)\"\r\n";
    return text;
}

void makeProject(const QString &folder)
{
    put(folder + "/Project.vlnpr", "MainForm\r\nAbout\r\n");
    put(folder + "/MainForm.vnf", largeForm(300));
    put(folder + "/About.vnf", largeForm(20));
    put(folder + "/Res/Sprites/logo.bmp", QByteArray(30000, 'p'));
    put(folder + "/Temp/Project.cfg", "[Editor]\r\nGridSize=\"5\"\r\n");
}

// The build copies of the forms of makeProject: the packer takes only a whole project.
void addBuildCopies(const QString &folder)
{
    put(folder + "/MainForm.vnb", largeForm(300));
    put(folder + "/About.vnb", largeForm(20));
}

struct Operation {
    const char *name;
    // Fills the folder that becomes the disk's content.
    std::function<void(const QString &content)> prepare;
    // The command line, the disk mounted at `disk`.
    std::function<QStringList(const QString &disk)> command;
};

class FullDiskTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!smallDiskAvailable())
            GTEST_SKIP() << "no private mount namespace for a small disk here";
    }

    // Runs the operation with room to spare, then at each fill level, and checks every file.
    void sweep(const Operation &op, const QList<qint64> &levels)
    {
        QTemporaryDir tmp;
        const QString content = tmp.filePath("content"), disk = tmp.filePath("disk");
        QDir().mkpath(content);
        QDir().mkpath(disk);
        op.prepare(content);
        const QMap<QString, QByteArray> before = filesBelow(content);
        const QStringList command = op.command(disk);

        const SmallDiskRun roomy = runOnSmallDisk(disk, content, 16 << 20, command, tmp.filePath("roomy"));
        ASSERT_TRUE(roomy.ran);
        ASSERT_EQ(roomy.exitCode, 0) << roomy.err.constData();
        const QMap<QString, QByteArray> written = filesBelow(tmp.filePath("roomy"));

        int failed = 0, compared = 0;
        for (const qint64 level : levels) {
            SCOPED_TRACE(std::string(op.name) + ", bytes free: " + std::to_string(level));
            const QString result = tmp.filePath(QStringLiteral("level%1").arg(level));
            const SmallDiskRun run = runOnSmallDisk(disk, content, level, command, result);
            ASSERT_TRUE(run.ran);
            const QMap<QString, QByteArray> after = filesBelow(result);
            QSet<QString> names(before.keyBegin(), before.keyEnd());
            names.unite(QSet<QString>(written.keyBegin(), written.keyEnd()));
            names.unite(QSet<QString>(after.keyBegin(), after.keyEnd()));
            bool allNew = true;
            for (const QString &name : std::as_const(names)) {
                ++compared;
                const bool isOld = after.contains(name) == before.contains(name) && after.value(name) == before.value(name);
                const bool isNew = after.contains(name) == written.contains(name) && after.value(name) == written.value(name);
                EXPECT_TRUE(isOld || isNew) << name.toStdString() << ": " << after.value(name).size() << " bytes, old "
                                            << before.value(name).size() << ", new " << written.value(name).size();
                allNew = allNew && isNew;
            }
            if (run.exitCode == 0) {
                EXPECT_TRUE(allNew) << "success reported with files not written";
            } else {
                ++failed;
                EXPECT_TRUE(run.err.contains("No space left on device")) << run.err.constData();
                EXPECT_TRUE(run.err.contains(disk.toUtf8())) << run.err.constData();
            }
        }
        EXPECT_GT(failed, 0) << "no fill level made the disk full";
        std::cout << "[ full disk ] " << op.name << ": " << levels.size() << " fill levels, " << failed << " failed, "
                  << compared << " files compared" << std::endl;
    }
};

QStringList vrltool(const QStringList &args)
{
    return QStringList{VRLTOOL_PATH} + args;
}

const QList<qint64> kLevels{0, 4096, 16384, 40960, 73728, 98304, 131072, 196608, 262144, 524288};

TEST_F(FullDiskTool, DesignersSaveOfEveryForm)
{
    sweep({"resave", [](const QString &c) { makeProject(c + "/p"); },
           [](const QString &d) { return vrltool({"resave", d + "/p"}); }},
          kLevels);
}

TEST_F(FullDiskTool, QuickReplaceInAllForms)
{
    sweep({"quick-replace", [](const QString &c) {
               makeProject(c + "/p");
               ASSERT_EQ(runVrltool({"resave", c + "/p"}).exitCode, 0);
           },
           [](const QString &d) { return vrltool({"quick-replace", d + "/p", "number", "No.", "--all-forms"}); }},
          kLevels);
}

TEST_F(FullDiskTool, PackedSaveOverAnOlderOne)
{
    sweep({"pack", [](const QString &c) {
               makeProject(c + "/p");
               addBuildCopies(c + "/p");
               put(c + "/Project.vln", "an older packed project");
           },
           [](const QString &d) { return vrltool({"pack", d + "/p", d + "/Project.vln"}); }},
          kLevels);
}

TEST_F(FullDiskTool, UnpackIntoTheWorkingFolder)
{
    const auto prepare = [](const QString &c) {
        QTemporaryDir source;
        makeProject(source.filePath("p"));
        addBuildCopies(source.filePath("p"));
        ASSERT_EQ(runVrltool({"pack", source.filePath("p"), c + "/in.vln"}).exitCode, 0);
        put(c + "/Project/Res/Sprites/logo.bmp", "an older picture");
    };
    sweep({"unpack", prepare, [](const QString &d) { return vrltool({"unpack", d + "/in.vln", d + "/Project"}); }},
          kLevels);
    sweep({"loadproject --unpack", prepare,
           [](const QString &d) {
               return vrltool({"loadproject", d + "/Project", "--unpack", d + "/in.vln", "--wipe", "no"});
           }},
          kLevels);
}

TEST_F(FullDiskTool, ActionPackageFromAZip)
{
    sweep({"install-actions", [](const QString &c) {
               QDir().mkpath(c + "/tmp");
               put(c + "/program/Language/Russian (RU)/AdvActions/Act.vrl4", "[REGISTRATION]\r\nForm=f_Old\r\n");
               put(c + "/program/Resource/32/f_Act32.bmp", "an older icon");
               writeTestZip(c + "/Act.zip", {zipFile("Act/Act.vrl4", "[REGISTRATION]\r\nForm=f_Act\r\nCap=Act\r\n"),
                                             zipFile("Act/f_Act32.bmp", QByteArray(60000, 'i')),
                                             zipFile("Act/f_Act.html", QByteArray(20000, 'h'))});
           },
           [](const QString &d) {
               return QStringList{"env", "TMPDIR=" + d + "/tmp", VRLTOOL_PATH, "install-actions", "--program-dir",
                                  d + "/program", d + "/Act.zip"};
           }},
          kLevels);
}

} // namespace
