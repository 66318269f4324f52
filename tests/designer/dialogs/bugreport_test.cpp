// The report to the maker: validation, the mail text and the dialog that sends it.
#include "designer/designerstate.h"
#include "designer/dialogs/bugreport.h"
#include "designer/messages.h"
#include "designer/productinfo.h"
#include "designer_fixture.h"
#include "platform/desktop.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// Fields that pass validation; each case changes one of them. The text is exactly 60 characters,
// the shortest length the first case accepts.
BugReportFields validFields()
{
    return {QStringLiteral("Иван"), QStringLiteral("ivan@mail.ru"), QStringLiteral("Ошибка"), QStringLiteral("Хорошо"),
            QString(60, u'x')};
}

// A fixed system description, so the report body is the same on every machine.
SystemDescription fixedSystem()
{
    SystemDescription s;
    s.systemName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    s.tempFolder = QStringLiteral("/tmp");
    s.versionText = QStringLiteral("6.1");
    s.buildText = QStringLiteral("#1 SMP");
    s.cpuMHz = 2400;
    s.processorLevel = 6;
    s.processorRevision = 40457;
    s.processorCount = 8;
    s.displayAdapter = QStringLiteral("i915 (8086:3E92)");
    s.totalPhysKB = 16000000;
    s.freePhysKB = 8000000;
    s.totalVirtualKB = 18000000;
    s.pageSizeKB = 4;
    s.oemId = QStringLiteral("x86_64");
    return s;
}

TEST(BugReport, ValidationInItsOrder)
{
    struct Case {
        const char *name;
        std::function<void(BugReportFields &)> change;
        BugReportProblem problem;
    };
    // The cases show the order of checks: text first, then name, then e-mail, so with two fields
    // short only the earlier is reported. A CR LF counts two characters: 57 + 2 + 1 = 60 passes. A
    // name needs more than three characters, an e-mail at least nine.
    const Case cases[] = {
        {"60 characters are enough", [](BugReportFields &) {}, BugReportProblem::None},
        {"59 are not", [](BugReportFields &f) { f.text.chop(1); }, BugReportProblem::TextTooShort},
        {"a line break counts as CR and LF", [](BugReportFields &f) { f.text = QString(57, u'x') + "\r\nx"; },
         BugReportProblem::None},
        {"the text comes first", [](BugReportFields &f) { f.text.clear(); f.name.clear(); }, BugReportProblem::TextTooShort},
        {"a name of three", [](BugReportFields &f) { f.name = QStringLiteral("Ивн"); }, BugReportProblem::NameTooShort},
        {"the name before the e-mail", [](BugReportFields &f) { f.name.clear(); f.email.clear(); },
         BugReportProblem::NameTooShort},
        {"an e-mail of eight", [](BugReportFields &f) { f.email = QStringLiteral("a@b.c.de"); }, BugReportProblem::EmailTooShort},
        {"an e-mail of nine", [](BugReportFields &f) { f.email = QStringLiteral("a@bc.d.ef"); }, BugReportProblem::None},
    };
    for (const Case &c : cases) {
        // Names the case in any failure from the loop body.
        SCOPED_TRACE(c.name);
        BugReportFields f = validFields();
        c.change(f);
        EXPECT_EQ(ValidateBugReport(f), c.problem);
    }
    // Each problem has its own message; the expected texts are copied from the program's messages
    // as they are spelled there.
    EXPECT_EQ(BugReportProblemText(BugReportProblem::TextTooShort),
              QStringLiteral("Пожайлуста напишите текст сообщения, сей час он слишком короткий!"));
    EXPECT_EQ(BugReportProblemText(BugReportProblem::NameTooShort), QStringLiteral("Пожайлуста введите ваше имя!"));
    EXPECT_EQ(BugReportProblemText(BugReportProblem::EmailTooShort), QStringLiteral("Пожайлуста введите ваше e-mail адрес!"));
}

TEST(BugReport, EscapeMailText)
{
    // Each pair is an input and its escaped form: spaces, punctuation, CR, LF, & and # become %XX,
    // while a percent sign stays as it is (so "%21" is not read as an escape) and Cyrillic letters
    // and the dash pass through unchanged.
    const std::pair<QString, QString> cases[] = {
        {"100% fine. Really", "100%%20fine%2E%20Really"},
        {"Hi, you! Why? a:b;c", "Hi%2C%20you%21%20Why%3F%20a%3Ab%3Bc"},
        {"line\r\nnext", "line%0D%0Anext"},
        {"A & B #2", "A%20%26%20B%20%232"},
        {"Ошибка — ёж", "Ошибка%20—%20ёж"},
        {"%21 stays", "%21%20stays"},
    };
    for (const auto &[text, escaped] : cases)
        EXPECT_EQ(EscapeMailText(text), escaped) << text.toStdString();
}

TEST(BugReport, BodyAndMailText)
{
    // The body reads these globals, so they are set to known paths and a known version first.
    ProgramVersion = QStringLiteral("4.0.0.0");
    ProgramDir = QStringLiteral("/opt/vrl/");
    ProjectDir = QStringLiteral("/opt/vrl/Project/");
    RuntimeModulePath = QStringLiteral("/opt/vrl/Run.dll");
    BugReportFields f = validFields();
    f.text = QStringLiteral("Первая строка отчета, в которой достаточно слов\r\nи вторая строка.");
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The body joins its lines with CR LF, so splitting on that gives one entry a line; the final
    // empty entry shows the body ends with a line break.
    const QStringList lines = BugReportBody(f, fixedSystem(), when).split(QStringLiteral("\r\n"));
    const QString stars(47, u'*');
    // The date follows the machine's locale in short form, so the expectation is built the same
    // way; only the time is fixed.
    const QString date = QLocale().toString(when.date(), QLocale::ShortFormat) + QStringLiteral(" 14:07:09");
    const QStringList expected = {
        "Vorlane VRL", "Report: Ошибка", "Hello,", "",
        "Первая строка отчета, в которой достаточно слов", "и вторая строка.", "", "",
        "To mail ivan@mail.ru", ", Иван", "", "Reting of program: Хорошо", "", "Version: 4.0.0.0", "",
        "Date: " + date, stars, "OS Info:", "",
        "Windows: Debian GNU/Linux 12 (bookworm)", "Temp: /tmp",
        QStringLiteral("Delimiter: \"") + QLocale().decimalPoint() + u'"', "",
        "Ver Win: 6.1", "Win32 CSD: #1 SMP", "", "VLN dir: /opt/vrl/", "Project dir: /opt/vrl/Project/",
        "Modul file: /opt/vrl/Run.dll", stars, "Computer info:", "", "CPU: 2400 MHz", "CPU Level: 6",
        "CPU Revision: 40457", "8 - number of processors", "VGA: i915 (8086:3E92)", "Phys RAM: 16000000 kb.",
        "Phys free RAM: 8000000 kb.", "Virtual RAM: 18000000 kb.", "", "Page size: 4 KB", "OEMID: x86_64", "",
    };
    EXPECT_EQ(lines, expected);

    // The subject keeps the version and the kind unescaped in quotes; the body is escaped, so CR
    // LF becomes %0D%0A, no raw newline is left and the single & is the one that separates subject
    // from body.
    const QString mail = BugReportMailto(f, fixedSystem(), when);
    EXPECT_TRUE(mail.startsWith(QStringLiteral("mailto:") + QLatin1String(SupportMailAddress)
                                + QStringLiteral("?Subject=Vorlane VRL 4.0.0.0: report - \"Ошибка\"&Body=Vorlane%20VRL%0D%0A")))
        << mail.toStdString();
    EXPECT_FALSE(mail.contains(u'\n'));
    EXPECT_EQ(mail.count(QStringLiteral("&")), 1) << "only the one before the body";
}

TEST(BugReport, DialogValidatesSendsAndStaysOpen)
{
    QStringList shown, opened;
    // Both hooks record instead of showing a box or opening a mail program; the box answers Ok.
    messageBoxHook = [&shown](const QString &, const QString &text, QMessageBox::StandardButtons) {
        shown << text;
        return QMessageBox::Ok;
    };
    desktopOpenHook = [&opened](const QString &target) {
        opened << target;
        return true;
    };
    Td_BugReport dialog;
    // Replaces the reading of the real machine, so the mail body is fixed.
    dialog.readSystem = fixedSystem;
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("Ошибка"));
    EXPECT_EQ(dialog.ComboBox2->currentText(), QStringLiteral("Отлично"));
    EXPECT_TRUE(dialog.ComboBox2->isEditable());
    EXPECT_FALSE(dialog.ComboBox1->isEditable());
    test::showWindow(&dialog);
    QTest::keyClicks(dialog.Edit1, QStringLiteral("Ivan"));
    QTest::keyClicks(dialog.Edit2, QStringLiteral("ivan@mail.ru"));
    // 58 characters with a valid name and e-mail: only the text is short, so the first click shows
    // just that message and opens nothing.
    QTest::keyClicks(dialog.Memo1, QString(58, u'x'));
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Пожайлуста напишите текст сообщения, сей час он слишком короткий!")});
    EXPECT_TRUE(opened.isEmpty());

    // Enter adds a line break, which counts as two characters: 60.
    QTest::keyClick(dialog.Memo1, Qt::Key_Return);
    // Index 2 of the kind list is the one the subject then shows in quotes.
    dialog.ComboBox1->setCurrentIndex(2);
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].contains(QStringLiteral("report - \"Предложение\"")));
    // The Enter typed into the memo ends the text with CR LF, escaped; the body then adds its own
    // blank line after the text, hence two escaped line breaks.
    EXPECT_TRUE(opened[0].contains(QString(58, u'x') + QStringLiteral("%0D%0A%0D%0A")));
    // Sending leaves the dialog open; only BitBtn2 closes it, with result 2.
    EXPECT_TRUE(dialog.isVisible());
    test::saveScreenshot(&dialog, QStringLiteral("dialogs/bugreport.png"));

    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 2);
    // The hooks are global; resetting them keeps later tests from recording into this test's
    // lists.
    messageBoxHook = nullptr;
    desktopOpenHook = nullptr;
}

} // namespace
