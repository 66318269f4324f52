// vrltool split-script, catalogue-match, complist and highlight: Windows-1251 in, UTF-8 lines
// out, and their errors.
#include "platform/files.h"
#include "vrltool_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture giving each test its own temporary folder; SetUp stops the test if the folder could not
// be made.
class ScriptEditorsTool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A file of Windows-1251 bytes; returns its path.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        // mkpath lets names with subfolders be written, and the bytes go to disk unchanged, so the
        // tool reads exactly the Windows-1251 encoding given.
        QDir().mkpath(QFileInfo(path).absolutePath());
        vrl::writeFileAtomically(path, bytes);
        return path;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ScriptEditorsTool, SplitScriptPrintsTheCommandLines)
{
    // x=1;y=2, a quoted ";" in Cyrillic text, a comment and a blank line.
    const QString script = file(QStringLiteral("s.vrl"),
                                "x=1; y=2\r\nMessage(\"\xE0;\xE1\")\r\n\r\n// a; b\r\n  Close ;\r\n");
    const VrltoolResult r = runVrltool({QStringLiteral("split-script"), script});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The expected lines show the split rules: ";" ends a command outside quotes but not inside
    // them, surrounding spaces and a trailing ";" are trimmed, the blank line is dropped and the
    // comment line is kept whole.
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("x=1\ny=2\nMessage(\"а;б\")\n// a; b\nClose\n"));

    // No file argument is a usage error with exit 2; a file that is not there gives exit 1 with
    // its name on standard error.
    EXPECT_EQ(runVrltool({QStringLiteral("split-script")}).exitCode, 2);
    const VrltoolResult missing = runVrltool({QStringLiteral("split-script"), dir.filePath(QStringLiteral("none"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("none"));
}

TEST_F(ScriptEditorsTool, CatalogueMatchPrintsRowsAsTheEventEditorShowsThem)
{
    // Three sections: one that matches with placeholders, one whose Mask "^(" is not a valid
    // regular expression, and one that matches an object's call.
    const QString catalogue = file(QStringLiteral("Actions.ini"),
                                   "[Copy]\r\nMask=^COPYFILE\\(\r\nForm=f_CopyFile\r\nCap=\xCA\xEE\xEF\xE8\xFF $pr1$\r\n"
                                   "Sub=$pr2$\r\nPic16=$res16$Copy16.bmp\r\nPic32=$project$Copy32.bmp\r\n"
                                   "[Bad]\r\nMask=^(\r\n"
                                   "[Obj]\r\nMask=\\.NEXTIMAGE$\r\nForm=OBJ\r\nIndex=7\r\nCap=$obj$\r\n");
    const QString program = dir.filePath(QStringLiteral("prog"));
    const QString project = dir.filePath(QStringLiteral("proj"));
    // Every argument after the catalogue is a line to match; the empty one prints no row, so four
    // lines give three rows and the empty piece after the last newline.
    const VrltoolResult r = runVrltool({QStringLiteral("catalogue-match"), QStringLiteral("--program-dir"), program,
                                        QStringLiteral("--project-dir"), project, catalogue,
                                        QStringLiteral("copyfile(a.txt,b.txt);"), QStringLiteral("Image_1.NextImage"),
                                        QString(), QStringLiteral("Frob(x)")});
    EXPECT_EQ(r.exitCode, 0);
    const QStringList rows = QString::fromUtf8(r.out).split(u'\n');
    ASSERT_EQ(rows.size(), 4) << r.out.toStdString();
    // Fields are tab separated: caption, sub-caption, index, form, 32 picture, 16 picture; $pr1$
    // and $pr2$ take the call's parameters a.txt and b.txt, $project$ becomes the project folder,
    // $res16$ the program folder's Resource/16, and a section without Index gives 0.
    EXPECT_EQ(rows[0], QStringLiteral("Копия a.txt\tb.txt\t0\tf_CopyFile\t%1/Copy32.bmp\t%2/Resource/16/Copy16.bmp").arg(project, program));
    // $obj$ becomes the text before the matched ".NEXTIMAGE", here Image_1, with the section's
    // Index 7 and empty picture fields.
    EXPECT_EQ(rows[1], QStringLiteral("Image_1\t\t7\tOBJ\t\t"));
    // A line no section matches gets a fallback row with index -1 and form f_LineCode, its text as
    // the sub-caption.
    EXPECT_EQ(rows[2], QStringLiteral("Line: \tFrob(x)\t-1\tf_LineCode\t\t"));
    EXPECT_TRUE(rows[3].isEmpty());
    // The broken section is named once and skipped.
    EXPECT_EQ(r.err.count("[Bad]"), 1) << r.err.toStdString();

    // A catalogue without lines or an unknown option is a usage error; an unreadable catalogue is
    // exit 1 and prints no row.
    EXPECT_EQ(runVrltool({QStringLiteral("catalogue-match"), catalogue}).exitCode, 2);
    EXPECT_EQ(runVrltool({QStringLiteral("catalogue-match"), QStringLiteral("--nonsense"), catalogue, QStringLiteral("x")}).exitCode, 2);
    const VrltoolResult missing = runVrltool({QStringLiteral("catalogue-match"), dir.filePath(QStringLiteral("no.ini")), QStringLiteral("x")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST_F(ScriptEditorsTool, CompListPrintsInsertAndDisplay)
{
    // Entries come as pairs of lines, the text to insert then its display; the [B] and [$GR] tags
    // of the display come out as \style and \color markers.
    const QString list = file(QStringLiteral("CompList.lst"), "Message(\r\n[B]Message[/B] [$GR]\xF2\xE5\xEA\xF1\xF2\r\nClose\r\nclose\r\n");
    const VrltoolResult r = runVrltool({QStringLiteral("complist"), list});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(r.out),
              QStringLiteral("Message(\t\\style{+B}Message\\style{-B} \\color{clGray}текст\nClose\tclose\n"));
    EXPECT_EQ(runVrltool({QStringLiteral("complist"), dir.filePath(QStringLiteral("none.lst"))}).exitCode, 1);
    EXPECT_EQ(runVrltool({QStringLiteral("complist")}).exitCode, 2);
}

TEST_F(ScriptEditorsTool, HighlightPrintsTheStretches)
{
    const QString script = file(QStringLiteral("h.vrl"), "if x /* a\r\nb */ \"\xF2\" // c\r\nIF(x) $y\r\n");
    const VrltoolResult r = runVrltool({QStringLiteral("highlight"), script});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("1:1:2:keyword\n1:6:4:comment\n2:1:4:comment\n2:6:3:string\n"
                                                       "2:10:4:comment\n3:7:1:symbol\n"));
    EXPECT_EQ(runVrltool({QStringLiteral("highlight")}).exitCode, 2);
}
