/*
 * Positions and runs the colour palette, which is created on first use. The current colour goes in
 * through SelectedColor and the choice is read back from it, where -1 means cancelled.
 */
#include "common/klvcolordialog.h"

#include "common/klvcolorform.h"
#include "common/modalhook.h"

#include <QGuiApplication>
#include <QScreen>

namespace vrl {

TKLVColorDialog::TKLVColorDialog(QObject *parent) : QObject(parent)
{
}

TKLVColorDialog::~TKLVColorDialog() = default;

TKLVColorForm *TKLVColorDialog::form()
{
    // The palette is made once and kept, so a later Execute reuses the same window and its last
    // preview.
    if (!m_form)
        m_form = std::make_unique<TKLVColorForm>();
    return m_form.get();
}

bool TKLVColorDialog::Execute(int x, int y)
{
    TKLVColorForm *palette = form();
    QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = palette->size();
    if (x == -1 && y == -1) {
        // Without a primary screen, the area is just the palette's own size at the origin, so the
        // palette lands near the top left.
        const QRect area = screen ? screen->geometry() : QRect(0, 0, size.width(), size.height());
        palette->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    } else {
        if (QScreen *at = QGuiApplication::screenAt(QPoint(x, y)))
            screen = at;
        const QRect area = screen ? screen->geometry() : QRect(x, y, size.width(), size.height());
        int left = x, top = y;
        // Example: on a screen 1920 wide, a palette 300 wide asked at x 1800 gives 1620 < 1800, so
        // left becomes 1500 and the palette opens to the left of the point.
        if (area.x() + area.width() - size.width() < left)
            left -= size.width();
        if (area.y() + area.height() - size.height() < top)
            top -= size.height();
        palette->move(left, top);
    }
    palette->SelectedColor = m_color;
    execModal(*palette);
    // A cancelled palette leaves m_color as it was before the call.
    if (palette->SelectedColor == -1)
        return false;
    m_color = palette->SelectedColor;
    return true;
}

} // namespace vrl
