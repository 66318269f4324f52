/*
 * Builds a bug report and hands it to the desktop as a mailto text. ValidateBugReport checks the
 * user's fields, and BugReportBody joins them with a machine description into CR LF lines.
 * EscapeMailText percent-encodes that body, and BugReportMailto puts address, subject and body
 * together. Td_BugReport gathers the fields from its widgets through fields(), and BitBtn1Click
 * validates, then composes, then opens the result. The free functions take the time and the system
 * description as arguments, so the same input gives the same text without a window.
 */
#include "designer/dialogs/bugreport.h"

#include "designer/designerstate.h"
#include "designer/messages.h"
#include "designer/named.h"
#include "designer/productinfo.h"
#include "platform/desktop.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace vrl {

namespace {

// Appended after every body line, the last included.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

BugReportProblem ValidateBugReport(const BugReportFields &fields)
{
    // Sizes count UTF-16 code units of the QString. The first failing check wins, so an empty form
    // reports the short text rather than the missing name: 59 characters of text with an empty
    // name and e-mail gives TextTooShort.
    if (fields.text.size() < 60)
        return BugReportProblem::TextTooShort;
    if (fields.name.size() < 4)
        return BugReportProblem::NameTooShort;
    if (fields.email.size() < 9)
        return BugReportProblem::EmailTooShort;
    return BugReportProblem::None;
}

QString BugReportProblemText(BugReportProblem problem)
{
    switch (problem) {
    case BugReportProblem::TextTooShort:
        return QString::fromUtf8(kReportTextTooShort);
    case BugReportProblem::NameTooShort:
        return QString::fromUtf8(kReportNameMissing);
    case BugReportProblem::EmailTooShort:
        return QString::fromUtf8(kReportEmailMissing);
    // None falls through to the empty string returned below.
    case BugReportProblem::None:
        break;
    }
    return {};
}

QString BugReportSubject(const QString &type)
{
    // The report type is quoted: for type "X" the subject reads Vorlane VRL, the program version,
    // then: report - "X".
    return QStringLiteral("Vorlane VRL ") + ProgramVersion + QStringLiteral(": report - \"") + type + u'"';
}

QString BugReportBody(const BugReportFields &fields, const SystemDescription &system, const QDateTime &now)
{
    // The separator line of 47 asterisks between the body's sections.
    const QString stars(47, u'*');
    // A default QLocale follows the system locale, so the short date format and the decimal point
    // reported below are the user's machine's own.
    const QLocale locale;
    // One entry per body line, and empty strings give blank lines. fields.text goes in as one
    // entry, so its own CR LF breaks stay inside it.
    const QStringList lines = {
        QStringLiteral("Vorlane VRL"),
        QStringLiteral("Report: ") + fields.type,
        QStringLiteral("Hello,"),
        QString(),
        fields.text,
        QString(),
        QString(),
        QStringLiteral("To mail ") + fields.email,
        QStringLiteral(", ") + fields.name,
        QString(),
        QStringLiteral("Reting of program: ") + fields.rating,
        QString(),
        QStringLiteral("Version: ") + ProgramVersion,
        QString(),
        QStringLiteral("Date: ") + locale.toString(now.date(), QLocale::ShortFormat) + u' '
            + now.time().toString(QStringLiteral("H:mm:ss")),
        stars,
        QStringLiteral("OS Info:"),
        QString(),
        QStringLiteral("Windows: ") + system.systemName,
        QStringLiteral("Temp: ") + system.tempFolder,
        QStringLiteral("Delimiter: \"") + locale.decimalPoint() + u'"',
        QString(),
        QStringLiteral("Ver Win: ") + system.versionText,
        QStringLiteral("Win32 CSD: ") + system.buildText,
        QString(),
        QStringLiteral("VLN dir: ") + ProgramDir,
        QStringLiteral("Project dir: ") + ProjectDir,
        QStringLiteral("Modul file: ") + RuntimeModulePath,
        stars,
        QStringLiteral("Computer info:"),
        QString(),
        QStringLiteral("CPU: ") + QString::number(system.cpuMHz) + QStringLiteral(" MHz"),
        QStringLiteral("CPU Level: ") + QString::number(system.processorLevel),
        QStringLiteral("CPU Revision: ") + QString::number(system.processorRevision),
        QString::number(system.processorCount) + QStringLiteral(" - number of processors"),
        QStringLiteral("VGA: ") + system.displayAdapter,
        QStringLiteral("Phys RAM: ") + QString::number(system.totalPhysKB) + QStringLiteral(" kb."),
        QStringLiteral("Phys free RAM: ") + QString::number(system.freePhysKB) + QStringLiteral(" kb."),
        QStringLiteral("Virtual RAM: ") + QString::number(system.totalVirtualKB) + QStringLiteral(" kb."),
        QString(),
        QStringLiteral("Page size: ") + QString::number(system.pageSizeKB) + QStringLiteral(" KB"),
        QStringLiteral("OEMID: ") + system.oemId,
    };
    // Each entry gets CR LF, so {"a", "b"} becomes "a\r\nb\r\n".
    QString body;
    for (const QString &line : lines)
        body += line + kCrLf;
    return body;
}

QString EscapeMailText(const QString &text)
{
    // Each listed character maps to its percent code. The keys are all distinct, so at most one
    // entry matches a character.
    static const std::pair<char16_t, const char *> kEscapes[] = {
        {u'!', "%21"}, {u' ', "%20"}, {u',', "%2C"},  {u'?', "%3F"},  {u'.', "%2E"},  {u':', "%3A"},
        {u';', "%3B"}, {u'\r', "%0D"}, {u'\n', "%0A"}, {u'&', "%26"}, {u'#', "%23"},
    };
    QString out;
    // Twice the input length is a guess that saves reallocations; three-character escapes can
    // still grow past it.
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const char *escape = nullptr;
        // The scan goes on after a match; with distinct keys the result is the same as stopping.
        for (const auto &[ch, code] : kEscapes)
            if (c == QChar(ch))
                escape = code;
        // Unlisted characters are copied as they are, so "a b,c" becomes "a%20b%2Cc".
        if (escape)
            out += QLatin1String(escape);
        else
            out += c;
    }
    return out;
}

QString BugReportMailto(const BugReportFields &fields, const SystemDescription &system, const QDateTime &now)
{
    // The body is escaped so that its own "&", "?" and line breaks do not end or cut the Body
    // parameter that follows "&Body=".
    return QStringLiteral("mailto:") + QLatin1String(SupportMailAddress) + QStringLiteral("?Subject=")
           + BugReportSubject(fields.type) + QStringLiteral("&Body=") + EscapeMailText(BugReportBody(fields, system, now));
}

Td_BugReport::Td_BugReport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_BugReport"));
    setWindowTitle(QStringLiteral("Отправка отчета:"));
    Edit1 = named<QLineEdit>("Edit1", this);
    Edit2 = named<QLineEdit>("Edit2", this);
    ComboBox1 = named<QComboBox>("ComboBox1", this);
    // ComboBox1 is not editable, so the report type is one of its entries. ComboBox2 is made
    // editable above, so the rating may be any typed text.
    ComboBox1->addItems({QStringLiteral("Ошибка"), QStringLiteral("Пожелание"), QStringLiteral("Предложение")});
    ComboBox2 = named<QComboBox>("ComboBox2", this);
    ComboBox2->setEditable(true);
    ComboBox2->addItems({QStringLiteral("Отлично"), QStringLiteral("Хорошо"), QStringLiteral("Нормально"),
                         QStringLiteral("Плохо"), QStringLiteral("Ужасно")});
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    Memo1 = named<QPlainTextEdit>("Memo1", this);
    Memo1->setMinimumSize(380, 160);
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("Отправить"), this);
    BitBtn2 = named<QPushButton>("BitBtn2", QStringLiteral("Отмена"), this);
    Label6 = named<QLabel>("Label6", QString::fromUtf8(kReportTextTooShort), this);
    Label7 = named<QLabel>("Label7", QString::fromUtf8(kReportNameMissing), this);
    Label8 = named<QLabel>("Label8", QString::fromUtf8(kReportEmailMissing), this);
    // The three message labels are hidden and never added to a layout; they only carry texts that
    // BitBtn1Click reads.
    for (QLabel *hidden : {Label6, Label7, Label8})
        hidden->hide();

    auto *form = new QFormLayout;
    form->addRow(named<QLabel>("Label1", QStringLiteral("Ваше имя:"), this), Edit1);
    form->addRow(named<QLabel>("Label2", QStringLiteral("e-mail адрес:"), this), Edit2);
    form->addRow(named<QLabel>("Label3", QStringLiteral("Тип отчета:"), this), ComboBox1);
    form->addRow(named<QLabel>("Label4", QStringLiteral("Оценка программы:"), this), ComboBox2);
    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(named<QLabel>("Label5", QStringLiteral("Текст отчета:"), this));
    column->addWidget(Memo1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    column->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &Td_BugReport::BitBtn1Click);
    // Cancel ends the dialog with result code 2, which is neither QDialog::Accepted (1) nor
    // Rejected (0).
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(2); });
}

BugReportFields Td_BugReport::fields() const
{
    BugReportFields f;
    f.name = Edit1->text();
    f.email = Edit2->text();
    f.type = ComboBox1->currentText();
    f.rating = ComboBox2->currentText();
    // The editor separates lines with LF, and each LF becomes CR LF, one character longer. That
    // counts toward the 60-character minimum: 55 characters holding 5 line breaks pass as 60.
    f.text = Memo1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    return f;
}

void Td_BugReport::BitBtn1Click()
{
    // The fields are read once, so validation and the mail text see the same values. readSystem
    // runs only after validation passes, once per send.
    const BugReportFields f = fields();
    const BugReportProblem problem = ValidateBugReport(f);
    // Any problem other than the first two is EmailTooShort, so Label8 ends the chain below.
    if (problem != BugReportProblem::None) {
        // The hidden labels hold the messages in the interface's language.
        QLabel *message = problem == BugReportProblem::TextTooShort ? Label6
                          : problem == BugReportProblem::NameTooShort ? Label7
                                                                      : Label8;
        // The warning uses the dialog's own window title.
        messageBox(this, windowTitle(), message->text(), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // A missing mail program is not reported.
    openWithDesktop(BugReportMailto(f, readSystem(), QDateTime::currentDateTime()));
}

} // namespace vrl
