/*
 * Implements the form-file helpers declared in the header. objectCount and formFileFault inspect a
 * TVirtualIniFile's sections. readFormSettings and writeFormSettings move the keys of section main
 * between the store and a FormSettings record, and leave loading and saving the store to the
 * caller. The rest convert between stored texts and values (type keys, event prefixes, fonts,
 * anchors, cursors), mostly by linear search of constant tables, so the first matching table entry
 * decides the result.
 */
#include "projectfiles/formfile.h"

#include "projectfiles/virtualinifile.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "text/numbers.h"

#include <algorithm>

namespace vrl::formfile {

// objectSection(3) gives "obj_3".
QString objectSection(int number)
{
    return kObjectSectionPrefix + QString::number(number);
}

int objectCount(const TVirtualIniFile &store)
{
    int highest = 0;
    for (const QString &section : store.readSections())
        if (startsWithText(section, kObjectSectionPrefix)) {
            bool ok = false;
            // A suffix that is no integer, as in "obj_x", is ignored; "obj_7" raises the highest
            // to 7.
            const int n = section.mid(kObjectSectionPrefix.size()).toInt(&ok);
            if (ok && n > highest)
                highest = n;
        }
    // obj_count 10 with obj_7 as the highest section gives 7; a missing obj_count gives 0 whatever
    // sections exist.
    return std::min(store.readInteger(kMainSection, key::obj_count, 0), highest);
}

QString formFileFault(const QByteArray &bytes)
{
    // Checked before parsing so binary files get their own message instead of a missing-section
    // one.
    if (bytes.contains('\0'))
        return QStringLiteral("в нем двоичные данные, а не текст");
    TVirtualIniFile store;
    store.loadFromBytes(bytes);
    // Only the presence of the section counts; an empty [main] still makes the bytes a form.
    for (const QString &section : store.readSections())
        if (sameText(section, kMainSection))
            return {};
    return QStringLiteral("в нем нет раздела [main]");
}

QString notAFormMessage(const QString &path, const QString &fault)
{
    return QStringLiteral("Файл \"%1\" не является файлом формы: %2.").arg(path, fault);
}

FormSettings readFormSettings(const TVirtualIniFile &store, const QString &makerSite)
{
    // A default-constructed record supplies each missing key's fallback, so the defaults live only
    // in the struct's initializers; the caption is the exception because its default depends on
    // makerSite.
    const FormSettings d;
    const QString m = kMainSection;
    auto text = [&](QLatin1StringView k, const QString &def) { return store.readString(m, k, def); };
    auto integer = [&](QLatin1StringView k, int def) { return store.readInteger(m, k, def); };
    auto boolean = [&](QLatin1StringView k, bool def) { return store.readBool(m, k, def); };
    FormSettings s;
    s.caption = text(key::caption, FormSettings::defaultCaption(makerSite));
    s.color = integer(key::color, d.color);
    s.w = integer(key::w, d.w);
    s.h = integer(key::h, d.h);
    s.left = integer(key::left, d.left);
    s.top = integer(key::top, d.top);
    s.transparent = boolean(key::transparent, d.transparent);
    s.transparent_color = integer(key::transparent_color, d.transparent_color);
    s.alpha_blend = integer(key::alpha_blend, d.alpha_blend);
    s.ws = integer(key::ws, d.ws);
    s.fr = boolean(key::fr, d.fr);
    s.ver = text(key::ver, d.ver);
    s.animation = integer(key::animation, d.animation);
    s.window = integer(key::window, d.window);
    s.auto_size = boolean(key::auto_size, d.auto_size);
    s.auto_scroll = boolean(key::auto_scroll, d.auto_scroll);
    s.move = boolean(key::move, d.move);
    s.i_sys = boolean(key::i_sys, d.i_sys);
    s.i_min = boolean(key::i_min, d.i_min);
    s.i_max = boolean(key::i_max, d.i_max);
    s.err = boolean(key::err, d.err);
    s.Snap = boolean(key::Snap, d.Snap);
    s.SnapValue = text(key::SnapValue, d.SnapValue);
    s.SkinFull = boolean(key::SkinFull, d.SkinFull);
    s.SkinFont = boolean(key::SkinFont, d.SkinFont);
    s.SkinColor = boolean(key::SkinColor, d.SkinColor);
    s.DoubleBuffer = boolean(key::DoubleBuffer, d.DoubleBuffer);
    // Read as stored; readers of objects should use objectCount, which clamps it to the sections
    // present.
    s.obj_count = integer(key::obj_count, d.obj_count);
    return s;
}

void writeFormSettings(TVirtualIniFile &store, const FormSettings &s, bool withWindowDialog)
{
    const QString m = kMainSection;
    store.writeString(m, key::caption, s.caption);
    store.writeInteger(m, key::color, s.color);
    store.writeInteger(m, key::w, s.w);
    store.writeInteger(m, key::h, s.h);
    store.writeInteger(m, key::left, s.left);
    store.writeInteger(m, key::top, s.top);
    store.writeBool(m, key::transparent, s.transparent);
    store.writeInteger(m, key::transparent_color, s.transparent_color);
    store.writeInteger(m, key::alpha_blend, s.alpha_blend);
    store.writeInteger(m, key::ws, s.ws);
    // Written as 1 whatever s.fr holds.
    store.writeBool(m, key::fr, true); // always 1
    store.writeString(m, key::ver, s.ver);
    store.writeInteger(m, key::animation, s.animation);
    store.writeInteger(m, key::window, s.window);
    // Returning here leaves any auto_size to DoubleBuffer keys already in the store untouched,
    // since the section is not erased.
    if (!withWindowDialog)
        return;
    store.writeBool(m, key::auto_size, s.auto_size);
    store.writeBool(m, key::auto_scroll, s.auto_scroll);
    store.writeBool(m, key::move, s.move);
    store.writeBool(m, key::i_sys, s.i_sys);
    store.writeBool(m, key::i_min, s.i_min);
    store.writeBool(m, key::i_max, s.i_max);
    store.writeBool(m, key::err, s.err);
    store.writeBool(m, key::Snap, s.Snap);
    store.writeString(m, key::SnapValue, s.SnapValue);
    store.writeBool(m, key::SkinFull, s.SkinFull);
    store.writeBool(m, key::SkinFont, s.SkinFont);
    store.writeBool(m, key::SkinColor, s.SkinColor);
    store.writeBool(m, key::DoubleBuffer, s.DoubleBuffer);
}

QString classForTypeKey(const QString &typeKey)
{
    // Comparison is exact and case-sensitive; text matching no typeKey gives "".
    for (const TypeClass &t : kTypeClasses)
        if (typeKey == t.typeKey)
            return t.className;
    return {};
}

QString typeKeyForClass(const QString &className)
{
    for (const TypeClass &t : kTypeClasses)
        if (className == t.className)
            return t.typeKey;
    return {};
}

QChar eventListPrefix(const QString &property)
{
    for (const EventList &e : kEventLists)
        if (property == e.property)
            return e.prefix;
    return {};
}

// TColor goes through QString::number, so its stored text follows TColor's own type.
QString colorToText(TColor color)
{
    return QString::number(color);
}

QString fontToText(const FontRecord &font)
{
    // Styles are appended in the fixed order b, i, u, s, the order textToFont searches for them.
    QString text = font.face + u',' + QString::number(font.size) + u',' + QString::number(font.color);
    if (font.bold)
        text += QLatin1String(",b");
    if (font.italic)
        text += QLatin1String(",i");
    if (font.underline)
        text += QLatin1String(",u");
    if (font.strikeOut)
        text += QLatin1String(",s");
    return text;
}

FontRecord textToFont(const QString &text)
{
    // Each field is the text before the next comma (nothing when there is none), then that
    // field and its comma are cut off the front.
    QString rest = text;
    // With no comma, comma is -1: left(0) yields "" and remove(0, 0) leaves rest unchanged.
    auto field = [&rest]() {
        const qsizetype comma = rest.indexOf(u',');
        const QString value = rest.left(comma < 0 ? 0 : comma);
        rest.remove(0, comma + 1);
        return value;
    };
    FontRecord font;
    font.face = field();
    // "Arial,12,255,b,u" gives face "Arial", then size 12, leaving rest "255,b,u".
    font.size = strToInt(field());
    const qsizetype comma = rest.indexOf(u',');
    // The colour is the last positional field and may have no trailing comma, so the whole rest is
    // taken then, unlike field().
    font.color = strToInt(comma < 0 ? rest : rest.left(comma));
    // Searched in rest, which still begins with the colour digits; each token needs its comma, so
    // the digits cannot match.
    font.bold = rest.contains(QLatin1String(",b"));
    font.italic = rest.contains(QLatin1String(",i"));
    font.underline = rest.contains(QLatin1String(",u"));
    font.strikeOut = rest.contains(QLatin1String(",s"));
    return font;
}

namespace {

struct AnchorName {
    Qt::Edge edge;
    QLatin1StringView name;
};
// The table order fixes the order anchorsToText writes names in.
constexpr std::array<AnchorName, 4> kAnchorNames{{
    {Qt::LeftEdge, QLatin1StringView("akLeft")},
    {Qt::TopEdge, QLatin1StringView("akTop")},
    {Qt::RightEdge, QLatin1StringView("akRight")},
    {Qt::BottomEdge, QLatin1StringView("akBottom")},
}};

} // namespace

QString anchorsToText(Qt::Edges anchors)
{
    QStringList names;
    for (const AnchorName &a : kAnchorNames)
        if (anchors.testFlag(a.edge))
            names << a.name;
    // The empty set gives "".
    return names.join(u',');
}

Qt::Edges textToAnchors(const QString &text)
{
    QString inner = text.trimmed();
    // Brackets are stripped only when both are present; a single one stays and makes the name
    // unknown.
    if (inner.startsWith(u'[') && inner.endsWith(u']'))
        inner = inner.mid(1, inner.size() - 2);
    Qt::Edges anchors;
    for (const QString &part : inner.split(u',', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        bool known = false;
        // Names are compared with sameText and the loop does not stop at the first match.
        for (const AnchorName &a : kAnchorNames) {
            if (sameText(name, a.name)) {
                anchors |= a.edge;
                known = true;
            }
        }
        // One unknown name throws, and the edges gathered so far are not returned.
        if (!known)
            throw EConvertError(QStringLiteral("Invalid property element: %1").arg(name));
    }
    return anchors;
}

namespace {

struct CursorShapeOf {
    int number;
    Qt::CursorShape shape;
};
// The first entry of a shape is the number a shape maps back to.
constexpr std::array<CursorShapeOf, 22> kCursorShapes{{
    {cursor::crDefault, Qt::ArrowCursor},
    {cursor::crNone, Qt::BlankCursor},
    {cursor::crArrow, Qt::ArrowCursor},
    {cursor::crCross, Qt::CrossCursor},
    {cursor::crIBeam, Qt::IBeamCursor},
    {cursor::crSizeNESW, Qt::SizeBDiagCursor},
    {cursor::crSizeNS, Qt::SizeVerCursor},
    {cursor::crSizeNWSE, Qt::SizeFDiagCursor},
    {cursor::crSizeWE, Qt::SizeHorCursor},
    {cursor::crUpArrow, Qt::UpArrowCursor},
    {cursor::crHourGlass, Qt::WaitCursor},
    {cursor::crDrag, Qt::DragCopyCursor},
    {cursor::crNoDrop, Qt::ForbiddenCursor},
    {cursor::crHSplit, Qt::SplitHCursor},
    {cursor::crVSplit, Qt::SplitVCursor},
    {cursor::crMultiDrag, Qt::DragCopyCursor},
    {cursor::crSQLWait, Qt::WaitCursor},
    {cursor::crNo, Qt::ForbiddenCursor},
    {cursor::crAppStart, Qt::BusyCursor},
    {cursor::crHelp, Qt::WhatsThisCursor},
    {cursor::crHandPoint, Qt::PointingHandCursor},
    {cursor::crSizeAll, Qt::SizeAllCursor},
}};

} // namespace

// crSize shares -22 with crSizeAll and so maps too; crDefault and crArrow both give the arrow.
Qt::CursorShape cursorShape(int cursorNumber)
{
    for (const CursorShapeOf &c : kCursorShapes)
        if (c.number == cursorNumber)
            return c.shape;
    return Qt::ArrowCursor;
}

// The first entry wins: ArrowCursor gives crDefault (0), not crArrow; DragCopyCursor gives crDrag;
// WaitCursor gives crHourGlass.
std::optional<int> cursorNumber(Qt::CursorShape shape)
{
    for (const CursorShapeOf &c : kCursorShapes)
        if (c.shape == shape)
            return c.number;
    return std::nullopt;
}

} // namespace vrl::formfile
