/*
 * Declares a combo box design object whose properties either map onto QComboBox state or are kept
 * in fields. Style is the main switch: TextStyle and the edit settings all act through putStyle
 * and the private applyEditSettings. Items, ItemIndex, Text and ItemsText all read the live
 * widget, so they always show what the combo holds.
 */
#pragma once
// TVLNCombo: a combo box, drop-down list by default; TextStyle switches to the editable style.
#include <QComboBox>

#include "objects/designobject.h"

namespace vrl {

// Starts as a 145 by 21 drop-down list with 8 visible items and no insertion of typed text.
class TVLNCombo : public QComboBox, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(QFont, Font)
    VRL_PROP(int, Color)
    VRL_PROP(vrl::vcl::TComboBoxStyle, Style)
    VRL_PROP_ALIAS(bool, TextStyle)
    VRL_PROP(bool, Sorted)
    VRL_PROP(vrl::vcl::TEditCharCase, CharCase)
    VRL_PROP(QStringList, Items)
    VRL_PROP(int, ItemIndex)
    VRL_PROP(QString, Text)
    VRL_PROP_ALIAS(QString, ItemsText)
    VRL_PROP(bool, AutoComplete)
    VRL_PROP(bool, AutoDropDown)
    VRL_PROP(bool, AutoCloseUp)
    VRL_PROP(int, DropDownCount)
    VRL_PROP(int, ItemHeight)
    VRL_PROP(int, MaxLength)
    VRL_PROP(bool, ReadOnly)
    VRL_BASIC_LISTS VRL_LIST(CodeKey) VRL_LIST(CodeDbClick) VRL_LIST(CodeChange) VRL_MOUSE_LISTS
    VRL_SOUNDS
    VRL_PROP(bool, Hand) VRL_PROP(bool, HandCursor) VRL_PROP(bool, Fix)
    VRL_PROP(bool, AVisible) VRL_PROP(QString, Group) VRL_TIMER

public:
    explicit TVLNCombo(QWidget *parent = nullptr);

    vcl::TComboBoxStyle getStyle() const { return m_style; }
    void putStyle(vcl::TComboBoxStyle v);
    // True only for csDropDown; csSimple is also editable but reads as false here.
    bool getTextStyle() const { return m_style == vcl::csDropDown; }
    // False picks csDropDownList, so the alias never sets csSimple.
    void putTextStyle(bool v) { putStyle(v ? vcl::csDropDown : vcl::csDropDownList); }
    bool getSorted() const { return m_sorted; }
    void putSorted(bool v);
    vcl::TEditCharCase getCharCase() const { return m_charCase; }
    // Only stored; setting it converts no text.
    void putCharCase(vcl::TEditCharCase v) { m_charCase = v; }
    QStringList getItems() const;
    void putItems(const QStringList &items);
    int getItemIndex() const { return currentIndex(); }
    void putItemIndex(int index);
    QString getText() const { return currentText(); }
    void putText(const QString &text);
    QString getItemsText() const;
    void putItemsText(const QString &text);
    bool getAutoComplete() const { return m_autoComplete; }
    void putAutoComplete(bool v);
    bool getAutoDropDown() const { return m_autoDropDown; }
    void putAutoDropDown(bool v) { m_autoDropDown = v; }
    bool getAutoCloseUp() const { return m_autoCloseUp; }
    void putAutoCloseUp(bool v) { m_autoCloseUp = v; }
    int getDropDownCount() const { return maxVisibleItems(); }
    // Zero or negative counts become 1, so the list can always show at least one item.
    void putDropDownCount(int v) { setMaxVisibleItems(qMax(1, v)); }
    int getItemHeight() const { return m_itemHeight; }
    // Only stored; it does not resize the items.
    void putItemHeight(int v) { m_itemHeight = v; }
    int getMaxLength() const { return m_maxLength; }
    void putMaxLength(int v);
    bool getReadOnly() const { return m_readOnly; }
    void putReadOnly(bool v);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool captionFollowsName() const override { return true; }
    // The caption is the current text, so renaming the object can change the selection or the edit
    // text through putText.
    QString captionText() const override { return currentText(); }
    void setCaptionText(const QString &t) override { putText(t); }

private:
    void applyEditSettings();

    // Starts as a list with no line edit, autocomplete on and no length limit.
    vcl::TComboBoxStyle m_style = vcl::csDropDownList;
    vcl::TEditCharCase m_charCase = vcl::ecNormal;
    bool m_sorted = false, m_autoComplete = true, m_autoDropDown = false, m_autoCloseUp = false;
    bool m_readOnly = false;
    int m_itemHeight = 16, m_maxLength = 0;
};

} // namespace vrl
