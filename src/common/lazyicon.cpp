/*
 * Provides QIcon engines that put off work until an icon is used. LazyIconEngine holds a maker
 * shared by all its copies, runs it once at the first request for a picture and forwards every
 * request to the icon it made. With knownToExist it answers size and null questions without
 * running the maker. DrawnIconEngine paints a callback into a pixmap for each side and enabled
 * state and keeps the result. DeferredIconStyle passes the style's plain standard-icon requests
 * through the paint-time engine.
 */
#include "common/lazyicon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>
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

    // The copy shares the State pointer, so every copy of the icon runs the maker at most once
    // between them.
    QIconEngine *clone() const override { return new LazyIconEngine(*this); }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Until the maker has run, a paint-time icon reports the asked size unchanged, so laying
        // out a widget does not make the picture. After that, the made icon answers.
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
    // As with actualSize, a paint-time icon counts as present without running the maker. After
    // making, the made icon's own null state is used.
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
            // Clearing the maker marks the icon as made and drops what the maker captured. A null
            // result is stored and kept, not retried.
            m_state->make = nullptr;
        }
        return m_state->made;
    }

    std::shared_ptr<State> m_state;
    bool m_knownToExist;
};

// A picture drawn on a 16-unit square when a size of it is first shown, not before: start-up
// makes every button and menu item, most of which are never painted at every size.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(std::function<void(QPainter &)> draw) : m_draw(std::move(draw)) {}

    QIconEngine *clone() const override { return new DrawnIconEngine(*this); }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Always square, on the smaller side: a 24×16 request gives 16×16.
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // The side is at least 1, so a zero or negative size still draws a 1×1 pixmap.
        const int side = std::max(1, std::min(size.width(), size.height()));
        const bool disabled = mode == QIcon::Disabled;
        // The low bit keeps the two modes apart: side 16 is key 32 when enabled and 33 when
        // disabled. Any other mode shares the enabled entry.
        const int key = side * 2 + (disabled ? 1 : 0);
        if (const auto it = m_drawn.constFind(key); it != m_drawn.cend())
            return *it;
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Drawing in 0..16 units fills the pixmap: at side 32 the scale is 2.
        p.scale(side / 16.0, side / 16.0);
        m_draw(p);
        p.end();
        if (disabled) {
            QStyleOption option;
            // The greyed picture is derived by the application style from the normal drawing, then
            // cached under the disabled key.
            pixmap = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
        }
        m_drawn.insert(key, pixmap);
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The size is asked in device pixels, so a 16×16 rect on a 2× display draws a 32-side
        // pixmap scaled into the rect. The icon state plays no part.
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

private:
    std::function<void(QPainter &)> m_draw;
    QHash<int, QPixmap> m_drawn;   // by side * 2 + disabled
};

class DeferredIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption *option, const QWidget *widget) const override
    {
        // A widget only tells the writing direction; any other case is asked at once.
        if (option || (widget && widget->layoutDirection() != QGuiApplication::layoutDirection()))
            return QProxyStyle::standardIcon(pixmap, option, widget);
        // Only requests without an option, and with no widget or one in the application's
        // direction, get here. The base call is made when the icon is first painted, with no
        // option or widget.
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

QIcon drawnIcon(std::function<void(QPainter &)> draw)
{
    return QIcon(new DrawnIconEngine(std::move(draw)));
}

void deferStandardIcons()
{
    // The proxy is built on a new style made from the current style's name. setStyle hands it to
    // the application.
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
}

} // namespace vrl
