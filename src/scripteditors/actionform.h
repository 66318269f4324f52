#pragma once
// TTActionForm: the base of every action dialog of the event editor. Given a line in
// CommandText it splits the line into parameter slots and puts each slot into the input
// control whose name designates it (actionline.h); on OK it reads the controls back into the
// slots, keeps its window position and options, copies the action's script template into the
// project, and lets the derived dialog (or OnBuildLine) build the new CommandText.
//
// Each dialog exists once for the whole run: CommandText and the slots carry over from one use
// to the next, and the caller sets CommandText before each. A caller sets CommandText, shows
// the dialog modally and, on Accepted, reads CommandText.
//
// The line is parsed and the controls filled at the first activation of each showing; later
// activations (after a picker or a window switch) only repeat what does not touch the values.
#include "common/anyform.h"
#include "common/klveditbtn.h"
#include "platform/inifile.h"
#include "scripteditors/actionline.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>

namespace vrl {

class TTActionForm : public QDialog {
    Q_OBJECT
public:
    // The form's name ("f_CopyFile") becomes its object name before anything is logged.
    explicit TTActionForm(const QString &formName, QWidget *parent = nullptr);
    ~TTActionForm() override;

    // --- components (component order: these four first, then the derived dialog's) -------
    QPushButton *b_Ok = nullptr;        // "OK", Tag 1989 (not translated)
    QPushButton *b_Cancel = nullptr;    // "Отмена"
    QToolButton *b_Help = nullptr;      // shown when the dialog has a help page
    QToolButton *b_Options = nullptr;   // never shown; b_Help takes its place

    // Every component the form owns, in creation order ("the later one wins" depends on it).
    const QList<QPointer<QObject>> &Components() const { return m_components; }
    QObject *FindComponent(const QString &name) const;
    // Adds a component the derived dialog made, under its name.
    template <typename T> T *addComponent(T *component, const QString &name)
    {
        component->setObjectName(name);
        m_components.append(component);
        return component;
    }

    // --- fields ------------------------------------------------------------------------------
    QString CommandText;
    // Config/<FormName>.ini while the dialog is shown; null otherwise.
    std::unique_ptr<IniFile> Settings;
    // Param[1] .. Param[9]; Param[0] is unused.
    std::array<QString, kParamSlots + 1> Param;
    QString ObjectParam;
    QString ParamText;
    // The dialog's own copy of the action-editor options.
    bool SaveOpt = true;
    bool Commas = true;
    int TypeComma = 2;
    bool EasyParser = false;
    // The script template of a user-defined action ("" for the fixed dialogs).
    QString Template;
    // Called at the end of OK; user-defined actions build their line here.
    std::function<void(TTActionForm &)> OnBuildLine;

    // The comment text of the last parse ("" when the line was no comment).
    QString CommentText;
    // The line as the caller handed it in for this showing (before the "//" cut).
    QString LineAsGiven;

    // --- values of controls ------------------------------------------------------------------
    // The value of one input control as a line parameter (MagicQuotes adds the back quotes of
    // a quoting control). A list box without items gives "".
    static QString GetControlValue(const QWidget *control);
    // The inverse: back quotes off, the value into the control (EConvertError for a check box
    // whose value is no boolean).
    static void SetControlValue(QWidget *control, const QString &value);
    // The value before the back-quote step.
    static QString RawControlValue(const QWidget *control);
    // Edits, edit buttons, combo boxes, list boxes, memos and check boxes.
    static bool IsInputControl(const QObject *object);

    // --- files -------------------------------------------------------------------------------
    // "" when the form name is no identifier (then no such file is touched).
    QString SettingsFile() const;   // <ProgramDir>Config/<Form>.ini
    QString HelpPage() const;       // <ProgramDir>Language/<Lng>/Help/<Form>.html
    QString TemplateSource() const; // <ProgramDir>Temples/Scripts/<Form>.vlnsc
    QString TemplateCopy() const;   // <ProjectDir>Package/<Form>.vlnsc

    TAnyForm &anyForm() { return *m_anyForm; }

    // --- handlers ----------------------------------------------------------------------------
    void FormShow();
    void FormActivate();
    void FormClose();
    // Base part of OK: template, position, options, controls into slots, OnBuildLine.
    // Derived dialogs build CommandText after it. An exception keeps the dialog open.
    virtual void b_OkClick();
    void b_CancelClick();
    void b_HelpClick();
    // Enter in a picker field presses OK.
    void DoKeyPress(QChar key);
    // The pickers of "_DLG", "_PROP" and "_OBJ" fields: a non-empty result goes into the field.
    void EditBtnClick(TKLVEditBtn *field);
    void EditBtnClick2(TKLVEditBtn *field);
    void EditBtnClick3(TKLVEditBtn *field);

    // OK as the button does it: b_OkClick, then the dialog closes with Accepted.
    void PressOk();

    void reject() override;
    void done(int result) override;

protected:
    // The derived dialog's part of the first activation of a showing, after the base part.
    virtual void ActivateOnce() {}

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void openSettings();
    void writePosition();
    void writeOwnOptions();
    void bindPickers();
    void fillControls();
    // What is typed as soon as the dialog opens goes into its first input control (in component
    // order) that takes the keyboard, not into a button.
    void focusFirstField();
    void copyTemplate();

    QList<QPointer<QObject>> m_components;
    std::unique_ptr<TAnyForm> m_anyForm;
    bool m_filledThisShowing = false;
    bool m_shownBefore = false;
};

} // namespace vrl
