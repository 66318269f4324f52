#pragma once
// The forms of the project: new, copy, rename, move and delete a form, revert the form on the
// surface and show the form list panel. The list ListBox1 and the tabs of ListForm, the two
// form-file stores and the form files are kept in step by every command. The main window's
// commands (maincommands.h) run them; ProjectForms filters the form name field Edit1 and
// renames a form on Enter there.
#include <QObject>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QWidget;

namespace vrl {

class DesignerServices;
class FormList;

// The caption of the question asked before a form is deleted.
inline constexpr char kDeleteFormCaption[] = "Удаление формы";

// The question asked before the form `name` is deleted, naming its files `files` (full paths)
// that go with it.
QString DeleteFormQuestion(const QString &name, const QStringList &files);

// The caption of the question asked after a rename when scripts name the form's old name.
inline constexpr char kRenameFormCaption[] = "Переименование формы";

// The question that offers to carry the new name `name` of the form `old` into the scripts
// `scripts` (as ProjectScript::shownName gives them) that name it.
QString CarryFormNameQuestion(const QString &old, const QString &name, const QStringList &scripts);

// After a build: a message in the designer's window naming each script that opens or
// addresses a form or object the project lacks, and each object whose file is missing from
// Res (CheckProjectReferences); nothing when there is none.
void ShowReferenceProblems(QWidget *parent, const QString &projectDir, const QStringList &forms);

// A form name: a letter A-Z or a-z, then letters, digits and "_".
bool IsValidFormName(const QString &text);

// Whether the form name field takes a typed character at the caret position: letters and "_"
// anywhere, digits after the first position.
bool FormNameKeyAccepted(QChar c, int caretPosition);

// The form files of that name (.vnf, .vnb, found without regard to case) that are in the folder.
QStringList FormFilesThere(const QString &folder, const QString &name);

// A name under which a new form writes over nothing: `name` when no entry of `listed` and no
// form file of the folder has it (in any case), otherwise `name` followed by the smallest
// n >= 1 for which none has. Files of forms outside the list (one that did not load) stay so.
QString FreeFormName(const QString &folder, const QString &name, const QStringList &listed);

class ProjectForms : public QObject {
    Q_OBJECT
public:
    explicit ProjectForms(DesignerServices *main);

    // Each command returns false when it was refused (a message says why, except for deleting
    // the only form, which is refused silently), when the user said No to deleting a form, or
    // while a build runs.
    bool NewForm();                       // the name in Edit1
    bool NewFormAsked();                  // the name asked in an input box
    bool CopyForm();
    // To the name in Edit1; when scripts of the project name the old name, a question listing
    // them offers to carry the new name into them.
    bool RenameForm();
    bool MoveForm(int step);              // -1 towards the start, +1 towards the end
    bool DeleteForm();
    // "Вернуть": the form loaded again from its design copy, with the objects deleted since the
    // last save; when that would change nothing the status bar says so.
    void RevertForm();
    // Whether RevertForm would change the form on the surface.
    bool CanRevert();
    void ShowFormList();

    // Hidden on the main window: the caption and the prompt of the input box that asks a new
    // form's name (so that a language translates that box too).
    QLabel *Label29 = nullptr, *Label30 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refuseName(const QString &name);
    // Refuses a rename onto form files outside the list with a message naming them.
    bool refuseFilesThere(const QString &name, const QStringList &files);
    // After a rename from `old` to `name`, with every form saved: asks, and carries the name.
    void offerToCarryName(const QString &old, const QString &name);

    DesignerServices *m_main;
    FormList &m_forms;
    QLineEdit *m_edit = nullptr;   // the form name field, kept for the filter
};

} // namespace vrl
