#pragma once
// What the code editor's completion pop-up offers: the design surface's objects, the published
// properties of an object, a font or a string list, and the entries of Temples/CompList.lst.
// Each entry has the text it inserts and a display text with markup ("\style{+B}",
// "\color{clGray}", ...) that the pop-up draws.
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vrl {

struct CompletionItem {
    QString insert;
    QString display;
    bool operator==(const CompletionItem &) const = default;
};

// One published property and the class library's name of its kind ("Integer", "Enum", ...).
struct PublishedProperty {
    QString name;
    QString kind;
};

// The published properties of an object: the Qt properties its design class and the design
// classes it derives from declare (those of Qt's own classes are not published), base first.
QList<PublishedProperty> publishedProperties(const QObject *object);
// The published properties of a font and of a string list.
QList<PublishedProperty> fontProperties();
QList<PublishedProperty> stringListProperties();

// "object \style{+B}Name\style{-B}" per object name.
QList<CompletionItem> objectItems(const QStringList &names);
// The property display of the completion list per property.
QList<CompletionItem> propertyItems(const QList<PublishedProperty> &properties);

// The formatting tags of CompList.lst ("[B]", "[$GR]", ...) as markup, all occurrences, any
// case, in their fixed order.
QString compListDisplay(const QString &text);
// Temples/CompList.lst read as a two-list file (odd lines insert, even lines display) with the
// tags replaced; no file gives nothing, an unpaired last line is left out.
QList<CompletionItem> loadCompList(const QString &path);

// --- the word the pop-up opens on --------------------------------------------------------------

// Where completion stands in a line: the text typed so far (from filterStart to the cursor)
// and the word the list is made for: the word before a "." in front of the typed text (the
// object whose members are listed), else the typed text itself. Words stop at blanks, at the
// end-of-token characters "()[]." and at "=", "," and ";".
struct CompletionContext {
    QString word;
    int filterStart = 0;
};
CompletionContext completionContextAt(const QString &line, int cursor);

// The pop-up is cancelled for an integer number, a quoted word and a "//" comment.
bool completionCancelled(const QString &word);

// Whether a character completes the selected entry before it is typed.
bool isEndOfTokenChar(QChar c);

// --- display markup ----------------------------------------------------------------------------

struct StyledRun {
    QString text;
    bool bold = false, italic = false, underline = false;
    QColor color;   // invalid: the default text colour
    bool operator==(const StyledRun &) const = default;
};
// The runs of a display text: "\style{+B}"/"{-B}" (and I, U) switch styles, "\color{C}" takes a
// colour name or "$" number; command names ignore case. Other text is shown as written.
QList<StyledRun> parseCompletionMarkup(const QString &display);

} // namespace vrl
