#include "common/klvcolordialog.h"

#include "common/klvcolorform.h"
#include "common/modalhook.h"

#include <QGuiApplication>
#include <QScreen>

namespace vrl {

TKLVColorDialog::TKLVColorDialog(QObject *parent) : QObject(parent), m_form(new TKLVColorForm)
{
}

TKLVColorDialog::~TKLVColorDialog() = default;

bool TKLVColorDialog::Execute(int x, int y)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = m_form->size();
    if (x == -1 && y == -1) {
        const QRect area = screen ? screen->geometry() : QRect(0, 0, size.width(), size.height());
        m_form->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    } else {
        if (QScreen *at = QGuiApplication::screenAt(QPoint(x, y)))
            screen = at;
        const QRect area = screen ? screen->geometry() : QRect(x, y, size.width(), size.height());
        int left = x, top = y;
        if (area.x() + area.width() - size.width() < left)
            left -= size.width();
        if (area.y() + area.height() - size.height() < top)
            top -= size.height();
        m_form->move(left, top);
    }
    m_form->SelectedColor = m_color;
    execModal(*m_form);
    if (m_form->SelectedColor == -1)
        return false;
    m_color = m_form->SelectedColor;
    return true;
}

} // namespace vrl
