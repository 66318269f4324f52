#pragma once
// TVLNTimer: the designer's fixed 25 x 25 placeholder "T" for a timer of the built program. It
// carries the interval, the enabled flag and the scripts; it never fires in the designer. Where
// the project's forms run without the runtime module, scriptqt/designevents.h makes it tick.
#include <QFrame>

#include "objects/designobject.h"

namespace vrl {

class TVLNTimer : public QFrame, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(QString, Caption)
    VRL_PROP(QFont, Font)
    VRL_PROP(int, Color)
    VRL_PROP(QString, Interval)
    VRL_PROP(bool, TimerEnabled)
    VRL_LIST(CodeList) VRL_LIST(CodeDestroy) VRL_LIST(CodeCreate) VRL_LIST(CodeStay)
    VRL_LIST(CodeKey) VRL_LIST(CodeKeyUp) VRL_LIST(CodeKeyDown)
    VRL_SOUNDS
    VRL_PROP(bool, Fix) VRL_PROP(QString, Group)

public:
    explicit TVLNTimer(QWidget *parent = nullptr);

    QString getCaption() const { return m_caption; }
    void putCaption(const QString &v) { m_caption = v; update(); }
    QString getInterval() const { return m_interval; }
    void putInterval(const QString &v)
    {
        if (v != m_interval) {
            m_interval = v;
            emit timerChanged();
        }
    }
    bool getTimerEnabled() const { return m_enabled; }
    void putTimerEnabled(bool v)
    {
        if (v != m_enabled) {
            m_enabled = v;
            emit timerChanged();
        }
    }

signals:
    // Interval or TimerEnabled changed: a running program's timer counts anew.
    void timerChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption = QStringLiteral("T");
    QString m_interval = QStringLiteral("1000");
    bool m_enabled = true;
};

} // namespace vrl
