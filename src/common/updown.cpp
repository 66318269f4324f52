/*
 * A spin-arrow widget: pressing the upper or lower half steps the position by m_increment,
 * repeating while held, and writes the value into an associated line edit. The edit's text is read
 * back on every getPosition, so typing in it moves the position too. The bounds are held within
 * Lowest..Highest and the position within the bounds; painting draws two bevel buttons with arrows
 * and sinks the pressed one.
 */
#include "common/updown.h"

#include "text/numbers.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOption>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>

namespace vrl {

namespace {

// The platform repeats a held arrow after a pause, then quickly.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 50;

int to16(int value)
{
    // Keeps the bounds within the widget's fixed range.
    return std::clamp(value, TUpDown::Lowest, TUpDown::Highest);
}

} // namespace

TUpDown::TUpDown(QWidget *parent) : QWidget(parent), m_repeat(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The first tick comes after kFirstRepeatMs; each tick then sets the interval to kRepeatMs for
    // the ticks that follow.
    connect(m_repeat, &QTimer::timeout, this, [this] {
        m_repeat->setInterval(kRepeatMs);
        step();
    });
}

void TUpDown::putMin(int value)
{
    m_min = to16(value);
    // Moving a bound re-clamps the position but does not rewrite the edit.
    m_position = clamp(m_position);
}

void TUpDown::putMax(int value)
{
    m_max = to16(value);
    m_position = clamp(m_position);
}

int TUpDown::clamp(int value) const
{
    // max(m_min, m_max) keeps the range valid when the bounds cross: min 10, max 5 pins every
    // value to 10.
    return std::clamp(value, m_min, std::max(m_min, m_max));
}

int TUpDown::getPosition() const
{
    if (m_associate) {
        // Text that does not parse leaves the stored position; a typed value is clamped before it
        // is kept.
        if (const std::optional<int32_t> typed = tryStrToInt(m_associate->text()))
            m_position = clamp(*typed);
    }
    return m_position;
}

void TUpDown::putPosition(int value)
{
    m_position = clamp(value);
    if (m_associate)
        m_associate->setText(QString::number(m_position));
}

void TUpDown::putAssociate(QLineEdit *edit)
{
    m_associate = edit;
}

QSize TUpDown::sizeHint() const
{
    // Matches the edit's height when there is one, otherwise 22.
    const int h = m_associate ? m_associate->sizeHint().height() : 22;
    return {16, h};
}

void TUpDown::step()
{
    if (m_pressed == 0)
        return;
    // getPosition reads the edit first, so a typed value is the base of the step.
    putPosition(getPosition() + (m_pressed > 0 ? m_increment : -m_increment));
    emit clicked(m_pressed > 0);
}

void TUpDown::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The upper half steps up (+1), the lower half down (−1); at height 22, y below 11 is up.
    m_pressed = event->position().y() < height() / 2.0 ? 1 : -1;
    update();
    // One step at once; the timer only adds the repeats.
    step();
    m_repeat->start(kFirstRepeatMs);
}

void TUpDown::mouseReleaseEvent(QMouseEvent *event)
{
    // Any button release stops the repeat, and mouseReleased is emitted for every button.
    m_repeat->stop();
    if (m_pressed != 0) {
        m_pressed = 0;
        update();
    }
    emit mouseReleased(event->button());
}

void TUpDown::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    const int half = height() / 2;
    // The lower half takes the odd pixel: height 23 gives halves of 11 and 12.
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        const bool down = (i == 0 && m_pressed > 0) || (i == 1 && m_pressed < 0);
        button.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        p.drawPrimitive(QStyle::PE_PanelButtonBevel, button);
        QStyleOption arrow;
        arrow.initFrom(this);
        // The arrow is inset from its bevel so it does not touch the edge.
        arrow.rect = halves[i].adjusted(3, 2, -3, -2);
        p.drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, arrow);
    }
}

} // namespace vrl
