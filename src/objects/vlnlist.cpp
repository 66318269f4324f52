/*
 * Implements the list box's item properties on top of the list widget's own rows, so the rows are
 * the only copy of the items, and paints the panel. Sorted and ItemsText go through putItems, and
 * Select goes through putItemIndex.
 */
#include "objects/vlnlist.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include "objects/textlines.h"
#include "text/casefold.h"
#include "text/strings.h"

namespace vrl {

TVLNList::TVLNList(QWidget *parent)
    : QListWidget(parent), DesignObject(this)
{
    setGeometry(20, 20, 121, 97);
    putColor(clWindow);
    putFont(QFont(QStringLiteral("Verdana"), 10));
    setSelectionMode(SingleSelection);
}

void TVLNList::putSorted(bool v)
{
    m_sorted = v;
    // Turning Sorted on re-stores the current rows so they come back sorted. Turning it off keeps
    // the present order.
    if (v)
        putItems(getItems());
}

QStringList TVLNList::getItems() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

void TVLNList::putItems(const QStringList &items)
{
    // Sorting is applied on each store. Afterwards the current row is reset to -1, so storing
    // items always leaves nothing selected.
    const QStringList list = m_sorted ? sortedItems(items) : items;
    clear();
    addItems(list);
    setCurrentRow(-1);
}

void TVLNList::putItemIndex(int index)
{
    // An index out of range, such as -1 or count(), clears the current row and the selection
    // instead of failing.
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(index);
}

QString TVLNList::getItemsText() const
{
    return joinLines(getItems());
}

void TVLNList::putItemsText(const QString &text)
{
    putItems(splitLines(text));
}

QString TVLNList::getSelect() const
{
    const int index = currentRow();
    return index >= 0 && index < count() ? item(index)->text() : QString();
}

void TVLNList::putSelect(const QString &text)
{
    // Captions are compared with sameText, and the first match wins when captions repeat. No match
    // clears the selection.
    for (int i = 0; i < count(); ++i)
        if (sameText(item(i)->text(), text)) {
            putItemIndex(i);
            return;
        }
    putItemIndex(-1);
}

TVLNPanel::TVLNPanel(QWidget *parent)
    : QFrame(parent), DesignObject(this)
{
    setGeometry(0, 0, 185, 41);
    putColor(clBtnFace);
    setAutoFillBackground(true);
    putAVisible(false);
}

void paintPanel(QWidget *widget, const QString &caption, const QColor &textColor)
{
    QPainter p(widget);
    const QRect r = widget->rect();
    p.setPen(QColor(255, 255, 255));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(160, 160, 160));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(textColor);
    p.setFont(widget->font());
    p.drawText(r, Qt::AlignCenter, textAsLines(caption));
}

void TVLNPanel::paintEvent(QPaintEvent *)
{
    paintPanel(this, m_caption, toQColor(fontColor()));
}

} // namespace vrl
