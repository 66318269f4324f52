#pragma once
// The action-line format: the one-statement lines that the event editor shows and the action
// dialogs read and write, and the naming rules by which a dialog's input controls designate
// the parts of a line. Pure functions; the dialog base (actionform.h) applies them.
//
// Shapes: Call(a,b,c), target=value, If (condition), // comment, a bare word. Inside a
// parameter a line break is written as the four characters \n\r; with MagicQuites the values
// of quoting controls carry a back quote at each end.
#include <QString>
#include <QStringList>

namespace vrl {

// Parameter slots of a dialog: Param[1] .. Param[9].
inline constexpr int kParamSlots = 9;

// What a control's name designates (matched upper-cased, except the quoting sign "cm").
enum class ActionSlot {
    None,       // the derived dialog's own control
    Param,      // "PR" and a digit 1 to 9: that Param slot
    Object,     // "OBJ1...": ObjectParam
    ParamText,  // "PRMS...": ParamText (and Param[1] on OK)
    Comment,    // "COMMENT...": the comment of a "//" line (Param[1] on OK)
};
enum class ActionPicker {
    None,
    Value,     // "_DLG": the path and value picker
    Property,  // "_PROP": the property picker
    Object,    // "_OBJ": the object picker
};
struct ActionDesignation {
    ActionSlot slot = ActionSlot::None;
    int index = 0;          // the Param slot for ActionSlot::Param
    ActionPicker picker = ActionPicker::None;
    bool quoted = false;    // the name contains "cm" as written
};
ActionDesignation DesignationOfName(const QString &name);

// A line split into the parts the dialogs fill their slots from.
struct ActionLineParts {
    enum Shape { Plain, Assignment, Call };
    Shape shape = Plain;
    // Assignment: split at the first "=" outside quotes and brackets.
    QString target;        // the text before it (Param[1])
    // ObjectParam: the target up to its last "." ("" without one); for a plain line that names
    // an object's method (Video_1.Play), the line up to its last ".".
    QString object;
    QString value;         // the text after it (Param[2])
    // Call (a "(" outside quotes, no assignment): the text between the first "(" and the last
    // ")", and its comma-separated fields as written (quotes and brackets kept). All fields
    // are kept here; a dialog fills no slot past the ninth.
    QString paramText;
    QStringList params;
    // A line that begins with "//": the trimmed text after it.
    bool comment = false;
    QString commentText;
};
ActionLineParts ParseActionLine(const QString &line);

// A memo's text as one parameter: every line break (CR LF, LF or CR) becomes \n\r.
QString EscapeLineBreaks(const QString &text);
// Every \n\r (any case) becomes CR LF.
QString UnescapeLineBreaks(const QString &text);

// The back quotes of a quoting control's value: added at each end, and taken off when the
// value both begins and ends with one. A value that ends in a backslash gets "[]" before its
// closing quote (C:\Docs\ is written `C:\Docs\[]`), which the executor drops and taking the
// quotes off drops too.
QString AddBackQuotes(const QString &value);
QString RemoveBackQuotes(const QString &value);

// A folder's system variable written right before a name ($Prog_Dir$slides.ini) makes one
// word with it, which a back-quoted text keeps as written; a "\" put between them
// ($Prog_Dir$\slides.ini) lets the folder's path reach the command. Other text is unchanged.
QString SeparateFolderVariables(const QString &value);

// Form names that may become file names (Config/<Form>.ini and the like): a letter or "_",
// then letters, digits and "_".
bool IsFormIdentifier(const QString &name);

} // namespace vrl
