#pragma once
// Td_BugReport, the report to the maker: the user's fields and a description of the machine
// composed into a "mailto:" text that the desktop hands to the mail program. The composing
// needs no window (vrltool mail-report uses it too).
#include "platform/systeminfo.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace vrl {

struct BugReportFields {
    QString name, email, type, rating;
    QString text;   // lines joined by CR LF, as a memo holds them
};

// The validation messages (the dialog keeps them in three hidden labels).
inline constexpr char kReportTextTooShort[] = "Пожайлуста напишите текст сообщения, сей час он слишком короткий!";
inline constexpr char kReportNameMissing[] = "Пожайлуста введите ваше имя!";
inline constexpr char kReportEmailMissing[] = "Пожайлуста введите ваше e-mail адрес!";

enum class BugReportProblem { None, TextTooShort, NameTooShort, EmailTooShort };
// Checked in this order: text of at least 60 characters, name of 4, e-mail of 9.
BugReportProblem ValidateBugReport(const BugReportFields &fields);
QString BugReportProblemText(BugReportProblem problem);

QString BugReportSubject(const QString &type);
// The body, every line ended by CR LF.
QString BugReportBody(const BugReportFields &fields, const SystemDescription &system, const QDateTime &now);
// The characters that would end or cut a mail address's body, escaped: "!", blank, ",", "?",
// ".", ":", ";", CR, LF, "&" and "#"; the rest (the percent sign, Cyrillic letters) as is.
QString EscapeMailText(const QString &text);
QString BugReportMailto(const BugReportFields &fields, const SystemDescription &system, const QDateTime &now);

class Td_BugReport : public QDialog {
    Q_OBJECT
public:
    explicit Td_BugReport(QWidget *parent = nullptr);

    // Send: validation, then the mail text to the desktop; the dialog stays open.
    void BitBtn1Click();
    BugReportFields fields() const;

    // The machine's description, read at each send (tests put a fixed one here).
    std::function<SystemDescription()> readSystem = ReadSystemDescription;

    QLineEdit *Edit1, *Edit2;           // name, e-mail
    QComboBox *ComboBox1, *ComboBox2;   // report type, rating
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn1, *BitBtn2;     // send, cancel
    QLabel *Label6, *Label7, *Label8;   // the hidden validation messages
};

inline QPointer<Td_BugReport> d_BugReport;

} // namespace vrl
