/*
 * Wraps QComboBox as a design object whose Style decides whether a line edit exists, and so
 * whether edit settings and the completer can apply. putStyle, putReadOnly, putMaxLength and
 * putAutoComplete store their value, then applyEditSettings pushes all of them onto the current
 * line edit. Item lists always go through putItems, which sorts when Sorted is on, clears the
 * selection and restores the typed text in editable styles. paintEvent draws the face through
 * drawStyleFace and then the label.
 */
#include "objects/vlncombo.h"

#include <QCompleter>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "objects/styleface.h"
#include "text/casefold.h"
#include "text/strings.h"

namespace vrl {

TVLNCombo::TVLNCombo(QWidget *parent)
    : QComboBox(parent), DesignObject(this)
{
    setGeometry(20, 20, 145, 21);
    putColor(clWindow);
    setMaxVisibleItems(8);
    setInsertPolicy(NoInsert);
    // Set through the setter so m_style and the edit settings agree from the start; with the
    // default list style no line edit exists yet.
    putStyle(vcl::csDropDownList);
}

void TVLNCombo::putStyle(vcl::TComboBoxStyle v)
{
    m_style = v;
    // csDropDown and csSimple type into a line edit; csDropDownList only picks items.
    const bool editable = v == vcl::csDropDown || v == vcl::csSimple;
    if (editable != isEditable()) {
        // setEditable(true) makes a new line edit, so the text shown before the switch is saved
        // and put back.
        const QString keep = currentText();
        setEditable(editable);
        if (editable)
            setEditText(keep);
    }
    // Runs on every style change, because a freshly made line edit starts without the stored
    // read-only, length and completer settings.
    applyEditSettings();
}

void TVLNCombo::applyEditSettings()
{
    if (QLineEdit *edit = lineEdit()) {
        edit->setReadOnly(m_readOnly);
        // Zero or a negative MaxLength means no set limit and becomes 32767.
        edit->setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
        // Runs on each call, so turning AutoComplete off also removes any completer that an
        // earlier line edit had.
        if (!m_autoComplete)
            setCompleter(nullptr);
    }
}

void TVLNCombo::putAutoComplete(bool v)
{
    m_autoComplete = v;
    // Creates a completer over the combo's own model only when there is a line edit and none
    // exists yet, so the suggestions are the items.
    if (isEditable() && v && !completer())
        setCompleter(new QCompleter(model(), this));
    applyEditSettings();
}

void TVLNCombo::putMaxLength(int v)
{
    m_maxLength = v;
    applyEditSettings();
}

void TVLNCombo::putReadOnly(bool v)
{
    m_readOnly = v;
    applyEditSettings();
}

void TVLNCombo::putSorted(bool v)
{
    m_sorted = v;
    if (v) {
        const QString text = currentText();
        // Re-putting the current items sorts them; putItems leaves nothing selected, so only the
        // edit text is kept.
        putItems(getItems());
        if (isEditable())
            setEditText(text);
    }
}

QStringList TVLNCombo::getItems() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TVLNCombo::putItems(const QStringList &items)
{
    // With Sorted on, every new list is sorted before it is shown.
    const QStringList list = m_sorted ? sortedItems(items) : items;
    const QString text = currentText();
    clear();
    addItems(list);
    setCurrentIndex(-1);   // a new list selects nothing
    if (isEditable())
        setEditText(text);
}

void TVLNCombo::putItemIndex(int index)
{
    // An out-of-range index selects nothing: with 3 items, putItemIndex(5) gives -1, as does any
    // negative value.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void TVLNCombo::putText(const QString &text)
{
    if (isEditable()) {
        setEditText(text);
        return;
    }
    // A drop-down list shows only its items: the text selects the matching one.
    for (int i = 0; i < count(); ++i)
        if (sameText(itemText(i), text)) {
            setCurrentIndex(i);
            return;
        }
}

QString TVLNCombo::getItemsText() const
{
    return joinLines(getItems());
}

void TVLNCombo::putItemsText(const QString &text)
{
    putItems(splitLines(text));
    // After a text list is loaded, an editable combo shows its first item, overriding the text
    // putItems kept.
    if (isEditable() && count() > 0)
        setEditText(itemText(0));
}

void TVLNCombo::paintEvent(QPaintEvent *)
{
    // As the base paints it, the face through drawStyleFace: the frame on the left and the
    // arrow on the right are kept.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    QStyleOptionComboBox narrow = opt;
    // The arrow is measured on a box kWholeFaceWidth wide, so its place does not depend on the
    // widget's real width.
    narrow.rect = QRect(0, 0, kWholeFaceWidth, height());
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &narrow, QStyle::SC_ComboBoxArrow, this);
    // The width kept on the right is the part from the arrow's left edge to the end of that box,
    // plus kFaceEdge.
    drawStyleFace(painter, rect(), kFaceEdge, kWholeFaceWidth - arrow.left() + kFaceEdge,
                  [&](QPainter &face, const QRect &r) {
                      QStyleOptionComboBox made = opt;
                      made.rect = r;
                      style()->drawComplexControl(QStyle::CC_ComboBox, &made, &face, this);
                  });
    // With nothing selected, the label shows the placeholder in the placeholder colour instead of
    // an empty text.
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        opt.palette.setBrush(QPalette::ButtonText, opt.palette.placeholderText());
        opt.currentText = placeholderText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

} // namespace vrl
