#include "designer/dialogs/errordialog.h"

#include "common/modalhook.h"
#include "designer/designerstate.h"
#include "designer/dialogs/bugreport.h"
#include "designer/guarded.h"
#include "designer/messages.h"
#include "designer/named.h"
#include "designer/designerservices.h"
#include "designer/project/workingfolder.h"

#include <QStyle>
#include <QVBoxLayout>

namespace vrl {

Td_Excaption::Td_Excaption(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("d_Excaption"));
    setWindowTitle(QStringLiteral("Отчет об ошибке..."));
    Label1 = named<QLabel>("Label1", QStringLiteral("Программой была зафиксированна следующая ошибка:"), this);
    Exc_Lab = named<QLabel>("Exc_Lab", this);
    Exc_Lab->setWordWrap(true);
    Exc_Lab->setTextFormat(Qt::PlainText);
    Exc_Lab->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Exc_Lab->setMinimumHeight(48);
    QFont bold = Exc_Lab->font();
    bold.setBold(true);
    Exc_Lab->setFont(bold);
    QPalette red = Exc_Lab->palette();
    red.setColor(QPalette::WindowText, QColor(160, 0, 0));
    Exc_Lab->setPalette(red);
    Label2 = named<QLabel>("Label2",
                           QStringLiteral("Продолжение работы может привести к новым ошибкам. Рекомендуется сохранить "
                                          "проект и перезапустить программу."),
                           this);
    Label2->setWordWrap(true);
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("Завершить работу"), this);
    BitBtn2 = named<QPushButton>("BitBtn2", QStringLiteral("Сохранить  и завершить (рекомендуется)"), this);
    BitBtn3 = named<QPushButton>("BitBtn3", QStringLiteral("Продолжить работу"), this);
    BitBtn4 = named<QPushButton>("BitBtn4", QStringLiteral("Отправить отчет об ошибке"), this);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    BitBtn4->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    // The recommended button is the default and takes the focus first, so that Enter saves;
    // the one that loses the work comes last.
    BitBtn2->setDefault(true);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn4);
    setTabOrder(BitBtn4, BitBtn1);

    auto *column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(Exc_Lab);
    column->addWidget(Label2);
    column->addSpacing(6);
    for (QPushButton *b : {BitBtn2, BitBtn3, BitBtn4, BitBtn1})
        column->addWidget(b);
    setMinimumWidth(420);

    connect(BitBtn1, &QPushButton::clicked, this, &Td_Excaption::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Td_Excaption::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Td_Excaption::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Td_Excaption::BitBtn4Click);
}

void Td_Excaption::ShowError(const QString &message)
{
    Exc_Lab->setText(message);
    // The window takes the height the message's lines need: a wrapped label is not held by
    // the window's minimum size, and would run into the advice below it.
    adjustSize();
    if (isVisible())
        return;
    BitBtn2->setFocus();
    execModal(*this);
}

void Td_Excaption::BitBtn1Click()
{
    // The run ends in order: the next start that holds the working folder empties it.
    RemoveCrashMarker();
    HaltProcess();
}

void Td_Excaption::BitBtn2Click()
{
    // The crash marker stays, so the next start can reopen the working project.
    SaveAsConfirmed = false;
    // A refused or failed save shows its own message; the dialog stays for another choice.
    if (designerServices)
        runGuarded([] { designerServices->RunSaveAs(); });
    if (SaveAsConfirmed)
        HaltProcess();
}

void Td_Excaption::BitBtn3Click()
{
    accept();
}

void Td_Excaption::BitBtn4Click()
{
    if (d_BugReport)
        execModal(*d_BugReport);
}

} // namespace vrl
