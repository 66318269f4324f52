/*
 * Produces the completion pop-up's entries and reads its markup. Entries come from an object's
 * meta-properties, limited to classes whose names do not start with Q, from a fixed Font set, from
 * object names, and from the paired lists of CompList.lst. Display strings carry \style{+B}-like
 * and \color{} commands; CompList.lst's bracket tags are rewritten into them, and
 * parseCompletionMarkup turns them into merged styled runs. completionContextAt finds the word the
 * pop-up filters on, or the object name before a dot, and completionCancelled rejects numbers,
 * quotes and comments.
 */
#include "scripteditors/completionlist.h"

#include "platform/colors.h"
#include "script/varlist.h"
#include "text/exceptions.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <QFileInfo>
#include <QMetaProperty>

namespace vrl {

namespace {

// The class library's names of the type kinds a published property can have.
QString kindName(const QMetaProperty &p)
{
    // Enumerations are tested first, so an enum property is Set or Enum whatever its meta type;
    // flag enums give Set.
    if (p.isEnumType())
        return p.isFlagType() ? QStringLiteral("Set") : QStringLiteral("Enum");
    const QMetaType type = p.metaType();
    // Any pointer to a QObject is a Class before the type id is looked at.
    if (type.flags() & QMetaType::PointerToQObject)
        return QStringLiteral("Class");
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QStringLiteral("Integer");
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QStringLiteral("Char");
    case QMetaType::Bool:   // Boolean is an enumeration in the class library
        return QStringLiteral("Enum");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("Float");
    case QMetaType::QChar:
        return QStringLiteral("WChar");
    case QMetaType::QString:
        return QStringLiteral("AnsiString");
    case QMetaType::QVariant:
        return QStringLiteral("Variant");
    case QMetaType::QFont:
    case QMetaType::QStringList:
    case QMetaType::QPixmap:
    case QMetaType::QImage:
    case QMetaType::QIcon:
    case QMetaType::QCursor:
        return QStringLiteral("Class");
    default:
        // Every other type falls through to this name.
        return QStringLiteral("Unknow");
    }
}

bool isQtClass(const QMetaObject *meta)
{
    // A class counts as the library's when its name starts with 'Q'; the walk in
    // publishedProperties stops at the first such class.
    return meta->className()[0] == 'Q';
}

const QString kBoldOn = QStringLiteral("\\style{+B}");
const QString kBoldOff = QStringLiteral("\\style{-B}");

} // namespace

QList<PublishedProperty> publishedProperties(const QObject *object)
{
    QList<PublishedProperty> properties;
    if (!object)
        return properties;
    // For a chain MyButton, MyBase, QPushButton, only MyBase and MyButton are collected.
    // Prepending puts the base first, so MyBase's properties are listed before MyButton's.
    QList<const QMetaObject *> classes;
    for (const QMetaObject *meta = object->metaObject(); meta && !isQtClass(meta); meta = meta->superClass())
        classes.prepend(meta);
    for (const QMetaObject *meta : std::as_const(classes))
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            properties.append({QString::fromLatin1(p.name()), kindName(p)});
        }
    return properties;
}

QList<PublishedProperty> fontProperties()
{
    return {
        {QStringLiteral("Charset"), QStringLiteral("Integer")},
        {QStringLiteral("Color"), QStringLiteral("Integer")},
        {QStringLiteral("Height"), QStringLiteral("Integer")},
        {QStringLiteral("Name"), QStringLiteral("AnsiString")},
        {QStringLiteral("Pitch"), QStringLiteral("Enum")},
        {QStringLiteral("Size"), QStringLiteral("Integer")},
        {QStringLiteral("Style"), QStringLiteral("Set")},
    };
}

QList<PublishedProperty> stringListProperties()
{
    // A string list publishes nothing; its members come from CompList.lst.
    return {};
}

QList<CompletionItem> objectItems(const QStringList &names)
{
    QList<CompletionItem> items;
    // "Button1" gives the display "object \style{+B}Button1\style{-B}".
    for (const QString &name : names)
        items.append({name, QStringLiteral("object ") + kBoldOn + name + kBoldOff});
    return items;
}

QList<CompletionItem> propertyItems(const QList<PublishedProperty> &properties)
{
    QList<CompletionItem> items;
    for (const PublishedProperty &p : properties)
        items.append({p.name, QStringLiteral("\\Color{$00EDB689}property \\Color{clBlack}") + kBoldOn + p.name
                                  + kBoldOff + QStringLiteral(" \\Style{+B}\\Color{clGray}") + p.kind});
    return items;
}

QString compListDisplay(const QString &text)
{
    // Tags are replaced in this order and case-insensitively: "[b]Hi[/B]" becomes
    // "\style{+B}Hi\style{-B}".
    static const std::pair<QString, QString> tags[] = {
        {QStringLiteral("[B]"), QStringLiteral("\\style{+B}")},
        {QStringLiteral("[/B]"), QStringLiteral("\\style{-B}")},
        {QStringLiteral("[I]"), QStringLiteral("\\style{+I}")},
        {QStringLiteral("[/I]"), QStringLiteral("\\style{-I}")},
        {QStringLiteral("[U]"), QStringLiteral("\\style{+U}")},
        {QStringLiteral("[/U]"), QStringLiteral("\\style{-U}")},
        {QStringLiteral("[$R]"), QStringLiteral("\\color{$CC}")},
        {QStringLiteral("[$B]"), QStringLiteral("\\color{clBlack}")},
        {QStringLiteral("[$G]"), QStringLiteral("\\color{clGreen}")},
        {QStringLiteral("[$GR]"), QStringLiteral("\\color{clGray}")},
        {QStringLiteral("[$S]"), QStringLiteral("\\color{clSilver}")},
    };
    QString out = text;
    for (const auto &[tag, markup] : tags)
        out.replace(tag, markup, Qt::CaseInsensitive);
    return out;
}

QList<CompletionItem> loadCompList(const QString &path)
{
    QList<CompletionItem> items;
    // A missing file gives no entries and no error.
    if (!QFileInfo(path).isFile())
        return items;
    script::TBiStringList lists;
    lists.LoadFromFile(path);
    // Names and displays pair by index; entries beyond the shorter of the two lists are dropped.
    for (qsizetype i = 0; i < lists.items.size() && i < lists.items2.size(); ++i)
        items.append({lists.items.at(i), compListDisplay(lists.items2.at(i))});
    return items;
}

// --- the word the pop-up opens on ----------------------------------------------------------------

bool isEndOfTokenChar(QChar c)
{
    return QStringView(u"()[]. ").contains(c);
}

namespace {

bool endsWord(QChar c)
{
    // Control characters and space (code 32 or below) end a word, as do the token ends and '=',
    // ',' and ';'.
    return c.unicode() <= 32 || isEndOfTokenChar(c) || c == u'=' || c == u',' || c == u';';
}

int wordStart(const QString &line, int end)
{
    int start = end;
    // Scans back from end until a word-ending character or the line's start.
    while (start > 0 && !endsWord(line.at(start - 1)))
        --start;
    return start;
}

} // namespace

CompletionContext completionContextAt(const QString &line, int cursor)
{
    // A cursor past either end is clamped to the line.
    cursor = qBound(0, cursor, int(line.size()));
    CompletionContext context;
    context.filterStart = wordStart(line, cursor);
    const int before = context.filterStart - 1;
    // After a dot the word is the object before it: "Form1.Col" with the cursor at 9 gives
    // filterStart 6 and word "Form1". "abc Fo" with the cursor at 6 gives filterStart 4 and word
    // "Fo".
    if (before >= 0 && line.at(before) == u'.') {
        const int start = wordStart(line, before);
        context.word = line.mid(start, before - start);
    } else {
        context.word = line.mid(context.filterStart, cursor - context.filterStart);
    }
    return context;
}

bool completionCancelled(const QString &word)
{
    // A word that trims to an integer per tryStrToInt ("42"), or that starts with a quote or "//",
    // cancels the pop-up.
    return tryStrToInt(trim(word)).has_value() || word.startsWith(u'"') || word.startsWith(u'\'')
           || word.startsWith(QLatin1String("//"));
}

// --- display markup --------------------------------------------------------------------------------

QList<StyledRun> parseCompletionMarkup(const QString &display)
{
    // "object \style{+B}Btn\style{-B}" gives two runs: "object " in the plain style and "Btn" in
    // bold.
    QList<StyledRun> runs;
    StyledRun style;
    // A run ends where the style changes; text in the same style joins the run before.
    const auto flush = [&] {
        if (style.text.isEmpty())
            return;
        StyledRun *last = runs.isEmpty() ? nullptr : &runs.last();
        if (last && last->bold == style.bold && last->italic == style.italic && last->underline == style.underline
            && last->color == style.color)
            last->text += style.text;
        else
            runs.append(style);
        style.text.clear();
    };
    qsizetype i = 0;
    while (i < display.size()) {
        if (display.at(i) == u'\\') {
            const qsizetype open = display.indexOf(u'{', i);
            const qsizetype close = open < 0 ? -1 : display.indexOf(u'}', open);
            // With no '{' and '}' after the backslash, the backslash stays as ordinary text.
            if (close > 0) {
                const QString command = display.mid(i + 1, open - i - 1).toLower();
                const QString argument = display.mid(open + 1, close - open - 1);
                if (command == QLatin1String("style") && argument.size() == 2
                    && (argument.at(0) == u'+' || argument.at(0) == u'-')) {
                    const bool on = argument.at(0) == u'+';
                    const QChar which = argument.at(1).toUpper();
                    flush();
                    if (which == u'B')
                        style.bold = on;
                    else if (which == u'I')
                        style.italic = on;
                    else if (which == u'U')
                        style.underline = on;
                    i = close + 1;
                    continue;
                }
                // The colour is read by stringToColor, which throws Exception for text it cannot
                // read.
                if (command == QLatin1String("color")) {
                    flush();
                    try {
                        style.color = toQColor(stringToColor(argument));
                    } catch (const Exception &) {
                        // An unknown colour leaves the colour as it was.
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // Plain characters and unrecognised commands are kept as literal text.
        style.text += display.at(i++);
    }
    flush();
    return runs;
}

} // namespace vrl
