#include "projectfiles/projectconfig.h"
#include "projectfiles/virtualinifile.h"
#include "text/exceptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ProjectConfig, DefaultSettingsMatchTheGoldenFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("Temp/Project.cfg"));
    QStringList log;
    WriteProjectConfig(path, ProjectSettings(), [&log](const QString &l) { log << l; });
    EXPECT_EQ(fileBytes(path), fileBytes(QStringLiteral(VRL_TEST_DATA_DIR "/golden/default.Project.cfg")));
    EXPECT_EQ(log, QStringList{QStringLiteral("Write VLN Config to \"%1\"").arg(path)});
}

TEST(ProjectConfig, EverySettingRoundTripsInFileOrder)
{
    ProjectSettings s;
    s.InfoFile.Write = true;
    s.InfoFile.UseSkin = true;
    s.InfoFile.SkinName = QStringLiteral("Черный.asz");
    s.InfoFile.HueOffset = hueOffsetFromTrackBar(18);
    s.InfoFile.SkinDialogs = false;
    s.Security.Use = true;
    s.Security.L = QStringLiteral("user");
    s.Security.P = QStringLiteral("pa\"ss");
    s.Compil.UpxLevel = 3;
    s.Compil.MenuStyle = true;
    s.Loading.Color = loadingColorFromText(QStringLiteral("$00FF8000"));
    s.Loading.Sleep = loadingSleepFromText(QStringLiteral("1500"));
    s.Loading.Image = QStringLiteral("C:\\pics\\load.bmp");
    s.Editor.GridSize = 4;
    s.CharSet.CharSet = 204;
    s.Cursors.HandCursor = true;
    s.Cursors.HandName = QStringLiteral("hand.cur");
    s.AlwaysToAdd = {QStringLiteral("a.txt"), QStringLiteral("b.png")};
    s.Plugins = {QStringLiteral("zip")};

    TVirtualIniFile ini;
    fillProjectConfig(ini, s);
    EXPECT_EQ(ini.readSections(), (QStringList{"InfoFile", "Security", "Compil", "Loading", "Editor", "CharSet",
                                               "Cursors", "AlwaysToAdd", "Plugins"}));
    EXPECT_EQ(ini.readSection(QStringLiteral("Cursors")), (QStringList{"HandCursor", "HandName"}));
    EXPECT_EQ(ini.readString("InfoFile", "HueOffset", ""), QStringLiteral("180"));
    EXPECT_EQ(ini.readSection(QStringLiteral("Compil")).contains(QStringLiteral("MagicQuites")), false);

    const ProjectSettings r = readProjectConfig(ini);
    EXPECT_EQ(r.InfoFile.SkinName, s.InfoFile.SkinName);
    EXPECT_EQ(hueTrackBarFromOffset(185), 18);
    EXPECT_EQ(r.InfoFile.HueOffset, 180);
    EXPECT_FALSE(r.InfoFile.SkinDialogs);
    EXPECT_EQ(r.Security.P, s.Security.P);
    EXPECT_EQ(r.Compil.UpxLevel, 3);
    EXPECT_TRUE(r.Compil.MenuStyle);
    EXPECT_TRUE(r.Compil.MagicQuites); // never written: always the default
    EXPECT_EQ(r.Loading.Color, 0x00FF8000);
    EXPECT_EQ(r.Loading.Sleep, 1500);
    EXPECT_EQ(r.Editor.GridSize, 4);
    EXPECT_EQ(r.CharSet.CharSet, 204);
    EXPECT_FALSE(r.Cursors.UserCursor);
    EXPECT_TRUE(r.Cursors.HandCursor);
    EXPECT_EQ(r.Cursors.HandName, QStringLiteral("hand.cur"));
    EXPECT_EQ(r.AlwaysToAdd, s.AlwaysToAdd);
    EXPECT_EQ(r.Plugins, s.Plugins);
}

TEST(ProjectConfig, MissingFileAndKeysGiveTheDefaults)
{
    QTemporaryDir tmp;
    const ProjectSettings r = readProjectConfigFile(tmp.filePath(QStringLiteral("none.cfg")));
    EXPECT_TRUE(r.InfoFile.SkinDialogs);
    EXPECT_TRUE(r.Compil.ShowError);
    EXPECT_TRUE(r.Compil.NotAddNoFixResource);
    EXPECT_EQ(r.Loading.Color, 14864572);
    EXPECT_EQ(r.Editor.GridSize, 10);
    EXPECT_EQ(r.CharSet.CharSet, 4);
}

// The grid step is read within its bounds: every move, size and paste is a whole number of
// steps, so a step of 0 would divide by zero and one of 2147483647 would paste a copy out of
// reach (and past the end of 32 bits).
TEST(ProjectConfig, TheGridStepIsReadWithinItsBounds)
{
    const struct {
        const char *stored;
        int read;
    } cases[] = {{"2147483647", kMaxGridSize}, {"101", kMaxGridSize}, {"100", 100}, {"7", 7},
                 {"1", 1},                     {"0", 1},             {"-2147483648", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        TVirtualIniFile ini;
        ini.loadFromBytes(QByteArray("[Editor]\r\nGridSize=\"") + c.stored + "\"\r\n");
        EXPECT_EQ(readProjectConfig(ini).Editor.GridSize, c.read);
    }
}

TEST(ProjectConfig, BadDialogTextsRaiseBeforeTheFileIsTouched)
{
    EXPECT_THROW(loadingColorFromText(QStringLiteral("notacolour")), EConvertError);
    EXPECT_THROW(loadingSleepFromText(QStringLiteral("12x")), EConvertError);
    EXPECT_EQ(loadingColorFromText(QStringLiteral("clRed")), 255);
}

TEST(ProjectConfig, UnwritableFolderRaisesTheFileError)
{
    QTemporaryDir tmp;
    QFile blocker(tmp.filePath(QStringLiteral("Temp")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_THROW(WriteProjectConfig(tmp.filePath(QStringLiteral("Temp/Project.cfg")), ProjectSettings()),
                 EFCreateError);
}

TEST(ProjectFormList, OneNamePerLineWithCrLf)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("Project.vlnpr"));
    writeProjectFormList(path, {QStringLiteral("MainForm"), QStringLiteral("About")});
    EXPECT_EQ(fileBytes(path), QByteArray("MainForm\r\nAbout\r\n"));
    EXPECT_EQ(readProjectFormList(path), (QStringList{"MainForm", "About"}));
}

TEST(ProjectConfig, CharSetIndexToCodeNamesTheListsCharacterSets)
{
    const int codes[] = {0, 178, 186, 136, 1, 238, 134, 161, 129, 177, 130, 77, 255, 204, 128, 2, 222, 162};
    for (int index = 0; index < 18; ++index)
        EXPECT_EQ(vrl::CharSetIndexToCode(index), codes[index]) << vrl::kCharSetNames[index];
    for (int outside : {-1, 18, 1000})
        EXPECT_EQ(vrl::CharSetIndexToCode(outside), 0) << outside;
}
