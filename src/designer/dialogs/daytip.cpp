/*
 * Shows one tip of the day from a list read when the dialog is built. FormCreate loads the tip
 * lines once. On every show, showEvent calls FormActivate, which sets the start-up check box from
 * designerServices and advances TipIndex. The first show picks a random tip; each later show or
 * click on BitBtn2 takes the next one, and showTip wraps past the end to the first.
 */
#include "designer/dialogs/daytip.h"

#include "designer/designerstate.h"
#include "designer/dialogs/translation.h"
#include "designer/named.h"
#include "designer/designerservices.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "text/charsets.h"
#include "text/strings.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QRandomGenerator>
#include <QStyle>

namespace vrl {

Td_DayTip::Td_DayTip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_DayTip"));
    setWindowTitle(QStringLiteral("Совет дня"));
    Image1 = named<QLabel>("Image1", this);
    const QIcon bulb = QIcon::fromTheme(QStringLiteral("dialog-information"), style()->standardIcon(QStyle::SP_MessageBoxInformation));
    Image1->setPixmap(bulb.pixmap(48, 48));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    Label1 = named<QLabel>("Label1", QStringLiteral("Знаете ли вы, что..."), this);
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label1->setFont(heading);
    Label2 = named<QLabel>("Label2", this);
    Label2->setWordWrap(true);
    // Plain text, so tip lines are never interpreted as markup.
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setMinimumSize(320, 110);
    Label2->setFrameShape(QFrame::StyledPanel);
    // The panel's colour below is painted only because background filling is switched on here.
    Label2->setAutoFillBackground(true);
    QPalette paper = Label2->palette();
    paper.setColor(QPalette::Window, QColor(255, 255, 231));
    Label2->setPalette(paper);
    Label2->setMargin(8);
    CheckBox1 = named<QCheckBox>("CheckBox1", QStringLiteral("Показывать при старте"), this);
    BitBtn2 = named<QPushButton>("BitBtn2", QStringLiteral("Следующий совет"), this);
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Image1, 0, 0, 2, 1);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(Label2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox1);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(BitBtn1, &QPushButton::clicked, this, &Td_DayTip::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Td_DayTip::BitBtn2Click);
    // Each change of the box is written to the services' start option, whether it comes from the
    // user or from FormActivate's setChecked.
    connect(CheckBox1, &QCheckBox::toggled, this, [](bool on) {
        if (designerServices)
            designerServices->SetTipsAtStart(on);
    });
    // The tip list is read once per dialog, not at every show.
    FormCreate();
}

void Td_DayTip::FormCreate()
{
    // Written for the language: read in its character set's code page.
    const QString file = resolveCaseInsensitive(LanguageFolder(), QStringLiteral("Tips.lst"));
    // The list is cleared first, so a missing or unreadable file leaves it empty.
    Tips.clear();
    if (QFileInfo(file).isFile()) {
        try {
            Tips = splitLines(decodeCharSetText(readFileBytes(file), UICharSet));
        } catch (const std::exception &) {
            // An unreadable list counts as none.
        }
    }
}

void Td_DayTip::FormActivate()
{
    if (designerServices)
        CheckBox1->setChecked(designerServices->TipsAtStart());
    // With no tips, the next button is disabled and a placeholder is shown.
    if (Tips.isEmpty()) {
        BitBtn2->setEnabled(false);
        Label2->setText(QStringLiteral("..."));
        return;
    }
    BitBtn2->setEnabled(true);
    // The first show takes a random index in [0, size); later shows take the next index, which
    // showTip wraps. With 4 tips at index 3, the next show gets 4 and shows tip 0.
    TipIndex = TipIndex < 0 ? int(QRandomGenerator::global()->bounded(qint64(Tips.size()))) : TipIndex + 1;
    showTip();
}

void Td_DayTip::BitBtn2Click()
{
    // This keeps Tips.at below from being reached with an empty list.
    if (Tips.isEmpty())
        return;
    ++TipIndex;
    showTip();
}

void Td_DayTip::BitBtn1Click()
{
    accept();
}

void Td_DayTip::showTip()
{
    // Past the end, the tips start over at the first.
    if (TipIndex >= Tips.size())
        TipIndex = 0;
    Label2->setText(Tips.at(TipIndex));
}

void Td_DayTip::showEvent(QShowEvent *event)
{
    // Base handling runs first, then the refresh, on every show.
    QDialog::showEvent(event);
    FormActivate();
}

} // namespace vrl
