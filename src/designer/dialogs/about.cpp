/*
 * Builds the about box: a drawn product picture, a paint box of scrolling credit lines, two
 * clickable link labels and an OK button. A 30 ms timer runs only while the dialog is shown. On
 * each tick it lowers PB's Offset by one pixel and asks for a repaint; paintEvent draws every
 * credit line relative to that Offset. Once the last line has passed above the box, Offset returns
 * to startOffset, which sits below the box. The link labels act through the dialog's event filter,
 * not through signals of their own.
 */
#include "designer/dialogs/about.h"

#include "designer/designerstate.h"
#include "designer/dialogs/translation.h"
#include "designer/named.h"
#include "designer/productinfo.h"
#include "platform/desktop.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vrl {

namespace {

// All credit lines except the first are padded to this many characters. The scrolling reset
// depends on the line count.
constexpr int kCreditWidth = 29;
constexpr int kCreditLines = 14;

QString padded(const QString &text)
{
    return text.leftJustified(kCreditWidth, u' ');
}

QString centred(const QString &text)
{
    // Half of the free width goes to the left and the rest is padded to the right; a 17-character
    // text gets 6 blanks on the left and 6 on the right. leftJustified never cuts, so longer text
    // stays as it is.
    const qsizetype left = (kCreditWidth - text.size()) / 2;
    return padded(QString(left, u' ') + text);
}

QString rightAligned(const QString &text)
{
    return text.rightJustified(kCreditWidth, u' ');
}

// The product's picture: its name on a deep blue ground.
QPixmap productPicture()
{
    // The gradient covers the whole pixmap, so its uninitialised pixels never show.
    QPixmap pixmap(160, 170);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, pixmap.height());
    g.setColorAt(0, QColor(24, 52, 96));
    g.setColorAt(1, QColor(8, 20, 44));
    p.fillRect(pixmap.rect(), g);
    p.setPen(QColor(230, 236, 250));
    QFont f = p.font();
    f.setPointSize(17);
    f.setBold(true);
    p.setFont(f);
    // The name sits in the band from 40 to 90 pixels down; the maker's line sits at the bottom, 16
    // pixels above the edge.
    p.drawText(pixmap.rect().adjusted(0, 40, 0, -80), Qt::AlignCenter, QStringLiteral("Vorlane\nVRL"));
    f.setPointSize(8);
    f.setBold(false);
    p.setFont(f);
    p.drawText(pixmap.rect().adjusted(0, 0, 0, -16), Qt::AlignHCenter | Qt::AlignBottom, QLatin1String(ProductMaker));
    return pixmap;
}

// Only looks like a link: blue, underlined, with a hand cursor. The click itself is caught by
// TAbout::eventFilter.
QLabel *linkLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *l = named<QLabel>(name, text, parent);
    l->setCursor(Qt::PointingHandCursor);
    QPalette blue = l->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    l->setPalette(blue);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    return l;
}

} // namespace

QStringList AboutCredits()
{
    const QString blank = padded(QString());
    const QString author = padded(QStringLiteral("      ") + QLatin1String(ProductAuthor));
    return {
        QStringLiteral(" ") + QLatin1String(ProductMaker) + QStringLiteral(" \u00AE ") + QLatin1String(ProductYear),
        blank,
        padded(QStringLiteral(" Multimedia..")),
        centred(QStringLiteral("-= Vorlane VRL =-")),
        padded(QStringLiteral("        Easy Creating")),
        blank,
        padded(QStringLiteral(" Programing by")),
        author,
        padded(QStringLiteral(" Design by")),
        author,
        blank,
        blank,
        rightAligned(QLatin1String(ProductPlace) + QStringLiteral(", ") + QLatin1String(ProductYear)),
        rightAligned(QStringLiteral("End.")),
    };
}

TAboutCredits::TAboutCredits(QWidget *parent) : QWidget(parent) {}

QFont TAboutCredits::creditsFont() const
{
    QFont f(QStringLiteral("Trebuchet MS"));
    f.setPointSize(8);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

int TAboutCredits::lineHeight() const
{
    return QFontMetrics(creditsFont()).height();
}

void TAboutCredits::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(creditsFont());
    p.setPen(QColor(0, 0, 96));
    const int h = lineHeight();
    const QStringList lines = AboutCredits();
    for (int i = 1; i <= lines.size(); ++i)
        p.drawText(0, h * i + Offset, width() * 2, h, Qt::AlignLeft | Qt::AlignTop, lines.at(i - 1));
}

TAbout::TAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    // This tag keeps the translation engine away from the dialog.
    setProperty("Tag", kNotTranslatedTag);
    setWindowTitle(QStringLiteral("О программе"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Image1 = named<QLabel>("Image1", this);
    Image1->setPixmap(productPicture());
    PB = named<TAboutCredits>("PB", this);
    // startOffset reads this height, so the size must be set before FormCreate runs at the end of
    // the constructor.
    PB->setFixedSize(190, 170);
    Label3 = named<QLabel>("Label3", QStringLiteral("FeedBack:"), this);
    Label4 = linkLabel("Label4", QLatin1String(SupportMailAddress), this);
    Label5 = named<QLabel>("Label5", QStringLiteral("Web - site:"), this);
    Label6 = linkLabel("Label6", QLatin1String(ProductWebSite), this);
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    Timer1 = named<QTimer>("Timer1", this);
    Timer1->setInterval(30);

    auto *top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addWidget(PB);
    auto *links = new QGridLayout;
    links->addWidget(Label3, 0, 0);
    links->addWidget(Label4, 0, 1);
    links->addWidget(Label5, 1, 0);
    links->addWidget(Label6, 1, 1);
    links->setColumnStretch(1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(links, 1);
    bottom->addWidget(BitBtn1, 0, Qt::AlignBottom);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(bottom);
    // The dialog takes its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Clicks on the two links arrive here, as the labels have no click signal.
    Label4->installEventFilter(this);
    Label6->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Timer1, &QTimer::timeout, this, &TAbout::Timer1Timer);
    FormCreate();
}

int TAbout::startOffset() const
{
    // With a line height of 14, this is 170 + 196 − 54 = 312. The first line then starts at 326,
    // below the 170-pixel box, and scrolls into view from there.
    return PB->height() + kCreditLines * PB->lineHeight() - 54;
}

void TAbout::FormCreate()
{
    PB->Offset = startOffset();
}

void TAbout::Timer1Timer()
{
    PB->update();
    // The repaint requested above runs later in the event loop, so it already draws the
    // decremented Offset.
    PB->Offset -= 1;
    // Exact equality works because Offset drops by one each tick. With a line height of 14, the
    // reset comes at Offset −224, when the last line's top is at −28, above the box.
    if (-kCreditLines * PB->lineHeight() == PB->Offset + 28)
        PB->Offset = startOffset();
}

void TAbout::Label4Click()
{
    openWithDesktop(QStringLiteral("mailto:") + QLatin1String(SupportMailAddress));
}

void TAbout::Label6Click()
{
    openWithDesktop(QLatin1String(ProductWebSite));
}

void TAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Timer1->start();
}

void TAbout::hideEvent(QHideEvent *event)
{
    // The credits move only while someone can see them.
    Timer1->stop();
    QDialog::hideEvent(event);
}

bool TAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release over a link label opens it; a press alone does nothing.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label4)
            Label4Click();
        else if (watched == Label6)
            Label6Click();
    }
    // The base filter lets every event through, so the labels still handle their own events.
    return QDialog::eventFilter(watched, event);
}

} // namespace vrl
