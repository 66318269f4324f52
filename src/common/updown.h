#pragma once
// TUpDown: the class library's up-down control, two small arrow buttons that step a number.
// Bound to a number edit (Associate) it works as the platform's buddy control does: its
// position is read from the edit's text (a whole number, held to Min..Max) and an arrow writes
// the new position back into the edit. Positions are 16-bit. Setting a property from code never
// fires a signal; the signals report the user.
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QTimer;

namespace vrl {

class TUpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Min READ getMin WRITE putMin)
    Q_PROPERTY(int Max READ getMax WRITE putMax)
    Q_PROPERTY(int Position READ getPosition WRITE putPosition)
    Q_PROPERTY(int Increment READ getIncrement WRITE putIncrement)

public:
    static constexpr int Lowest = -32768;
    static constexpr int Highest = 32767;

    explicit TUpDown(QWidget *parent = nullptr);

    // The range, kept within 16 bits (0..100 for a new control).
    int getMin() const { return m_min; }
    void putMin(int value);
    int getMax() const { return m_max; }
    void putMax(int value);
    int getIncrement() const { return m_increment; }
    void putIncrement(int value) { m_increment = value; }

    // From the associate's text when that is a whole number (held to the range; it becomes the
    // position); otherwise the last position.
    int getPosition() const;
    // Held to the range; the associate shows it.
    void putPosition(int value);

    QLineEdit *Associate() const { return m_associate; }
    void putAssociate(QLineEdit *edit);

    // The arrows the user pressed: +1 the upper, -1 the lower, 0 none.
    int pressedArrow() const { return m_pressed; }

    QSize sizeHint() const override;

signals:
    // OnClick: an arrow stepped the position (on the press, and again while it is held).
    void clicked(bool up);
    // OnMouseUp: a mouse button went up over the control.
    void mouseReleased(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void step();
    int clamp(int value) const;

    int m_min = 0, m_max = 100, m_increment = 1;
    // Reading a valid associate text takes it over, as the platform's control does.
    mutable int m_position = 0;
    QPointer<QLineEdit> m_associate;
    QTimer *m_repeat = nullptr;
    int m_pressed = 0;
};

} // namespace vrl
