/*
 * Builds the installer window for action packages with fixed geometry. It also serves as the
 * PackageInstallUi that InstallActionPackage talks to: password prompts, questions and plain
 * messages go to WindowZipQuestions, the readme, licence and report go to message boxes, progress
 * goes to QProg, and its notices go to the owner's hooks. BitBtn1Click runs the whole installation
 * in one call, keeps its result, and closes the window whether the installation returned or threw.
 */
#include "scripteditors/regactions.h"

#include "common/klveditbtn.h"
#include "common/messages.h"
#include "common/runstate.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace vrl {

namespace {

// Places the button with absolute geometry, and turns off auto-default so Enter does not press it.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setGeometry(geometry);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, QPoint at)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->move(at);
    // Sizes the label to its text, so its width is known when Label2 is placed.
    l->adjustSize();
    return l;
}


QString title()
{
    // Message boxes use the application's display name as their title.
    return QGuiApplication::applicationDisplayName();
}

} // namespace

Td_RegActions::Td_RegActions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_RegActions"));
    setWindowTitle(QStringLiteral("Установка дополнительных действий"));
    // The fixed size keeps the absolute positions below valid.
    setFixedSize(455, 156);

    GroupBox1 = new QGroupBox(QStringLiteral("Установка"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 4, 439, 104);
    Label1 = label(GroupBox1, "Label1", QStringLiteral("Укажите путь к папке с действиями:"), {12, 24});
    KLVEditBtn1 = new TKLVEditBtn(GroupBox1);
    KLVEditBtn1->setObjectName(QStringLiteral("KLVEditBtn1"));
    KLVEditBtn1->putCaption(QStringLiteral("..."));
    KLVEditBtn1->move(12, 44);
    // Sets the width only and keeps the field's own height; Button1 copies that height so the two
    // line up.
    KLVEditBtn1->resize(380, KLVEditBtn1->height());
    Button1 = button(GroupBox1, "Button1", QStringLiteral("..."), QRect(398, 44, 28, KLVEditBtn1->height()));
    Label2 = label(GroupBox1, "Label2", QStringLiteral("ZIP Support"), {0, 0});
    // Right-aligns Label2 to x 426, 6 pixels below the field; a label 60 pixels wide lands at x
    // 366.
    Label2->move(426 - Label2->width(), 44 + KLVEditBtn1->height() + 6);

    BitBtn3 = button(this, "BitBtn3", QStringLiteral("&Конструктор"), QRect(8, 120, 110, 28));
    QProg = new QProgressBar(this);
    QProg->setObjectName(QStringLiteral("QProg"));
    QProg->setGeometry(126, 124, 114, 20);
    // Stays hidden until showProgress.
    QProg->hide();
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Установить"), QRect(248, 120, 97, 28));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("&Отмена"), QRect(350, 120, 97, 28));

    Zip = new TZip(this);
    Zip->setObjectName(QStringLiteral("Zip"));
    Zip->ShowProgressDialog = false;

    connect(KLVEditBtn1, &TKLVEditBtn::buttonClicked, this, &Td_RegActions::KLVEditBtn1ButtonClick);
    connect(Button1, &QPushButton::clicked, this, &Td_RegActions::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Td_RegActions::BitBtn1Click);
    // Cancelling closes the window and leaves m_result unchanged.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &Td_RegActions::BitBtn3Click);
}

void Td_RegActions::KLVEditBtn1ButtonClick()
{
    const QString folder = fileDialog(this, FileDialogKind::Folder, QStringLiteral("FolderDialog"), {}, {});
    // An empty return means the dialog was cancelled, so the field keeps its text.
    if (!folder.isEmpty())
        KLVEditBtn1->putText(folder);
}

void Td_RegActions::Button1Click()
{
    const QString file = fileDialog(this, FileDialogKind::Open, QStringLiteral("OpenDialog"), {},
                                    QStringLiteral("Zip Archive (*.zip);;All files (*)"));
    if (!file.isEmpty())
        KLVEditBtn1->putText(file);
}

void Td_RegActions::BitBtn1Click()
{
    try {
        // The window passes itself as the installer's UI, along with Zip for archives.
        m_result = InstallActionPackage(KLVEditBtn1->getText(), {ProgramDir, LanguageName}, *this, Zip);
        // A non-empty source from the result replaces the field's text.
        if (!m_result.source.isEmpty())
            KLVEditBtn1->putText(m_result.source);
    } catch (const Exception &e) {
        // The installation ends here; nothing of it is left behind.
        hideProgress();
        // Shows the exception's message in a critical box with one OK button.
        messageBox(this, title(), e.message(), QMessageBox::Ok, QMessageBox::Critical);
    }
    // Reached both after success and after a caught failure.
    accept();
}

void Td_RegActions::BitBtn3Click()
{
    // Does nothing while the owner has set no builder.
    if (showActionBuilder)
        showActionBuilder();
}

QString Td_RegActions::askPassword(const QString &prompt)
{
    return WindowZipQuestions().askPassword(prompt);
}

QMessageBox::StandardButton Td_RegActions::ask(const QString &text, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return WindowZipQuestions().ask(text, buttons, defaultButton);
}

void Td_RegActions::showMessage(const QString &text)
{
    WindowZipQuestions().showMessage(text);
}

void Td_RegActions::showReadme(const QString &text)
{
    messageBox(this, title(), WithLineFeeds(text));
}

bool Td_RegActions::acceptLicence(const QString &text)
{
    // The licence counts as accepted only on Ok; Cancel or closing the box gives false.
    return messageBox(this, QStringLiteral("Lisence"), WithLineFeeds(text), QMessageBox::Ok | QMessageBox::Cancel)
           == QMessageBox::Ok;
}

void Td_RegActions::showProgress(int maximum)
{
    // A negative maximum becomes 0; a range of 0 to 0 makes QProgressBar show a busy indicator
    // instead of a percentage.
    QProg->setRange(0, std::max(maximum, 0));
    QProg->setValue(0);
    QProg->show();
}

void Td_RegActions::setProgress(int position)
{
    QProg->setValue(position);
    // repaint() paints at once instead of waiting for the event loop, which stays busy while the
    // installation runs inside BitBtn1Click.
    QProg->repaint();
}

void Td_RegActions::hideProgress()
{
    QProg->hide();
}

void Td_RegActions::showReport(const QString &text)
{
    // Beeps before showing the report.
    QApplication::beep();
    messageBox(this, title(), WithLineFeeds(text));
}

void Td_RegActions::releaseActionDialog(const QString &formName)
{
    // The notice is dropped while no hook is set.
    if (releaseActionDialogHook)
        releaseActionDialogHook(formName);
}

void Td_RegActions::actionsChanged()
{
    // The notice is dropped while no hook is set.
    if (actionsChangedHook)
        actionsChangedHook();
}

} // namespace vrl
