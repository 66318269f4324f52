#pragma once
// User-defined actions: `.vrl4` definition files (INI text) that describe one command each,
// its catalogue entry, its script template and the input controls of its dialog. One plain
// TTActionForm is built per definition that has controls; its OK fills the template with the
// dialog's slots (FillActionTemplate).
//
// Sections: MAIN (Name, Description, Hint, Cap, Author, Version, Year, TEMA), REGISTRATION
// (Form, Cap, Sub, Mask, pic32), ADD (Str), FORM (CompCount, Width), COMP1 ... COMP<CompCount>
// (Name, Type, Text, Checked, TextStyle, i1, i2, ...).
//
// A definition comes from outside (action packages), so its form name must be an identifier
// that names no window of the designer other than an earlier definition's dialog; otherwise
// it gets no dialog.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace vrl {

class TTActionForm;

// One COMP<n> section.
struct ActionComponent {
    QString name;
    QString type;        // "TLabel", "TKLVEditBtn", "TComboBox", "TCheckBox", "TEdit" (exact)
    QString text;
    bool checked = false;
    bool textStyle = false;   // an editable combo box
    QStringList items;        // i1, i2, ... up to the first missing key
    bool operator==(const ActionComponent &) const = default;
};

// A definition as the dialog build and the builder read it; absent keys give "" (Hint
// "...").
struct ActionDefinition {
    QString name, description, hint = QStringLiteral("..."), cap, author, version, year, tema;
    QString form, regCap, regSub, regMask, pic32;
    QString addStr;
    int compCount = 0;
    std::optional<int> width;
    // The COMP<n> sections that exist with 1 <= n <= CompCount, by n.
    QList<ActionComponent> components;
    bool operator==(const ActionDefinition &) const = default;
};

// Reads a definition file (a missing file reads as an empty definition).
ActionDefinition ReadActionDefinition(const QString &path);

// The file the builder saves: every key of the definition in the order of the format, with
// CompCount the number of components, Windows-1251 with CR LF. Line breaks inside values
// become blanks (an INI value is one line).
QByteArray ActionDefinitionText(const ActionDefinition &definition);

// The designer's window names a definition may not take: the fixed action dialogs' names.
// Empty when `formName` may name a definition's dialog, else why not.
QString DefinitionFormRefusal(const QString &formName);

// Whether the dialog was built from a definition (only such a dialog is ever replaced).
bool IsDefinitionDialog(const TTActionForm *dialog);
// Frees the definition-built dialog of that form name; other dialogs and windows stay.
void ReleaseDefinitionDialog(const QString &formName);

// BuildActionForm: the dialog of one definition file, a child of `parent`. An earlier
// definition's dialog of the same form name is freed first. A definition without controls
// (CompCount < 1) or with a refused form name gets no dialog (nullptr); a refusal is logged.
TTActionForm *BuildActionForm(const QString &file, QWidget *parent);

// The controls a definition describes, shared by the dialog build and the builder: a control
// of a type (nullptr for an unknown one; an edit button gets the caption "..."), its type, its
// text, items, style and state set from a component, and read back.
QWidget *MakeActionControl(const QString &type, QWidget *parent);
QString ActionControlType(const QWidget *control);
void SetActionControl(QWidget *control, const ActionComponent &component);
ActionComponent ActionComponentOf(const QWidget *control);

// CreateActionControl: one control of the dialog under its GroupBox1 at the running top
// (updated), the dialog growing with it; nullptr for an unknown type.
QWidget *CreateActionControl(const ActionComponent &component, TTActionForm &dialog, int &runningTop);

// FillActionTemplate: CommandText := Template with the first "$pr1$" .. "$pr9$" and "$obj$"
// (any case) replaced by the slots. Values put in are not searched again.
void FillActionTemplate(TTActionForm &dialog);
QString FillTemplate(const QString &templateText, const QStringList &params, const QString &objectParam);

// The definition folders of this run's language: AdvActions (installed, listed) and Actions
// (dialogs only).
QString AdvActionsFolder();
QString ActionsFolder();
// The files below a folder, relative to it with "\" between elements, sorted folder by
// folder; links are not followed.
QStringList DefinitionFiles(const QString &folder);

} // namespace vrl
