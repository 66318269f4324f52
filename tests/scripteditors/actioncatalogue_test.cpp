// The split of a script into command lines, matching lines against the action catalogue
// (section order, Index, placeholders per line shape, broken masks) and the icon fallbacks.
#include "scripteditors/actioncatalogue.h"

#include "editors_fixture.h"
#include "text/casefold.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// Joins with " | " into a std::string so that a failed EXPECT_EQ prints both lists readably, with
// the piece boundaries visible.
std::string s(const QStringList &lines)
{
    return lines.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

TEST(SplitScriptLines, BreaksAtSemicolonsOutsideQuotesAndComments)
{
    struct Case {
        const char *what;
        QStringList in;
        QStringList out;
    };
    // A quote left open at the end of one line stays open on the next. This is why "b;c\")" is not
    // split. A "//" comment ends at the end of its own line. Pieces are trimmed and empty ones
    // dropped.
    const Case cases[] = {
        {"empty list", {}, {}},
        {"four assignments", {"x=1;y=2;z=3;w=4"}, {"x=1", "y=2", "z=3", "w=4"}},
        {"double quotes", {"Message(\"a; b\",mtInfo);Close"}, {"Message(\"a; b\",mtInfo)", "Close"}},
        {"single quotes", {"Message('a;b');Hide"}, {"Message('a;b')", "Hide"}},
        {"back quotes", {"Message(`a; b`)"}, {"Message(`a; b`)"}},
        {"each quote closed by its own kind", {"Message(\"it's; here\");x=1"}, {"Message(\"it's; here\")", "x=1"}},
        {"comment to the end of its line", {"// note; DeleteFile(x)", "y=1;z=2"}, {"// note; DeleteFile(x)", "y=1", "z=2"}},
        {"comment after a command", {"x=1 // c; d"}, {"x=1 // c; d"}},
        {"command before a comment", {"x=1; // c; d"}, {"x=1", "// c; d"}},
        {"quote inside a comment opens nothing", {"// don't; x", "y;z"}, {"// don't; x", "y", "z"}},
        {"slashes inside quotes are no comment", {"Run(\"http://a;b\");Close"}, {"Run(\"http://a;b\")", "Close"}},
        {"quote open across lines", {"Message(\"a", "b;c\");x=1"}, {"Message(\"a", "b;c\")", "x=1"}},
        {"trimmed, empty pieces dropped", {"  ;; a ;\t", "", "   ", "\tb\t"}, {"a", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A copy is made because SplitScriptLines rewrites the list in place.
        QStringList lines = c.in;
        SplitScriptLines(lines);
        EXPECT_EQ(s(lines), s(c.out));
    }
}

namespace {

// A catalogue written in a temporary folder.
class CatalogueTest : public ::testing::Test {
protected:
    // QTemporaryDir can fail to create its folder; asserting here stops the test before any file
    // is written.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Each call overwrites the same Actions.ini in cp1251 and loads it afresh, so a test can build
    // several catalogues in a row.
    ActionCatalogue load(const QString &text)
    {
        const QString path = dir.filePath(QStringLiteral("Actions.ini"));
        test::writeCp1251(path, text);
        return ActionCatalogue::load(path);
    }

    QTemporaryDir dir;
    // The program folder "/prog/" is what "$res16$" becomes, as "/prog/Resource/16/", in the
    // NextImage row below.
    CatalogueFolders folders{QStringLiteral("/prog/"), QStringLiteral("/proj/")};
};

// Written with LF line ends. The sections are, in order, icons 0 to 6: Copy, CopyFile, Assign,
// Comment, NextImage, Many, Message. Copy and CopyFile both match a CopyFile line.
const char *const kCatalogue = R"([Copy]
Mask=^COPY
Cap=any copy
[CopyFile]
Mask=^COPYFILE\(
Form=f_CopyFile
Cap=$pr1$ to $pr2$
Sub=mode $pr3$; all $params$; obj $obj$
[Assign]
Mask=^[A-Z_0-9]+\.[A-Z]+=
Index=2
Form=f_SetProp
Cap=$pr1$
Sub=$obj$ | $pr2$ | $params$
[Comment]
Mask=^//
Form=f_Comment
Cap=$pr1$
Sub=$params$
[NextImage]
Mask=\.NEXTIMAGE$
Form=OBJ
Cap=$obj$
Sub=$params$
Pic16=$res16$Next16.bmp
Pic32=$RES32$Next32.bmp
[Many]
Mask=^MANY\(
Cap=$pr1$,$pr9$,$pr10$
[Message]
Mask=^СООБЩЕНИЕ\(
Cap=$pr1$
)";

} // namespace

TEST_F(CatalogueTest, LastMatchingSectionGivesTheRow)
{
    const ActionCatalogue catalogue = load(QString::fromUtf8(kCatalogue));
    ASSERT_TRUE(catalogue.errors().isEmpty()) << s(catalogue.errors());
    struct Case {
        const char *line;
        const char *caption, *detail;
        int icon;
        const char *form;
    };
    // For "CopyFile(C:\\a.txt,D:\\b.txt,tcStream)", the fields split at commas give pr1 C:\\a.txt,
    // pr2 D:\\b.txt and pr3 tcStream. $params$ and $obj$ are the argument text cut at its last
    // ".", which gives "C:\\a.txt,D:\\b". In the quoted case there is no third field, so "$pr3$"
    // stays literal. In the Many case "$pr10$" survives, so replacing $pr1$ did not consume its
    // start.
    const Case cases[] = {
        // The later section wins over the earlier one that matches too.
        {"CopyFile(C:\\a.txt,D:\\b.txt,tcStream)", "C:\\a.txt to D:\\b.txt", "mode tcStream; all C:\\a.txt,D:\\b; obj C:\\a.txt,D:\\b", 1, "f_CopyFile"},
        {"Copy(a)", "any copy", "", 0, ""},
        // Lines are matched upper-cased; quoted commas stay in their field.
        {"copyfile(\"a,b\",c)", "\"a,b\" to c", "mode $pr3$; all \"a,b\",c; obj \"a,b\",c", 1, "f_CopyFile"},
        // An assignment: Index 2; "$obj$" is the target up to its last ".".
        {"Label_1.Text=$a.b", "Label_1.Text", "Label_1 | $a.b | Label_1.Text=$a", 2, "f_SetProp"},
        // A comment fills no parameter; "$params$" is the whole comment.
        {"// note. here", "$pr1$", "// note. here", 3, "f_Comment"},
        {"// copy the file a.txt to b", "$pr1$", "// copy the file a.txt to b", 3, "f_Comment"},
        {"Image_1.NextImage", "Image_1", "Image_1", 4, "OBJ"},
        // Fields after the ninth fill no placeholder.
        {"Many(1,2,3,4,5,6,7,8,9,10)", "1,9,$pr10$", "", 5, ""},
        // Cyrillic letters are upper-cased by the code page.
        {"сообщение(привет)", "привет", "", 6, ""},
        // A value that holds a placeholder's text is not replaced again.
        {"CopyFile($pr2$,x)", "$pr2$ to x", "mode $pr3$; all $pr2$,x; obj $pr2$,x", 1, "f_CopyFile"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Every case must be found, and its icon is the index of the section that matched.
        const CatalogueRow row = catalogue.match(QString::fromUtf8(c.line), folders);
        EXPECT_TRUE(row.found);
        EXPECT_EQ(row.caption.toStdString(), c.caption);
        EXPECT_EQ(row.detail.toStdString(), c.detail);
        EXPECT_EQ(row.icon, c.icon);
        EXPECT_EQ(row.form.toStdString(), c.form);
    }
}

TEST_F(CatalogueTest, RowsOfLinesNoSectionMatches)
{
    const ActionCatalogue catalogue = load(QString::fromUtf8(kCatalogue));
    // With no match, found is false, the icon is -1, and caption and form are empty.
    const CatalogueRow none = catalogue.match(QStringLiteral("Frob(x)"), folders);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.icon, -1);
    EXPECT_TRUE(none.caption.isEmpty() && none.form.isEmpty());

    // The event editor's row: "Line: ", the line without its ";", f_LineCode, no icon.
    const CatalogueRow row = catalogue.row(QStringLiteral("Frob(x);"), folders);
    EXPECT_EQ(row.caption, QStringLiteral("Line: "));
    EXPECT_EQ(row.detail, QStringLiteral("Frob(x)"));
    EXPECT_EQ(row.icon, -1);
    EXPECT_EQ(row.form, QStringLiteral("f_LineCode"));
    // row() drops a trailing ";" before matching, so "Copy(a);" still gets the Copy section's
    // caption. A lone ";" leaves an empty line that gets no row at all, not even the "Line: " one.
    EXPECT_EQ(catalogue.row(QStringLiteral("Copy(a);"), folders).caption, QStringLiteral("any copy"));
    EXPECT_FALSE(catalogue.row(QStringLiteral(";"), folders).found);
    EXPECT_TRUE(catalogue.row(QStringLiteral(";"), folders).caption.isEmpty());

    // Folder placeholders are replaced as written (case-sensitive) when a line is matched.
    const CatalogueRow image = catalogue.match(QStringLiteral("Image_1.NextImage"), folders);
    // Only the lower-case "$res16$" spelling was replaced here; the upper-case "$RES32$" comes
    // back as written.
    EXPECT_EQ(image.pic16, QStringLiteral("/prog/Resource/16/Next16.bmp"));
    EXPECT_EQ(image.pic32, QStringLiteral("$RES32$Next32.bmp"));
}

// "^RUN\\((" has an unbalanced parenthesis and [Empty] has no Mask. Both are named in the errors
// in section order. All four sections are kept, so [Last] still has icon 3.
TEST_F(CatalogueTest, BrokenMasksAreNamedAndSkippedWithoutMovingIcons)
{
    const ActionCatalogue catalogue = load(QStringLiteral("[Good]\r\nMask=^RUN\\(\r\nCap=run\r\n"
                                                          "[Broken]\r\nMask=^RUN\\((\r\nCap=broken\r\n"
                                                          "[Empty]\r\nCap=empty\r\n"
                                                          "[Last]\r\nMask=^CLOSE$\r\nCap=close\r\n"));
    ASSERT_EQ(catalogue.errors().size(), 2);
    EXPECT_TRUE(catalogue.errors().at(0).contains(QStringLiteral("[Broken]")));
    EXPECT_TRUE(catalogue.errors().at(1).contains(QStringLiteral("[Empty]")));
    ASSERT_EQ(catalogue.sections().size(), 4);
    const CatalogueRow run = catalogue.match(QStringLiteral("Run(x)"), folders);
    EXPECT_EQ(run.caption, QStringLiteral("run"));
    EXPECT_EQ(run.icon, 0);
    // Icon 3 is the position of [Last] counting the two skipped sections, which shows that the
    // icons stay aligned with the sections.
    EXPECT_EQ(catalogue.match(QStringLiteral("Close"), folders).icon, 3);
    // An empty mask matches nothing (it would match every line).
    EXPECT_FALSE(catalogue.match(QStringLiteral("anything"), folders).found);
}

TEST_F(CatalogueTest, MatchingAgreesWithTheExpressionItself)
{
    // Lines that do not start or end like an anchored mask are passed over without running
    // it; that must never change an answer.
    const char *const masks[] = {
        "^COPYFILE\\(", "^IF *\\(", "\\.FREE$", "^A+B", "^A?B", "^AB*C", "^X{2}Y", "^\\$[^=]*=", "A|^B",
        "^(?=AB)A", "\\\\\\.END$", "\\\\$", "\\$$", "^\\{$", "^CLOSE$", "[$]", "^\\D+X", "END\\d$",
        "^ЗАКРЫТЬ$", "^[^$=(/][^=(]*\\.NEXTIMAGE$",
    };
    // Each line is checked against each mask. "Image_1.Free\n" matters because "$" in
    // QRegularExpression also matches before a final newline. A shortcut that required the line to
    // end in ".FREE" would therefore miss it. "" and "\n" probe masks that are anchored at both
    // ends.
    const char *const lines[] = {
        "CopyFile(a)", "COPYFILEX", "If (a)", "IF(a)", "ifx(", "Image_1.Free", "Image_1.Free\n", "x.FREEd",
        "AAB", "B", "AB", "ABBC", "AC", "XXY", "XY", "$x=1", "x", "a\\.end", "a.end", "a\\", "$", "a$", "{",
        "close", "закрыть", "12X", "END5", "END", "Image_1.NextImage", "$a.NextImage", "", "\n",
    };
    for (const char *mask : masks) {
        SCOPED_TRACE(mask);
        // Each mask gets a catalogue of its own single section, so found answers for that mask
        // alone.
        const ActionCatalogue catalogue = load(QStringLiteral("[S]\r\nMask=") + QString::fromUtf8(mask) + QStringLiteral("\r\n"));
        ASSERT_TRUE(catalogue.errors().isEmpty()) << s(catalogue.errors());
        // The reference expression is built the way the catalogue is expected to match: mask and
        // line both upper-cased with the project's upperCase, and "." matching newlines too.
        const QRegularExpression expression(upperCase(QString::fromUtf8(mask)), QRegularExpression::DotMatchesEverythingOption);
        for (const char *line : lines) {
            const QString text = QString::fromUtf8(line);
            EXPECT_EQ(catalogue.match(text, folders).found, expression.match(upperCase(text)).hasMatch()) << line;
        }
    }
}

TEST_F(CatalogueTest, MissingFileGivesAnEmptyCatalogue)
{
    const ActionCatalogue catalogue = ActionCatalogue::load(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_TRUE(catalogue.sections().isEmpty());
    // Even with no sections, row() still gives the f_LineCode fallback.
    EXPECT_EQ(catalogue.row(QStringLiteral("Close"), folders).form, QStringLiteral("f_LineCode"));
}

TEST_F(CatalogueTest, IconsFallBackToTheShortNameThenTheDefault)
{
    // The fallbacks shown: form name plus size, then form name alone, then Temples/Def16.bmp. A
    // Pic16 path given in the section is looked up without regard to case. A file that exists but
    // is no picture is still returned as the icon file.
    const QString program = dir.filePath(QStringLiteral("prog")) + u'/';
    const CatalogueFolders here{program, dir.filePath(QStringLiteral("proj")) + u'/'};
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), key = qRgb(255, 0, 255);
    test::writeBmp(program + QStringLiteral("Resource/16/f_Own16.bmp"), 16, red, key);
    test::writeBmp(program + QStringLiteral("Resource/16/f_Short.bmp"), 16, green, key);
    test::writeBmp(program + QStringLiteral("Temples/Def16.bmp"), 16, blue, key);
    // A 32-pixel picture under a 16-pixel name, so the loaded icon must be scaled down to 16×16.
    // That is why its edge pixel is not checked for transparency below.
    test::writeBmp(program + QStringLiteral("Resource/16/Placed16.bmp"), 32, green, key);
    // The file exists but holds text. catalogueIconFile still returns it, while LoadCatalogueIcons
    // falls back to the default picture, which is why expectedColours has blue at index 4.
    test::writeCp1251(program + QStringLiteral("Resource/16/f_Damaged16.bmp"), QStringLiteral("not a picture"));
    const ActionCatalogue catalogue = load(QStringLiteral(
        "[Own]\r\nMask=A\r\nForm=f_Own\r\n"
        "[Short]\r\nMask=B\r\nForm=f_Short\r\n"
        "[Missing]\r\nMask=C\r\nForm=f_Missing\r\n"
        "[Placed]\r\nMask=D\r\nPic16=$RES16$placed16.bmp\r\n"
        "[Damaged]\r\nMask=E\r\nForm=f_Damaged\r\n"));

    const QString expectedFiles[] = {
        program + QStringLiteral("Resource/16/f_Own16.bmp"), program + QStringLiteral("Resource/16/f_Short.bmp"),
        program + QStringLiteral("Temples/Def16.bmp"),
        // Placeholders any case, the file's name matched without regard to case.
        program + QStringLiteral("Resource/16/Placed16.bmp"), program + QStringLiteral("Resource/16/f_Damaged16.bmp")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(catalogueIconFile(catalogue.sections().at(i), 16, here), expectedFiles[i]) << i;

    // One icon per section in section order, each of the size asked for.
    const QList<QImage> icons = LoadCatalogueIcons(catalogue, 16, here);
    ASSERT_EQ(icons.size(), 5);
    const QRgb expectedColours[] = {red, green, blue, green, blue};   // a damaged picture: the default
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(icons[i].size(), QSize(16, 16));
        EXPECT_EQ(icons[i].pixel(8, 4), expectedColours[i]);
        // The bottom-left pixel's colour is transparent (a scaled picture blends its edge).
        if (i != 3) {
            // The bottom-left pixel was written in the key colour, so a zero alpha shows that the
            // key colour was made transparent.
            EXPECT_EQ(qAlpha(icons[i].pixel(0, 15)), 0);
        }
    }

    // Without any picture, not even the default, the icon is transparent and the list stays aligned.
    QDir(program + QStringLiteral("Temples")).removeRecursively();
    // With Temples removed, [Missing] has no picture at any step. Its 32-pixel icon is fully
    // transparent but still holds index 2, and its icon file is empty.
    const QList<QImage> bare = LoadCatalogueIcons(catalogue, 32, here);
    ASSERT_EQ(bare.size(), 5);
    EXPECT_EQ(bare[2].size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(bare[2].pixel(16, 16)), 0);
    EXPECT_TRUE(catalogueIconFile(catalogue.sections().at(2), 32, here).isEmpty());
}

TEST(ShippedCatalogue, EveryActionLineShowsItsDialogAndIcon)
{
    // The shipped data folder, reached from the test data folder. The project folder is left
    // empty.
    const QString program = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/");
    const CatalogueFolders folders{program, QString()};
    const ActionCatalogue catalogue = ActionCatalogue::load(catalogueFilePath(program, QStringLiteral("Russian (RU)")));
    ASSERT_TRUE(catalogue.errors().isEmpty()) << s(catalogue.errors());
    struct Case {
        const char *line;
        const char *form;
    };
    // An empty form means the matched section names no dialog. "{" and "else" must still be found.
    const Case cases[] = {
        {"AnimateWindow(Form1,awBlend,600)", "f_AnimateWindow"}, {"Label_1.Text=Hi", "f_Caption"},
        {"CopyFile(C:\\a.txt,D:\\b.txt,tcStream)", "f_CopyFile"}, {"DeleteFile(x,tcStream)", "f_DeleteFile"},
        {"UnsetVar($a,fvAliasFree)", "f_DelVar"}, {"Dialog(dlgYesNo,$r,x)", "f_Dialog"},
        {"IniErase(a.ini,Main)", "f_EraseIni"}, {"ExtractFile(a,b)", "f_ExtractFile"},
        {"HideForm(Form2,SW_SHOW)", "f_HideForm"}, {"If (!(a=b))", "f_IfThen"}, {"InstallFont(a.ttf)", "f_InstallFont"},
        {"LoadFromFile(a.txt,Memo_1)", "f_LoadFile"}, {"LoadForm(Form2,LD_XY)", "f_LoadForm"},
        {"MciPlay(a.wav)", "f_MciPlay"}, {"Message(Hi,mtInfo)", "f_Message"}, {"MoveFile(a,b,tcStream)", "f_MoveFile"},
        {"NewFile(a)", "f_NewFile"}, {"NewFolder(a)", "f_NewFolder"}, {"NewLink(a,b.lnk)", "f_NewLink"},
        {"Image_1.ImageDir=C:\\p", "f_PicPath"}, {"IniRead(a,b,c,$d)", "f_ReadIni"},
        {"ReadRegKey(HKEY_CURRENT_USER,k,$v,STRING)", "f_ReadReg"}, {"Run(a.exe)", "f_Run"},
        {"RunWith(n.exe,a.txt)", "f_RunWith"}, {"SaveToFile(a.txt,Memo_1)", "f_SaveFile"},
        {"Script(Button_1,evClick)", "f_Script"}, {"Button_1.Caption=x", "f_SetProp"}, {"SetupInf(a.inf)", "f_SetupINF"},
        {"$count=5", "f_SetVar"}, {"ShowForm(Form2,SW_SHOW)", "f_ShowForm"}, {"SetHSpeed(Button_1,5)", "f_Speed"},
        {"DisableTaskMng(True)", "f_TaskMng"}, {"UninstallFont(Arial)", "f_UninstallFont"},
        {"Browser_1.Url=http://x", "f_WebUrl"}, {"IniWrite(a,b,c,d,STRING,FALSE)", "f_WriteIni"},
        {"WriteRegKey(HKEY_USERS,k,v,DWORD)", "f_WriteReg"}, {"Button_1.H=30", "f_XYWH"},
        {"// note", "f_Comment"}, {"Image_1.NextImage", "OBJ"}, {"WinShutdown", ""}, {"{", ""}, {"else", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const CatalogueRow row = catalogue.match(QString::fromUtf8(c.line), folders);
        ASSERT_TRUE(row.found);
        EXPECT_EQ(row.form.toStdString(), c.form);
        EXPECT_FALSE(row.caption.isEmpty());
        // A "$" in the caption is allowed only when the line itself has one, so no placeholder may
        // be left unreplaced in a shipped caption.
        EXPECT_FALSE(row.caption.contains(u'$') && !QString::fromUtf8(c.line).contains(u'$')) << row.caption.toStdString();
    }
    // Every section has its own pictures in both sizes.
    for (const CatalogueSection &section : catalogue.sections())
        for (int size : {16, 32}) {
            // A path under "/Resource/" shows the section has its own picture and is not falling
            // back to the Temples default.
            const QString file = catalogueIconFile(section, size, folders);
            EXPECT_TRUE(file.contains(QStringLiteral("/Resource/"))) << section.name.toStdString() << " " << file.toStdString();
        }
}

TEST(ShippedCatalogue, VideoRowsCatchVideoLinesOnly)
{
    const QString program = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/");
    const ActionCatalogue catalogue = ActionCatalogue::load(catalogueFilePath(program, QStringLiteral("Russian (RU)")));
    struct Case {
        const char *line;
        const char *caption;   // nullptr: "Line: ", the row of a line no section matches
        const char *form;      // nullptr: any row but a video row
    };
    const Case cases[] = {
        {"Video_1.Play", "Видео: воспроизвести", "f_SpeedButton11"},
        {"Video_1.Pause", "Видео: пауза", "f_SpeedButton12"},
        {"Video_1.Stop", "Видео: остановить", "f_SpeedButton13"},
        {"MainForm.Video_2.Stop", "Видео: остановить", "f_SpeedButton13"},
        {"video_1.clear", "Видео: очистить", "f_SpeedButton14"},
        // The browser stops and the text objects clear as they did.
        {"Browser_1.Stop", nullptr, "f_LineCode"},
        {"MainForm.Browser_1.Stop", nullptr, "f_LineCode"},
        {"Edit_1.Clear", nullptr, "f_LineCode"},
        {"List_1.Clear", nullptr, "f_LineCode"},
        {"Memo_1.Clear", nullptr, "f_LineCode"},
        {"Video_1.Caption=Stop", nullptr, nullptr},   // a property, not a method
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Default folders are passed; only captions, forms and details are checked here.
        const CatalogueRow row = catalogue.row(QString::fromUtf8(c.line), {});
        // Without an expected form, the only demand is that the row is not a video row, whatever
        // else it may be.
        if (!c.form) {
            EXPECT_FALSE(row.caption.startsWith(QStringLiteral("Видео"))) << row.caption.toStdString();
            continue;
        }
        EXPECT_EQ(row.form.toStdString(), c.form);
        EXPECT_EQ(row.caption, c.caption ? QString::fromUtf8(c.caption) : QStringLiteral("Line: "));
        if (c.caption) {
            // The detail is the line without its last "."-part: "MainForm.Video_2.Stop" gives
            // "MainForm.Video_2".
            EXPECT_EQ(row.detail, QString::fromUtf8(c.line).section(u'.', 0, -2));
        }
    }
}
