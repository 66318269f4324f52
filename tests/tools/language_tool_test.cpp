// vrltool make-language: a language folder from the windows of the default language and a
// translation table.
#include "vrltool_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kRepository = QStringLiteral(VRL_TEST_DATA_DIR "/../..");
const QString kEnglishTable = kRepository + QStringLiteral("/scripts/languages/English.tsv");

QByteArray cp1251(const QString &text)
{
    return QStringEncoder("windows-1251").encode(text);
}

// The shipped English folder is what the generator makes of the windows and the table: a
// window or text changed since, or a translation missing, shows here.
TEST(VrltoolMakeLanguage, TheShippedEnglishIsUpToDate)
{
    const VrltoolResult r = runVrltool(
        {"make-language", "--check", kEnglishTable, kRepository + QStringLiteral("/data/Language/English")});
    EXPECT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
    EXPECT_FALSE(r.err.contains("unused")) << r.err.constData();
}

// A program folder whose default language holds a tips list and one property list, and an
// output folder written in Windows-1252.
class VrltoolMakeLanguageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(runVrltool({"make-runtime", program.filePath("run.dll")}).exitCode, 0);
        const QString russian = program.filePath("Language/Russian (RU)/");
        put(russian + "Tips.lst", cp1251(QStringLiteral("Первый совет\r\nSecond tip\r\n")));
        put(russian + "Inspector/All.ini", cp1251(QStringLiteral("[main]\r\n0=Color\r\n\r\n[about]\r\n0=Цвет\r\n")));
        put(output.filePath("Lng.cfg"), "[MAIN]\r\nCharSet=\"0\"\r\n");
        table = bytesOf(kEnglishTable);
    }
    VrltoolResult make(const QStringList &options = {})
    {
        put(tableFile(), table);
        return runVrltool(QStringList{"make-language"} + options
                          + QStringList{"--program-dir", program.path(), tableFile(), output.path()});
    }
    QString tableFile() const { return program.filePath("table.tsv"); }
    QString made(const QString &name) const
    {
        return QStringDecoder("windows-1252").decode(bytesOf(output.filePath(name)));
    }
    QStringList outputFiles() const { return QDir(output.path()).entryList(QDir::Files); }

    QTemporaryDir program, output;
    QByteArray table;
};

TEST_F(VrltoolMakeLanguageFixture, MissingTranslationsAreListedAndNothingIsWritten)
{
    const VrltoolResult r = make();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("missing\tTips.lst\t\t\tПервый совет\n"));
    EXPECT_TRUE(r.err.contains("1 texts without a translation; nothing written")) << r.err.constData();
    EXPECT_EQ(outputFiles(), QStringList{"Lng.cfg"});
}

TEST_F(VrltoolMakeLanguageFixture, TheMostSpecificRowWinsAndTextsAreWrittenInTheLanguagesCodePage)
{
    table += QStringLiteral("Tips.lst\t\tПервый совет\tFirst tip, café\n"
                            "LoadProject\tButton2\tОтмена\tClose\n"
                            "NewTemp\t\tОтмена\tDismiss\n"
                            "\t\tНикогда\tNever\n")
                 .toUtf8();
    const VrltoolResult r = make();
    ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    EXPECT_TRUE(r.err.contains("unused\t\t\tНикогда\tNever\n")) << r.err.constData();

    struct Case {
        const char *file, *line;
    } cases[] = {
        {"LoadProject.lng", "[Button2]\r\nc=\"Close\"\r\n"},        // window and component
        {"NewTemp.lng", "[Button2]\r\nc=\"Dismiss\"\r\n"},          // window
        {"FastChange.lng", "[Button2]\r\nc=\"Cancel\"\r\n"},        // everywhere
        {"Tips.lst", "First tip, café\r\nSecond tip\r\n"},          // not Cyrillic: as it was
        {"Inspector/All.ini", "[main]\r\n0=Color\r\n\r\n[about]\r\n0=Color\r\n"},
        // A list is written whole, translated or not; a window's character set comes first.
        {"d_BugReport.lng", "[ComboBox2]\r\nt=\"Excellent\"\r\ni1=\"Excellent\"\r\ni2=\"Good\"\r\ni3=\"Fair\"\r\n"},
        {"Form1.lng", "[form]\r\nCHR_SET=\"0\"\r\n\r\n"},
        // A line break is written as the class library writes it.
        {"d_AdvActions.lng", "[BitBtn2]\r\nc=\"Load~#13~#10from WEB\"\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(made(QLatin1String(c.file)).contains(QString::fromUtf8(c.line))) << c.file << ": " << c.line;
    EXPECT_TRUE(bytesOf(output.filePath("Tips.lst")).contains("caf\xE9")) << "Windows-1252, as Lng.cfg says";
    EXPECT_FALSE(made("Lng.lng").contains("[ComboBox1]")) << "Tag 1989: the language dialog's lists";
    for (const char *untranslated : {"About.lng", "Form20.lng"})
        EXPECT_FALSE(QFileInfo::exists(output.filePath(untranslated))) << untranslated;
    EXPECT_FALSE(made("Form1.lng").contains(QStringLiteral("Файл"))) << "nothing Cyrillic is left";

    // The check compares without writing; a write removes language files nothing makes.
    EXPECT_EQ(make({"--check"}).exitCode, 0);
    put(output.filePath("Tips.lst"), "First tip\r\n");
    put(output.filePath("Old.lng"), "[form]\r\n");
    const VrltoolResult check = make({"--check"});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, "stale\tTips.lst\nextra\tOld.lng\n");
    EXPECT_EQ(bytesOf(output.filePath("Tips.lst")), "First tip\r\n");
    ASSERT_EQ(make().exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(output.filePath("Old.lng")));
    EXPECT_TRUE(bytesOf(output.filePath("Tips.lst")).startsWith("First tip, caf\xE9"));
}

TEST_F(VrltoolMakeLanguageFixture, TextsTheCodePageCannotHoldAndBadTablesAreRefused)
{
    table += QStringLiteral("Tips.lst\t\tПервый совет\tFirst tip, café\n").toUtf8();
    put(output.filePath("Lng.cfg"), "[MAIN]\r\nCharSet=\"4\"\r\n");   // Windows-1251 has no é
    VrltoolResult r = make();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Tips.lst: not every character can be written in windows-1251")) << r.err.constData();
    EXPECT_EQ(outputFiles(), QStringList{"Lng.cfg"});

    for (const char *row : {"\tПервый совет\tFirst tip\n", "\t\tОтмена\tCancel again\n"}) {
        table = bytesOf(kEnglishTable) + row;
        r = make();
        EXPECT_EQ(r.exitCode, 1) << row;
        EXPECT_TRUE(r.err.contains("table.tsv: line ")) << r.err.constData();
    }
    EXPECT_EQ(runVrltool({"make-language", tableFile()}).exitCode, 2);
}

} // namespace
