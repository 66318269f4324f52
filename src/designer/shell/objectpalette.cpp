/*
 * Builds a row of checkable tool buttons inside the given panel: the pointer button first, then
 * one button per entry of the static table, each tagged with its class name in a dynamic property,
 * then a stretch. Every button's click goes to clicked(), which keeps at most one class button
 * down. Button() and CheckedClass() read the class back from that property. ResetToPointer()
 * restores the start state without running clicked().
 */
#include "designer/shell/objectpalette.h"

#include "designer/shell/commandicons.h"
#include "scripteditors/objectkindimages.h"
#include "text/casefold.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVariant>

namespace vrl {

namespace {

// The palette: button name, class, caption, picture (of the object pickers' images).
struct PaletteRow {
    const char *button;
    const char *className;
    const char *caption;
    // Index into ObjectKindImages(), the picture the button shows.
    int image;
};
constexpr PaletteRow kPalette[] = {
    {"c_TVLNButton", "TVLNButton", "Кнопка", 2},         {"c_TVLNBtn", "TVLNBtn", "Быстрая кнопка", 1},
    {"c_TVLNSkinBtn", "TVLNSkinBtn", "Скин-кнопка", 15}, {"c_TVLNLabel", "TVLNLabel", "Надпись", 3},
    {"c_TVLNImage", "TVLNImage", "Картинка", 4},         {"c_TVLNShape", "TVLNShape", "Фигура", 5},
    {"c_TVLNEdit", "TVLNEdit", "Поле ввода", 6},         {"c_TRichEdit", "TVLNMemo", "Мемо", 7},
    {"c_TVLNList", "TVLNList", "Список", 9},             {"c_TVLNCombo", "TVLNCombo", "Выпадающий список", 8},
    {"c_TVLNProgress", "TVLNProgress", "Прогресс", 11},  {"c_TVLNBrowser", "TVLNBrowser", "Браузер", 12},
    {"c_TVLNVideo", "TVLNVideo", "Видео", 16},           {"c_TVLNTimer", "TVLNTimer", "Таймер", 13},
};

// Property name shared by the constructor, Button() and CheckedClass().
constexpr char kClassProperty[] = "vrlClass";

// A checkable button that shows its picture; its caption stays its text (translations key on
// it) and its tip.
QToolButton *paletteButton(QWidget *parent, const char *name, const QString &caption, const QIcon &icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(caption);
    b->setAutoRaise(true);
    b->setIcon(icon);
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setCheckable(true);
    return b;
}

} // namespace

ObjectPalette::ObjectPalette(QWidget *panel) : QObject(panel)
{
    setObjectName(QStringLiteral("ObjectPalette"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    c_Cursor = paletteButton(panel, "c_Cursor", QStringLiteral("Указатель"), commandIcon(CommandIcon::Pointer));
    c_Cursor->setChecked(true);
    row->addWidget(c_Cursor);
    // The pointer is not in m_classButtons, so it is wired on its own. The clicked signal comes
    // after the checked state has toggled, so clicked() sees the new state.
    connect(c_Cursor, &QToolButton::clicked, this, [this] { clicked(c_Cursor); });
    for (const PaletteRow &p : kPalette) {
        auto *b = paletteButton(panel, p.button, QString::fromUtf8(p.caption), ObjectKindImages().value(p.image));
        b->setProperty(kClassProperty, QLatin1String(p.className));
        connect(b, &QToolButton::clicked, this, [this, b] { clicked(b); });
        // The list keeps table order, so CheckedClass() and Button() return the first match in
        // palette order.
        m_classButtons << b;
        row->addWidget(b);
    }
    row->addStretch(1);
}

// Example: with Label down, clicking Edit leaves Edit down, puts Label up and puts the pointer up.
// Clicking Edit again puts it up and the pointer down. Clicking the pointer down puts every class
// button up.
void ObjectPalette::clicked(QToolButton *button)
{
    // One radio group in which every button may also be up; a class button clicked up again
    // puts the pointer down.
    if (button->isChecked()) {
        for (QToolButton *b : m_classButtons)
            if (b != button)
                b->setChecked(false);
        if (button != c_Cursor)
            c_Cursor->setChecked(false);
    } else if (button != c_Cursor) {
        c_Cursor->setChecked(true);
    }
}

// Static, because it reads the table and no buttons. It gives className, not the button name, so
// the c_TRichEdit row yields "TVLNMemo".
QStringList ObjectPalette::ClassNames()
{
    QStringList names;
    for (const PaletteRow &p : kPalette)
        names << QLatin1String(p.className);
    return names;
}

QToolButton *ObjectPalette::Button(const QString &className) const
{
    // The pointer's name is matched before any class name, with the same sameText comparison.
    if (sameText(className, QStringLiteral("c_Cursor")))
        return c_Cursor;
    for (QToolButton *b : m_classButtons)
        if (sameText(b->property(kClassProperty).toString(), className))
            return b;
    return nullptr;
}

QString ObjectPalette::CheckedClass() const
{
    for (QToolButton *b : m_classButtons)
        if (b->isChecked())
            return b->property(kClassProperty).toString();
    // Empty while only the pointer, or no button, is down.
    return {};
}

void ObjectPalette::ResetToPointer()
{
    // setChecked emits no clicked signal, so clicked() does not run here.
    c_Cursor->setChecked(true);
    for (QToolButton *b : m_classButtons)
        b->setChecked(false);
}

} // namespace vrl
