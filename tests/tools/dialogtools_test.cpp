// vrltool swf-join, mail-escape, mail-report and ui-texts.
#include "vrltool_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray cp1251(const QString &text)
{
    return QStringEncoder("windows-1251").encode(text);
}

// The joined file is the player followed by the movie and an 8-byte trailer, so 50000 + 1000 + 8 =
// 51008 bytes. In the trailer the last four bytes, e8 03 00 00, are the movie's length 1000 in
// little-endian order, and the four bytes before them are a fixed marker.
TEST(VrltoolSwfJoin, JoinsAndRefusesToOverwriteAnInput)
{
    QTemporaryDir tmp;
    const QString swf = tmp.filePath("movie.swf"), player = tmp.filePath("player.exe"), out = tmp.filePath("out.exe");
    put(swf, QByteArray(1000, 's'));
    put(player, QByteArray(50000, 'p'));
    VrltoolResult r = runVrltool({"swf-join", swf, player, out});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.isEmpty());
    const QByteArray joined = bytesOf(out);
    EXPECT_EQ(joined.size(), 51008);
    EXPECT_EQ(joined.right(8).toHex(' '), QByteArray("56 34 12 fa e8 03 00 00"));

    // Naming an input as the output is refused with exit code 1, and the player is left byte for
    // byte as it was.
    r = runVrltool({"swf-join", swf, player, player});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QByteArray("Convertation error!\n"));
    EXPECT_EQ(bytesOf(player), QByteArray(50000, 'p'));

    // A missing output argument is a usage error, exit code 2, not a failed conversion.
    EXPECT_EQ(runVrltool({"swf-join", swf, player}).exitCode, 2);
}

TEST(VrltoolMail, EscapeOfStandardInput)
{
    // Spaces and the punctuation . & # , ? ! and the line feed become %XX codes. The '%' itself
    // and the Cyrillic letters pass through unchanged, and one line feed ends the output.
    const VrltoolResult r = runVrltool({"mail-escape"}, "100% sure. A & B #1, ok?\nОшибка!\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(r.out),
              QStringLiteral("100%%20sure%2E%20A%20%26%20B%20%231%2C%20ok%3F%0AОшибка%21%0A\n"));
}

TEST(VrltoolMail, ReportIsValidatedThenGivenAsOneMailLine)
{
    QTemporaryDir tmp;
    const QString textFile = tmp.filePath("report.txt");
    // n + 9 characters in the memo: the inner line break counts as CR LF, the final one is no part.
    const auto text = [](int n) { return QString(n, u'x') + QStringLiteral(" & #3.\n1\n"); };
    struct Case {
        const char *name;
        QString text, user, email;
        int exitCode;
        QString err;
    };
    const Case cases[] = {
        {"59 characters", text(50), "Ivan", "ivan@mail.ru", 1,
         QStringLiteral("Пожайлуста напишите текст сообщения, сей час он слишком короткий!\n")},
        {"a short name", text(51), "Iva", "ivan@mail.ru", 1, QStringLiteral("Пожайлуста введите ваше имя!\n")},
        {"a short e-mail", text(51), "Ivan", "a@b.c.de", 1, QStringLiteral("Пожайлуста введите ваше e-mail адрес!\n")},
        {"60 characters", text(51), "Ivan", "ivan@mail.ru", 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        put(textFile, c.text.toUtf8());
        const VrltoolResult r = runVrltool({"mail-report", "--name", c.user, "--email", c.email, "--type", "Ошибка",
                                            "--rating", "Хорошо", "--text-file", textFile});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(QString::fromUtf8(r.err), c.err);
        if (c.exitCode != 0)
            continue;
        const QString mail = QString::fromUtf8(r.out);
        // The whole mailto link is a single line: every line break inside the body is escaped, so
        // only the final line feed stays.
        EXPECT_EQ(mail.count(u'\n'), 1);
        EXPECT_TRUE(mail.startsWith(QStringLiteral("mailto:")));
        // The subject is written as it is, with spaces and quotes. The body is escaped, and its
        // line breaks become %0D%0A (CR LF).
        EXPECT_TRUE(mail.contains(QStringLiteral("?Subject=Vorlane VRL 4.0.0.0: report - \"Ошибка\"&Body=Vorlane%20VRL%0D%0A"
                                                 "Report%3A%20Ошибка%0D%0AHello%2C%0D%0A%0D%0A")))
            << mail.toStdString();
        // The report text appears with its own line feeds as %0D%0A. In the address only the '.'
        // is escaped, not the '@'.
        EXPECT_TRUE(mail.contains(QStringLiteral("%0D%0A%0D%0A") + QString(51, u'x')
                                  + QStringLiteral("%20%26%20%233%2E%0D%0A1%0D%0A%0D%0A%0D%0A"
                                                                      "To%20mail%20ivan@mail%2Eru%0D%0A%2C%20Ivan%0D%0A")))
            << mail.toStdString();
        EXPECT_TRUE(mail.contains(QStringLiteral("Reting%20of%20program%3A%20Хорошо")));
        EXPECT_TRUE(mail.contains(QStringLiteral("%20-%20number%20of%20processors")));
    }
    // Missing options are a usage error (2). A text file that cannot be read is a run failure (1).
    EXPECT_EQ(runVrltool({"mail-report", "--name", "Ivan"}).exitCode, 2);
    EXPECT_EQ(runVrltool({"mail-report", "--name", "Ivan", "--email", "ivan@mail.ru", "--type", "t", "--rating", "r",
                          "--text-file", tmp.filePath("missing.txt")})
                  .exitCode,
              1);
}

class VrltoolUiTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ui-texts needs the runtime module in the program folder; the last test removes it to
        // check the refusal.
        ASSERT_EQ(runVrltool({"make-runtime", tmp.filePath("run.dll")}).exitCode, 0);
        // Kept so the first test can check that config.ini is byte for byte unchanged after the
        // runs.
        config = "[main]\r\nlng=English (EN)\r\ntemples=1\r\ntips=1\r\n";
        put(tmp.filePath("config.ini"), config);
        const QString en = tmp.filePath("Language/English (EN)/");
        // The file is stored in Windows-1251, so the Cyrillic hint checks that language files are
        // decoded from that code page.
        put(en + "d_BugReport.lng",
            cp1251(QStringLiteral("[form]\r\nc=\"Send a report\"\r\n[Label1]\r\nc=\"Your name:\"\r\nh=\"Как вас зовут\"\r\n"
                                  "[ComboBox1]\r\ni1=\"Bug\"\r\ni2=\"Wish\"\r\n[BitBtn1]\r\nc=\"Send\"\r\n")));
        // About.lng gives its own caption and Label3 text, yet the about box must keep its
        // built-in texts.
        put(en + "About.lng", "[form]\r\nc=\"About\"\r\n[Label3]\r\nc=\"Mail:\"\r\n");
    }

    QTemporaryDir tmp;
    QByteArray config;
};

TEST_F(VrltoolUiTexts, PrintsAWindowWithTheFoldersLanguage)
{
    VrltoolResult r = runVrltool({"ui-texts", tmp.path(), "d_BugReport"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // Each output line is "component<TAB>property<TAB>text", and the window's own caption comes
    // first.
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("d_BugReport\tCaption\tSend a report"));
    // ComboBox2 and Label2 are not named in the language file, so they keep their built-in Russian
    // texts, while the named components take the file's texts.
    for (const QString &line : {QStringLiteral("Label1\tCaption\tYour name:"), QStringLiteral("Label1\tHint\tКак вас зовут"),
                                QStringLiteral("ComboBox1\tItems[0]\tBug"), QStringLiteral("ComboBox1\tItems[1]\tWish"),
                                QStringLiteral("ComboBox1\tText\tBug"), QStringLiteral("BitBtn1\tCaption\tSend"),
                                QStringLiteral("ComboBox2\tItems[4]\tУжасно"), QStringLiteral("Label2\tCaption\te-mail адрес:")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    // The file's two items replace the combo box's list rather than merging with it, so no
    // built-in third item remains.
    EXPECT_FALSE(lines.contains(QStringLiteral("ComboBox1\tItems[2]\tПредложение")));
    // Component order: the fields come before their labels, as the window makes them.
    EXPECT_LT(lines.indexOf(QStringLiteral("ComboBox1\tItems[0]\tBug")), lines.indexOf(QStringLiteral("Label1\tCaption\tYour name:")));

    // Tag 1989: the about box keeps its texts.
    r = runVrltool({"ui-texts", tmp.path(), "about"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("About\tCaption\tО программе\n").toUtf8()));
    EXPECT_TRUE(r.out.contains("Label3\tCaption\tFeedBack:\n"));

    // The main window's caption is the program's, whatever a language file says.
    r = runVrltool({"ui-texts", tmp.path(), "Form1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // Only the prefix is checked; what follows the program name is not pinned.
    EXPECT_TRUE(r.out.startsWith("Form1\tCaption\tVorlane VRL "));

    // The program folder is only read (the scratch folder's links are removed, not followed).
    EXPECT_EQ(bytesOf(tmp.filePath("config.ini")), config);
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath("Language/English (EN)/d_BugReport.lng")));
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath("run.dll")));
    // These are files that a full program start would write into its folder; ui-texts must create
    // none of them.
    for (const char *written : {"Close.sys", "Temples", "Project", "Last.lst"})
        EXPECT_FALSE(QFileInfo::exists(tmp.filePath(written))) << written;
}

TEST_F(VrltoolUiTexts, DialogsOfActionDefinitionsAreTranslatedLikeEveryWindow)
{
    // A dialogs-only definition and an installed one, each with its language file.
    const QString en = tmp.filePath("Language/English (EN)/");
    // One definition is placed under Actions and one under AdvActions. Each names its form in
    // [REGISTRATION] Form=, and each has a language file named after that form at the language
    // folder's root.
    for (const auto &[folder, form] : {std::pair{"Actions", "f_Comment"}, std::pair{"AdvActions", "f_Note"}}) {
        put(en + folder + "/" + form + ".vrl4",
            cp1251(QStringLiteral("[MAIN]\r\nCap=Комментарий\r\nHint=Комментарий\r\n[REGISTRATION]\r\nForm=%1\r\n"
                                  "[FORM]\r\nCompCount=2\r\n[COMP1]\r\nName=Label1\r\nType=TLabel\r\n"
                                  "Text=Текст комментария:\r\n[COMP2]\r\nName=comment\r\nType=TEdit\r\n")
                       .arg(QLatin1String(form))));
        // GroupBox1 and b_Cancel are not among the definition's two components, yet the expected
        // output lists them with the language file's texts.
        put(en + form + ".lng", "[form]\r\nc=\"Comment\"\r\n[GroupBox1]\r\nc=\"A comment\"\r\n"
                                "[Label1]\r\nc=\"Comment text:\"\r\n[b_Cancel]\r\nc=\"Cancel\"\r\n");
    }
    for (const char *form : {"f_Comment", "f_Note"}) {
        SCOPED_TRACE(form);
        const VrltoolResult r = runVrltool({"ui-texts", tmp.path(), form});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], QLatin1String(form) + QStringLiteral("\tCaption\tComment"));
        for (const QString &line : {QStringLiteral("GroupBox1\tCaption\tA comment"), QStringLiteral("Label1\tCaption\tComment text:"),
                                    QStringLiteral("b_Cancel\tCaption\tCancel")})
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << r.out.constData();
    }
}

TEST_F(VrltoolUiTexts, UnknownWindowsAndFoldersWithoutTheModuleAreRefused)
{
    // An unknown window is a run failure (1) with a message that names it, not a usage error.
    VrltoolResult r = runVrltool({"ui-texts", tmp.path(), "NoSuchWindow"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("no window named NoSuchWindow"));
    // Without the module even the main window is refused, and the error names the missing file.
    QFile::remove(tmp.filePath("run.dll"));
    r = runVrltool({"ui-texts", tmp.path(), "Form1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("run.dll\" not found!")) << r.err.constData();
    // Leaving out the window name is a usage error, exit code 2.
    EXPECT_EQ(runVrltool({"ui-texts", tmp.path()}).exitCode, 2);
}

} // namespace
