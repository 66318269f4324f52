/*
 * Declares the list box and panel design objects, each a Qt widget joined with DesignObject, with
 * published properties served by get/put pairs. The list keeps only its Sorted flag itself. Items,
 * ItemIndex, MultiSelect, ItemsText and Select read and write the widget's own rows, current row
 * and selection mode. The panel keeps its caption and repaints whenever it changes.
 */
#pragma once
// TVLNList, the list box, and TVLNPanel, the panel that is registered but created by no command.
#include <QFrame>
#include <QListWidget>

#include "objects/designobject.h"

namespace vrl {

class TVLNList : public QListWidget, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(QFont, Font)
    VRL_PROP(int, Color)
    VRL_PROP(bool, Sorted)
    VRL_PROP(bool, MultiSelect)
    VRL_PROP(QStringList, Items)
    VRL_PROP(int, ItemIndex)
    VRL_PROP_ALIAS(QString, ItemsText)
    VRL_PROP_ALIAS(QString, Select)
    VRL_BASIC_LISTS VRL_LIST(CodeKey) VRL_LIST(CodeDbClick) VRL_MOUSE_LISTS
    VRL_SOUNDS
    VRL_PROP(QString, PicFile)
    VRL_PROP(bool, Hand) VRL_PROP(bool, HandCursor) VRL_PROP(bool, Fix)
    VRL_PROP(bool, AVisible) VRL_PROP(QString, Group) VRL_TIMER

public:
    explicit TVLNList(QWidget *parent = nullptr);

    bool getSorted() const { return m_sorted; }
    void putSorted(bool v);
    // Only extended selection reads as MultiSelect. Any other mode set on the widget reads as
    // false.
    bool getMultiSelect() const { return selectionMode() == ExtendedSelection; }
    void putMultiSelect(bool v) { setSelectionMode(v ? ExtendedSelection : SingleSelection); }
    QStringList getItems() const;
    void putItems(const QStringList &items);
    // -1 when no row is current.
    int getItemIndex() const { return currentRow(); }
    void putItemIndex(int index);
    // ItemsText is the items joined into one text. Select is the current item's caption, or an
    // empty string when none is current.
    QString getItemsText() const;
    void putItemsText(const QString &text);
    QString getSelect() const;
    void putSelect(const QString &text);

private:
    bool m_sorted = false;
};

class TVLNPanel : public QFrame, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(QString, Caption)
    VRL_PROP(QFont, Font)
    VRL_PROP(int, Color)
    VRL_BASIC_LISTS VRL_LIST(CodeKey) VRL_LIST(CodeDbClick) VRL_MOUSE_LISTS
    VRL_PROP(bool, Fix) VRL_PROP(bool, AVisible) VRL_PROP(QString, Group) VRL_TIMER

public:
    explicit TVLNPanel(QWidget *parent = nullptr);
    QString getCaption() const { return m_caption; }
    void putCaption(const QString &v) { m_caption = v; update(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The caption hooks let DesignObject read and set the caption through putCaption, so a change
    // made there also repaints.
    bool captionFollowsName() const override { return true; }
    QString captionText() const override { return m_caption; }
    void setCaptionText(const QString &t) override { putCaption(t); }

private:
    QString m_caption;
};

// Draws a raised panel with a centred caption (the panel and the timer placeholder).
void paintPanel(QWidget *widget, const QString &caption, const QColor &textColor);

} // namespace vrl
