// vrltool loadproject runs the designer's whole open, the copy of the environment folders
// included (--copy-env, the tick "Копировать переменные среды"); nobody answers the question
// about files of the data folder that no copy made, so they stay, and what the copy tells goes
// to standard error.
#include "vrltool_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

class EnvFoldersTool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    QString at(const QString &relative) const { return tmp.filePath(relative); }
    // A project folder whose list copies `sources` into the data folder `data`, packed.
    void packProject(const QString &data, const QStringList &sources, const QString &out)
    {
        put(at("src/Project.vlnpr"), "Main\r\n");
        put(at("src/Main.vnf"), "[main]\r\ncaption=\"Main\"\r\n");
        put(at("src/Main.vnb"), "[main]\r\ncaption=\"Main\"\r\n");
        QByteArray list = "[main]\r\npath=\"" + data.toUtf8() + "\"\r\n[VName]\r\n";
        for (int i = 0; i < sources.size(); ++i)
            list += QByteArray::number(i + 1) + "=\"%" + QFileInfo(sources[i]).fileName().toUtf8() + "%\"\r\n";
        list += "[VPath]\r\n";
        for (int i = 0; i < sources.size(); ++i)
            list += QByteArray::number(i + 1) + "=\"" + sources[i].toUtf8() + "\\\"\r\n";
        put(at("src/Temp/VarPath.ini"), list);
        ASSERT_EQ(runVrltool({"pack", at("src"), out}).exitCode, 0);
    }

    QTemporaryDir tmp;
};

TEST_F(EnvFoldersTool, OpenedBesideTheUsersDocumentsKeepsThem)
{
    put(at("stick/Pics/a.png"), "picture");
    packProject("Documents", {at("stick/Pics"), at("gone/Music")}, at("in.vln"));
    put(at("home/Documents/letter.txt"), "Dear");
    put(at("home/Documents/cv.odt"), "cv");
    put(at("home/Documents/Music/song.mp3"), "the only copy");

    const VrltoolResult r = runVrltool({"loadproject", at("home"), "--unpack", at("in.vln"), "--copy-env", "yes"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(bytesOf(at("home/Documents/letter.txt")), "Dear");
    EXPECT_EQ(bytesOf(at("home/Documents/cv.odt")), "cv");
    EXPECT_EQ(bytesOf(at("home/Documents/Pics/a.png")), "picture");
    EXPECT_EQ(bytesOf(at("home/Documents/Music/song.mp3")), "the only copy");
    // The source that is gone is named, and so are the files that were kept.
    const QString err = QString::fromUtf8(r.err);
    EXPECT_TRUE(err.contains(at("gone/Music"))) << r.err.constData();
    EXPECT_TRUE(err.contains(at("home/Documents/letter.txt"))) << r.err.constData();
    EXPECT_TRUE(r.out.startsWith("Main\n")) << r.out.constData();
}

TEST_F(EnvFoldersTool, CopyEnvNoCopiesNothing)
{
    put(at("stick/Pics/a.png"), "picture");
    packProject("Data", {at("stick/Pics")}, at("in.vln"));
    const VrltoolResult off = runVrltool({"loadproject", at("off"), "--unpack", at("in.vln"), "--copy-env", "no"});
    ASSERT_EQ(off.exitCode, 0) << off.err.constData();
    EXPECT_FALSE(QFileInfo::exists(at("off/Data")));
    EXPECT_FALSE(off.err.contains("Pics")) << off.err.constData();
    // The tick is on unless told otherwise, as in the open dialog.
    const VrltoolResult on = runVrltool({"loadproject", at("on"), "--unpack", at("in.vln")});
    ASSERT_EQ(on.exitCode, 0) << on.err.constData();
    EXPECT_EQ(bytesOf(at("on/Data/Pics/a.png")), "picture");

    const VrltoolResult bad = runVrltool({"loadproject", at("on"), "--copy-env", "maybe"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("--copy-env yes|no")) << bad.err.constData();
}

} // namespace
