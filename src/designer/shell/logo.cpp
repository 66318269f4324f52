/*
 * Builds a frameless splash window fixed at 420 by 240, with white-text labels, a progress bar
 * along its bottom, and a gradient background with a title painted in paintEvent. Start-up reports
 * through setStatus and setProgress. Both force an immediate repaint through paintChanges, limited
 * to one every 16 milliseconds, because no events run to deliver ordinary updates.
 */
#include "designer/shell/logo.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace vrl {

namespace {

// Each label gets white window text so it reads on the dark gradient. align is always combined
// with vertical centring, and pointSize defaults to 9.
QLabel *label(QWidget *parent, const char *name, QRect bounds, Qt::Alignment align, int pointSize = 9)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(bounds);
    l->setAlignment(align | Qt::AlignVCenter);
    QFont f = l->font();
    f.setPointSize(pointSize);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    return l;
}

} // namespace

TLogo::TLogo() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Logo"));
    setFixedSize(420, 240);
    setCursor(Qt::WaitCursor);
    Label1 = label(this, "Label1", QRect(16, 196, 388, 16), Qt::AlignRight);
    Label2 = label(this, "Label2", QRect(24, 118, 250, 18), Qt::AlignLeft, 10);
    Label4 = label(this, "Label4", QRect(24, 138, 80, 16), Qt::AlignLeft);
    Label4->setText(QStringLiteral("Build Date:"));
    Label5 = label(this, "Label5", QRect(104, 138, 170, 16), Qt::AlignLeft);
    Label6 = label(this, "Label6", QRect(24, 156, 250, 16), Qt::AlignLeft);
    prog = new TQProgressBar(this);
    prog->setObjectName(QStringLiteral("prog"));
    // The look is set while the bar is small: every setting rebuilds its colour tables.
    prog->setOrientation(vcl::boHorizontal);
    prog->setBarKind(vcl::bkCylinder);
    prog->setBarLook(vcl::blMetal);
    prog->setRoundCorner(true);
    prog->setBlockSize(8);
    prog->setSpaceSize(2);
    prog->setMaximum(100);
    prog->setPosition(0);
    prog->setGeometry(16, 216, 388, 14);
    // Centres the window on the primary screen's available area; with no screen, the window stays
    // where Qt places it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TLogo::setStatus(const QString &text)
{
    Label1->setText(text);
    paintChanges();
}

void TLogo::setProgress(int position)
{
    prog->setPosition(position);
    paintChanges();
}

void TLogo::paintChanges()
{
    // At most one picture a frame: start-up reports many steps within a few milliseconds, and a
    // screen would show no more of them than this.
    constexpr int kFrameMs = 16;
    // m_painted is invalid until the first repaint, so the first change is always shown. A skipped
    // change appears with the next change that passes the limit, because the label and bar then
    // paint their latest state.
    if (m_painted.isValid() && m_painted.elapsed() < kFrameMs)
        return;
    // repaint paints at once instead of queueing as update does. Only the status label and the bar
    // are repainted, since only they change after construction.
    Label1->repaint();
    prog->repaint();
    m_painted.start();
}

void TLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A diagonal gradient from the top-left corner to the bottom-right corner.
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(24, 52, 96));
    g.setColorAt(1, QColor(8, 20, 44));
    p.fillRect(rect(), g);
    p.setPen(QColor(230, 236, 250));
    QFont f = font();
    f.setPointSize(26);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(24, 36, width() - 48, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vorlane VRL"));
    f.setPointSize(9);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(26, 88, width() - 48, 20), Qt::AlignLeft, QStringLiteral("Kalvern Software"));
}

} // namespace vrl
