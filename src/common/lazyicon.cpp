#include "common/lazyicon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QWidget>

#include <memory>

namespace vrl {

namespace {

class LazyIconEngine : public QIconEngine {
public:
    LazyIconEngine(std::function<QIcon()> make, bool knownToExist)
        : m_state(std::make_shared<State>(State{std::move(make), {}})), m_knownToExist(knownToExist)
    {
    }

    QIconEngine *clone() const override { return new LazyIconEngine(*this); }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (m_knownToExist && m_state->make)
            return size;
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
    bool isNull() override { return m_knownToExist && m_state->make ? false : icon().isNull(); }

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
    bool m_knownToExist;
};

class DeferredIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption *option, const QWidget *widget) const override
    {
        // A widget only tells the writing direction; any other case is asked at once.
        if (option || (widget && widget->layoutDirection() != QGuiApplication::layoutDirection()))
            return QProxyStyle::standardIcon(pixmap, option, widget);
        return paintTimeIcon([this, pixmap] { return QProxyStyle::standardIcon(pixmap, nullptr, nullptr); });
    }
};

} // namespace

QIcon lazyIcon(std::function<QIcon()> make)
{
    return QIcon(new LazyIconEngine(std::move(make), false));
}

QIcon paintTimeIcon(std::function<QIcon()> make)
{
    return QIcon(new LazyIconEngine(std::move(make), true));
}

void deferStandardIcons()
{
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
}

} // namespace vrl
