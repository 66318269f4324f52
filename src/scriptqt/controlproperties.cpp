// VLNControls: control properties by name and by dotted path. A control's font and its string
// lists (Items, Lines, the event lists) are class-type properties: a path goes on into them
// ("LABEL1.FONT.SIZE", "LIST1.ITEMS.COUNT"); set with no further path they take the form files'
// font text and lines of text.
#include "scriptqt/controls.h"

#include "common/fonttext.h"
#include "common/sytax.h"
#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "objects/vlnbrowser.h"
#include "script/engine.h"
#include "script/publishedtext.h"
#include "script/values.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vrl::script {

namespace {

// A dynamic property holding a font's CharSet, which QFont does not carry. While it is unset,
// CharSet reads as kDefaultCharSet.
constexpr char kFontCharSetProperty[] = "FontCharSet";
constexpr int kDefaultCharSet = 1;
// The pixels per inch used to convert point sizes to pixel heights and back, whatever the real
// screen is.
constexpr int kScreenDpi = 96;

// Each failed assignment ends here, with the control's object name, the property and the value in
// the message. SetControlProperty also turns any std::exception into this refusal.
[[noreturn]] void refuse(const QObject *control, const QString &name, const QString &value)
{
    throw Exception(QStringLiteral("Unsuccessful change of property of object: ") + control->objectName() + u'.' + name
                    + u'=' + value);
}

// Splits at the first dot only. "FONT.SIZE" gives "FONT" and "SIZE", and "A.B.C" gives "A" and
// "B.C". A path without a dot gives the whole path and an empty rest.
void splitFirst(const QString &path, QString &first, QString &rest)
{
    const qsizetype dot = path.indexOf(u'.');
    first = dot < 0 ? path : path.left(dot);
    rest = dot < 0 ? QString() : path.mid(dot + 1);
}

// The reference text of a control in the engine at work ("~0" without one).
QString referenceOf(QObject *object)
{
    ScriptEngine *e = currentEngine();
    // With no engine or no object, the nil reference is returned.
    if (!e || !object)
        return NilReference;
    return referenceText(ControlMark, e->objects().control(object).get());
}

QObject *objectOfReference(const QString &text)
{
    ScriptEngine *e = currentEngine();
    // The mark is removed wherever it occurs and put once in front, so the text is accepted with
    // or without it. The result is nullptr when the text yields no number, when there is no
    // engine, when the entry is no control, or when the entry's object is gone.
    const auto number = referenceNumber(QChar(ControlMark) + QString(text).remove(ControlMark));
    if (!e || !number)
        return nullptr;
    const auto ref = e->objects().findAs<ControlRef>(*number, ScriptObject::Kind::Control);
    return ref ? ref->object.data() : nullptr;
}

// Computes a*b/c in double, so the product cannot overflow int, then rounds to the nearest
// integer. For example, mulDiv(16, 72, 96) = 12.
int mulDiv(int a, int b, int c)
{
    return int(std::lround(double(a) * b / c));
}

// ---- class-type properties -------------------------------------------------------------------

enum class ClassKind { None, Font, Strings };

// Only QFont and QStringList properties are class-type. Any other type, or a missing property, is
// None and takes the plain text paths.
ClassKind classKind(const std::optional<QMetaProperty> &p)
{
    if (!p)
        return ClassKind::None;
    switch (p->metaType().id()) {
    case QMetaType::QFont: return ClassKind::Font;
    case QMetaType::QStringList: return ClassKind::Strings;
    default: return ClassKind::None;
    }
}

// One font property of a control; the colour travels with the control's own font.
struct FontTarget {
    // The control that owns the property; whether it is a design object decides where the colour
    // is kept.
    QObject *object;
    QMetaProperty property;

    QFont font() const { return property.read(object).value<QFont>(); }
    // Kept within the sizes an object holds, also on a window that is no design object.
    void setFont(const QFont &font) const { property.write(object, boundedFont(font)); }
    // Only a widget's property named Font, in any case, carries a colour. Other font properties
    // report no Color sub-property.
    bool hasColor() const { return object->isWidgetType() && sameText(QString::fromLatin1(property.name()), QStringLiteral("Font")); }
    // A design object stores its font colour itself; another widget keeps it as its palette's
    // WindowText colour.
    TColor color() const
    {
        if (const DesignObject *d = asDesignObject(object))
            return d->fontColor();
        return fromQColor(static_cast<QWidget *>(object)->palette().color(QPalette::WindowText));
    }
    void setColor(TColor color) const
    {
        if (DesignObject *d = asDesignObject(object)) {
            d->setFontColor(color);
            return;
        }
        auto *w = static_cast<QWidget *>(object);
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, toQColor(color));
        w->setPalette(pal);
    }
    // The point size when one is set, else one derived from the pixel size. For example, 16 px
    // gives mulDiv(16, 72, 96) = 12.
    int size() const
    {
        const QFont f = font();
        return f.pointSize() > 0 ? f.pointSize() : mulDiv(f.pixelSize(), 72, kScreenDpi);
    }
    // The negated pixel height when a pixel size is set, else one derived from the point size. For
    // example, 12 pt gives -mulDiv(12, 96, 72) = -16.
    int height() const
    {
        const QFont f = font();
        return f.pixelSize() > 0 ? -f.pixelSize() : -mulDiv(f.pointSize(), kScreenDpi, 72);
    }
};

struct StyleName {
    const char *name;
    bool (QFont::*get)() const;
    void (QFont::*set)(bool);
};
// The four style members, in the order styleText writes them.
constexpr StyleName kStyles[] = {
    {"fsBold", &QFont::bold, &QFont::setBold},
    {"fsItalic", &QFont::italic, &QFont::setItalic},
    {"fsUnderline", &QFont::underline, &QFont::setUnderline},
    {"fsStrikeOut", &QFont::strikeOut, &QFont::setStrikeOut},
};

// A bold italic font gives "[fsBold,fsItalic]"; a font with no style gives "[]".
QString styleText(const QFont &font)
{
    QStringList members;
    for (const StyleName &s : kStyles)
        if ((font.*s.get)())
            members << QString::fromLatin1(s.name);
    return u'[' + members.join(u',') + u']';
}

// "[fsBold,fsItalic]" or without brackets; nullopt for an unknown member.
std::optional<QFont> withStyle(QFont font, const QString &text)
{
    QString members = text.trimmed();
    if (members.startsWith(u'[') && members.endsWith(u']'))
        members = members.mid(1, members.size() - 2);
    // Every style is cleared first, so the text replaces the style rather than adding to it. For
    // example, "fsItalic" on a bold font leaves it italic only. Members match in any case, blanks
    // around them are trimmed, and empty members are skipped.
    for (const StyleName &s : kStyles)
        (font.*s.set)(false);
    for (const QString &member : members.split(u',', Qt::SkipEmptyParts)) {
        const StyleName *found = nullptr;
        for (const StyleName &s : kStyles)
            if (sameText(QString::fromLatin1(s.name), member.trimmed()))
                found = &s;
        // One unknown member rejects the whole text. The caller's font is untouched, since this
        // one is a copy.
        if (!found)
            return std::nullopt;
        (font.*found->set)(true);
    }
    return font;
}

// A font's sub-property as text; nullopt for a name a font does not have.
std::optional<QString> fontSubProperty(const FontTarget &f, const QString &name)
{
    // Sub-property names match in any case. Color is offered only where hasColor holds.
    if (sameText(name, QStringLiteral("Name")))
        return f.font().family();
    if (sameText(name, QStringLiteral("Size")))
        return QString::number(f.size());
    if (sameText(name, QStringLiteral("Height")))
        return QString::number(f.height());
    if (sameText(name, QStringLiteral("Style")))
        return styleText(f.font());
    if (sameText(name, QStringLiteral("CharSet"))) {
        const QVariant v = f.object->property(kFontCharSetProperty);
        return QString::number(v.isValid() ? v.toInt() : kDefaultCharSet);
    }
    if (f.hasColor() && sameText(name, QStringLiteral("Color")))
        return QString::number(f.color());
    return std::nullopt;
}

// False when the font has no such sub-property or the text does not fit it.
bool setFontSubProperty(const FontTarget &f, const QString &name, const QString &value)
{
    // Name, Size, Height and Style edit a copy of the font that is written back once, at the end.
    // CharSet and Color are stored apart and return early.
    QFont font = f.font();
    if (sameText(name, QStringLiteral("Name"))) {
        font.setFamily(value);
    } else if (sameText(name, QStringLiteral("Size")) || sameText(name, QStringLiteral("Height"))) {
        const auto v = tryStrToInt(value);
        // Zero and non-numbers are refused for both Size and Height. A negative Size is refused.
        // Height takes the absolute value as the pixel size, so -16 and 16 both give 16 px, capped
        // at the int maximum.
        if (!v || *v == 0)
            return false;
        if (sameText(name, QStringLiteral("Size")) && *v > 0)
            font.setPointSize(*v);
        else if (sameText(name, QStringLiteral("Height")))
            font.setPixelSize(int(std::min<qint64>(std::abs(qint64(*v)), std::numeric_limits<int>::max())));
        else
            return false;
    } else if (sameText(name, QStringLiteral("Style"))) {
        const auto styled = withStyle(font, value);
        if (!styled)
            return false;
        font = *styled;
    } else if (sameText(name, QStringLiteral("CharSet"))) {
        const auto v = tryStrToInt(value);
        if (!v)
            return false;
        f.object->setProperty(kFontCharSetProperty, *v);
        return true;
    } else if (f.hasColor() && sameText(name, QStringLiteral("Color"))) {
        const auto v = tryStrToInt(value);
        if (!v)
            return false;
        f.setColor(*v);
        return true;
    } else {
        return false;
    }
    f.setFont(font);
    return true;
}

// Text joins the lines with line breaks and Count is their number; any other name is unknown.
std::optional<QString> stringsSubProperty(const QStringList &lines, const QString &name)
{
    if (sameText(name, QStringLiteral("Text")))
        return joinLines(lines);
    if (sameText(name, QStringLiteral("Count")))
        return QString::number(lines.size());
    return std::nullopt;
}

// A class-type property set as a whole: a font from the form files' font text, a string list
// from lines of text. False when the text does not fit.
bool setClassProperty(QObject *control, const QMetaProperty &p, ClassKind kind, const QString &value)
{
    // The text is split into lines. write's result is returned, so a property that cannot be
    // written gives false.
    if (kind == ClassKind::Strings)
        return p.write(control, splitLines(value));
    // From here on the property is a font. Bad font text throws, and SetControlProperty turns that
    // into its refusal. The colour is applied only where the target carries one.
    const FontWithColor f = TextToFont(value);   // EConvertError for a bad text
    const FontTarget target{control, p};
    target.setFont(f.font);
    if (target.hasColor())
        target.setColor(f.color);
    return true;
}

// ---- text of a control ------------------------------------------------------------------------

std::optional<QString> captionOf(QObject *control)
{
    // A published Caption wins. Otherwise a top-level window reports its title, and anything else
    // has no caption.
    if (const auto p = findPublishedProperty(control, QStringLiteral("Caption")))
        return p->read(control).toString();
    if (auto *w = qobject_cast<QWidget *>(control); w && w->isWindow())
        return w->windowTitle();   // a form's caption
    return std::nullopt;
}

// The items of a list or combo box, joined by line breaks; any other control gives an empty text.
QString itemsText(QObject *control)
{
    QStringList items;
    if (auto *list = qobject_cast<QListWidget *>(control))
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    return joinLines(items);
}

// Order matters: the caption first, then edit contents, then items. A control with both a Caption
// and items reads as its caption.
QString controlText(QObject *control)
{
    if (const auto caption = captionOf(control))
        return *caption;
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *memo = qobject_cast<QTextEdit *>(control))
        return memo->toPlainText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        return plain->toPlainText();
    return itemsText(control);
}

// The caption when the control has one, else its text buffer.
void setControlText(QObject *control, const QString &text)
{
    // A writable published Caption comes first, then a writable QString Text property, and only
    // then the widget kind. A non-editable combo box selects the item with exactly this text; when
    // none matches, findText's -1 leaves nothing selected.
    if (const auto p = findPublishedProperty(control, QStringLiteral("Caption")); p && p->isWritable()) {
        p->write(control, text);
        return;
    }
    if (const auto p = findPublishedProperty(control, QStringLiteral("Text"));
        p && p->isWritable() && p->metaType().id() == QMetaType::QString) {
        p->write(control, text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(text);
    } else if (auto *memo = qobject_cast<QTextEdit *>(control)) {
        memo->setPlainText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        plain->setPlainText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(text);
    } else if (auto *w = qobject_cast<QWidget *>(control); w && w->isWindow()) {
        w->setWindowTitle(text);
    }
}

// ---- published values -------------------------------------------------------------------------

QString publishedValue(QObject *control, const QMetaProperty &p)
{
    // A font reads as font text with its colour, or 0 where the property carries none. A string
    // list reads as joined lines and an object pointer as a reference text. Everything else goes
    // through propertyText.
    switch (classKind(p)) {
    case ClassKind::Font: {
        const FontTarget f{control, p};
        return FontToText(f.font(), f.hasColor() ? f.color() : 0);
    }
    case ClassKind::Strings:
        return joinLines(p.read(control).toStringList());
    case ClassKind::None:
        break;
    }
    if (p.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return referenceOf(p.read(control).value<QObject *>());
    QString text;
    propertyText(control, QString::fromLatin1(p.name()), text);
    return text;
}

// A class-type property must be writable and the text must fit. Other published properties and
// unpublished names go through setPropertyText. A window without a published Caption still takes a
// Caption as its title.
bool setPublishedValue(QObject *control, const QString &name, const QString &value)
{
    if (const auto p = findPublishedProperty(control, name)) {
        const ClassKind kind = classKind(p);
        if (kind != ClassKind::None)
            return p->isWritable() && setClassProperty(control, *p, kind, value);
        return setPropertyText(control, name, value);
    }
    if (auto *w = qobject_cast<QWidget *>(control); w && w->isWindow() && sameText(name, QStringLiteral("Caption"))) {
        w->setWindowTitle(value);
        return true;
    }
    return setPropertyText(control, name, value);   // dynamic properties and the name
}

// The current row or index, which is -1 when nothing is current. Other controls give nullopt, so
// ITEMINDEX falls through to the generic lookups.
std::optional<int> listIndex(QObject *control)
{
    if (auto *list = qobject_cast<QListWidget *>(control))
        return list->currentRow();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentIndex();
    return std::nullopt;
}

} // namespace

// ---- SetControlProperty / GetControlProperty --------------------------------------------------

void VLNControls::SetControlProperty(QObject *control, const QString &name, const QString &value)
{
    // Without a control, the message has an empty object name.
    if (!control)
        throw Exception(QStringLiteral("Unsuccessful change of property of object: .") + name + u'=' + value);
    try {
        auto *w = qobject_cast<QWidget *>(control);
        // Any name starting with ON binds the value as an event script. Names are compared in
        // exact case here, so callers pass them in upper case.
        if (name.startsWith(QLatin1String("ON"))) {
            BindEventScript(control, value, name);
        } else if (name == QLatin1String("TEXT")) {
            setControlText(control, value);
        } else if (name == QLatin1String("X") || name == QLatin1String("Y") || name == QLatin1String("W")
                   || name == QLatin1String("H")) {
            // Position and size need a widget. The value may be a floating text, which is
            // converted to an integer and then clamped.
            if (!w)
                refuse(control, name, value);
            // Kept within what a surface holds, as the published Left, Top, Width and Height
            // are: an object's size within an object's bound, a form's within a form's.
            const qint64 v = FloatTextToInt(value);
            // A design object's width or height is clamped to an object's bound; any other
            // widget's, such as a form's, is clamped to a form's.
            const auto extent = [w](qint64 size) { return asDesignObject(w) ? clampExtent(size) : clampFormExtent(size); };
            if (name == QLatin1String("X"))
                w->move(clampCoordinate(v), w->y());
            else if (name == QLatin1String("Y"))
                w->move(w->x(), clampCoordinate(v));
            else if (name == QLatin1String("W"))
                w->resize(extent(v), w->height());
            else
                w->resize(w->width(), extent(v));
        } else if (name == QLatin1String("URL")) {
            auto *browser = qobject_cast<TVLNBrowser *>(control);
            if (!browser)
                refuse(control, name, value);
            QString url = value;
            // Each pair of backslashes in the value becomes a single backslash before the browser
            // takes it.
            browser->putUrl(url.replace(QStringLiteral("\\\\"), QStringLiteral("\\")));
        } else if (!setPublishedValue(control, name, value)) {
            refuse(control, name, value);
        }
    } catch (const std::exception &) {
        // Any std::exception from the steps above, a failed parse included, becomes this refusal,
        // so callers see one kind of error.
        refuse(control, name, value);
    }
}

QString VLNControls::GetControlProperty(QObject *control, const QString &name)
{
    // A null control reads as the nil reference.
    if (!control)
        return NilReference;
    const auto *w = qobject_cast<QWidget *>(control);
    if (name == QLatin1String("TEXT"))
        return controlText(control);
    // Geometry and state answer to both the short and the long names. A control that is no widget
    // skips to the generic lookups.
    if (w) {
        if (name == QLatin1String("X") || name == QLatin1String("LEFT"))
            return QString::number(w->x());
        if (name == QLatin1String("Y") || name == QLatin1String("TOP"))
            return QString::number(w->y());
        if (name == QLatin1String("W") || name == QLatin1String("WIDTH"))
            return QString::number(w->width());
        if (name == QLatin1String("H") || name == QLatin1String("HEIGHT"))
            return QString::number(w->height());
        if (name == QLatin1String("ENABLED"))
            return BoolToText(w->isEnabled());
        if (name == QLatin1String("VISIBLE")) {
            const DesignObject *d = asDesignObject(control);
            // A design object answers from its own flag. Another widget reads as visible unless it
            // was hidden itself, whatever the state of its parents.
            return BoolToText(d ? d->getVisible() : !w->isHidden());   // its own flag
        }
    }
    if (name == QLatin1String("ITEMINDEX"))
        if (const auto index = listIndex(control))
            return QString::number(*index);
    if (name == QLatin1String("URL"))
        if (const auto *browser = qobject_cast<TVLNBrowser *>(control))
            return browser->getUrl();
    // The lookups run in order: a published property, a Caption, then any text property. A name
    // that matches none returns the control's own reference, so the script gets the control as an
    // object.
    if (const auto p = findPublishedProperty(control, name))
        return publishedValue(control, *p);
    if (const auto caption = captionOf(control); caption && sameText(name, QStringLiteral("Caption")))
        return *caption;
    QString value;
    if (propertyText(control, name, value))
        return value;
    return referenceOf(control);   // the control itself as an object value
}

// ---- dotted paths ---------------------------------------------------------------------------

void VLNControls::SetPropertyPath(QObject *component, const QString &path, const QString &value)
{
    QString first, rest;
    splitFirst(path, first, rest);
    // PARENT takes a control reference as its value and moves the control under that control.
    if (first == QLatin1String("PARENT")) {
        auto *w = qobject_cast<QWidget *>(component);
        auto *parent = qobject_cast<QWidget *>(objectOfReference(value));
        // Nothing, a stale number, the control itself or one of its own children: refused.
        if (!w || !parent || isFreedControl(parent) || parent == w || w->isAncestorOf(parent))
            refuse(component, first, value);
        // A design object reparents through its own routine. Another widget keeps its position,
        // and it is shown again where needed, since setParent leaves a widget hidden.
        if (asDesignObject(w)) {
            setDesignObjectParent(w, parent);
        } else {
            // A widget flagged as unplaced counts as shown even while hidden. The flag is cleared
            // now that the widget gets a parent.
            const bool shown = !w->isHidden() || w->property(UnplacedControl).toBool();
            w->setProperty(UnplacedControl, QVariant());
            const QPoint at = w->pos();
            w->setParent(parent);
            w->move(at);
            w->setVisible(shown);
        }
        return;
    }
    const auto p = findPublishedProperty(component, first);
    // A font or string list followed by a further path sets a sub-property, e.g. "FONT.SIZE" =
    // "12"; of a string list only Text can be set. Elements past the second are ignored, so
    // "FONT.SIZE.X" sets Size.
    if (classKind(p) != ClassKind::None && !rest.isEmpty()) {
        QString sub, beyond;
        splitFirst(rest, sub, beyond);
        const bool done = classKind(p) == ClassKind::Font
                              ? setFontSubProperty(FontTarget{component, *p}, sub, value)
                              : sameText(sub, QStringLiteral("Text")) && p->write(component, splitLines(value));
        // The refusal names the first two elements of the path.
        if (!done)
            refuse(component, first + u'.' + sub, value);
        return;
    }
    // Any other path sets the property named by its first element only.
    SetControlProperty(component, first, value);
}

// When a class-type property, with no further path, is assigned a control reference, it copies
// that control's property of the same name. Any other value is set as text through
// SetPropertyPath.
void VLNControls::SetPropertyPathFromValue(QObject *component, const QString &path, const QVariant &value)
{
    QString first, rest;
    splitFirst(path, first, rest);
    const auto p = findPublishedProperty(component, first);
    const ClassKind kind = classKind(p);
    const QString text = VariantToString(value);
    QObject *source = text.startsWith(ControlMark) ? objectOfReference(text) : nullptr;
    if (kind == ClassKind::None || !rest.isEmpty() || !source) {
        SetPropertyPath(component, path, text);
        return;
    }
    // Assigned from the same property of the control the value refers to.
    const auto from = findPublishedProperty(source, first);
    // The source must have a property of that name of the same class kind, or the assignment is
    // refused.
    if (classKind(from) != kind)
        refuse(component, first, text);
    if (kind == ClassKind::Strings) {
        p->write(component, from->read(source));
        return;
    }
    const FontTarget to{component, *p}, sourceFont{source, *from};
    to.setFont(sourceFont.font());
    // The colour is copied only where both ends carry one.
    if (to.hasColor() && sourceFont.hasColor())
        to.setColor(sourceFont.color());
}

QString VLNControls::GetPropertyPath(QObject *component, const QString &path)
{
    if (!component)
        return NilReference;
    QString first, rest;
    splitFirst(path, first, rest);
    // An empty path gives the control's own reference.
    if (first.isEmpty())
        return referenceOf(component);
    const auto p = findPublishedProperty(component, first);
    const ClassKind kind = classKind(p);
    if (kind != ClassKind::None && !rest.isEmpty()) {
        QString sub, beyond;
        splitFirst(rest, sub, beyond);
        const auto value = kind == ClassKind::Font ? fontSubProperty(FontTarget{component, *p}, sub)
                                                   : stringsSubProperty(p->read(component).toStringList(), sub);
        // An unknown sub-property reads as the control's reference.
        return value ? *value : referenceOf(component);
    }
    return GetControlProperty(component, first);
}

// Each leading element that names a component owned by the current one descends into it:
// "PANEL1.EDIT1.TEXT" reaches EDIT1 and then reads TEXT. A path ending on a component, e.g.
// "PANEL1", gives that component's reference through the empty-path case of GetPropertyPath.
QString VLNControls::GetObjectValue(QObject *component, const QString &path)
{
    if (!component)
        return QStringLiteral("@0000");
    QString first, rest;
    splitFirst(path, first, rest);
    if (QObject *owned = findComponent(component, first))
        return GetObjectValue(owned, rest);
    return GetPropertyPath(component, path);
}

QString VLNControls::GetObjectPathValue(const QString &path)
{
    QString property;
    QObject *object = FindObjectByPath(path, property);
    // An object that is not found, or a path with no property after the object, gives "%%none%%".
    if (!object || property.isEmpty())
        return QStringLiteral("%%none%%");
    return GetObjectValue(object, property);
}

} // namespace vrl::script
