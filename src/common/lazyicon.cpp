#include "common/lazyicon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>

namespace vrl {

namespace {

class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(std::function<QIcon()> make) : m_state(std::make_shared<State>(State{std::move(make), {}})) {}

    QIconEngine *clone() const override { return new LazyIconEngine(*this); }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }

private:
    struct State {
        std::function<QIcon()> make;   // emptied once it has run
        QIcon made;
    };

    const QIcon &icon()
    {
        if (m_state->make) {
            m_state->made = m_state->make();
            m_state->make = nullptr;
        }
        return m_state->made;
    }

    std::shared_ptr<State> m_state;
};

} // namespace

QIcon lazyIcon(std::function<QIcon()> make)
{
    return QIcon(new LazyIconEngine(std::move(make)));
}

} // namespace vrl
