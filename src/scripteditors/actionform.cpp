/*
 * TTActionForm is the base dialog of every action: the constructor builds a fixed-size window with
 * OK, Cancel, Help and Options buttons and enters it in ActionDialogs. A non-spontaneous show
 * resets the per-showing state and drops Settings. The first activation after it reads the form's
 * ini, splits CommandText into Param, ObjectParam, ParamText and CommentText, and puts them into
 * the controls whose names DesignationOfName maps to a slot. OK copies the controls back into
 * those fields and hands the form to OnBuildLine. Cancel saves position and options and clears
 * CommandText; both end in done, which runs FormClose.
 */
#include "scripteditors/actionform.h"

#include "common/editorservices.h"
#include "common/runstate.h"
#include "common/sytax.h"
#include "platform/paths.h"
#include "scripteditors/actiondialogs.h"
#include "text/exceptions.h"
#include "text/numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>

namespace vrl {

namespace {

// The client and button sizes in pixels; resizeEvent measures the buttons' distance from the right
// and bottom edges against these, so they and the constructor's button geometry must change
// together.
constexpr int kClientWidth = 408;
constexpr int kClientHeight = 153;
constexpr int kButtonWidth = 97;
constexpr int kButtonHeight = 26;
// Tag of components that the translation leaves alone.
constexpr int kUntranslatedTag = 1989;

// The section that holds the per-form options in the form's own ini file.
const QString kMain = QStringLiteral("Main");

// Whether the window position is kept: the dialog's own choice, or the global one for all.
bool positionKept(bool ownSaveOpt)
{
    // With ToAll set, the global SaveOpt decides for every dialog and the dialog's own flag is
    // ignored.
    return ActionEditorOptions.ToAll ? ActionEditorOptions.SaveOpt : ownSaveOpt;
}

int indexOfItem(const QStringList &items, const QString &text)
{
    const qsizetype exact = items.indexOf(text);
    // An exact match wins; otherwise the position comes from IndexOfString as it returns it.
    return exact >= 0 ? int(exact) : IndexOfString(text, items);
}

QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QStringList itemsOf(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// A file below the program folder, its elements found without regard to case; "" for a form
// name that is no identifier.
QString formFile(const QString &folder, const QString &relative, const QString &formName)
{
    // An empty result means "no file" to every caller: no settings are opened, no help button
    // shown and no template copied.
    if (!IsFormIdentifier(formName) || folder.isEmpty())
        return {};
    return resolveCaseInsensitive(folder, relative);
}

} // namespace

TTActionForm::TTActionForm(const QString &formName, QWidget *parent) : QDialog(parent)
{
    setObjectName(formName);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    setFont(font);
    // OK sits at x 302 with width 97, so its right edge is 9 px inside the 408 px client; the
    // button row runs from y 118 to 144.
    setFixedSize(kClientWidth, kClientHeight);

    b_Ok = addComponent(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("b_Ok"));
    QFont bold = font;
    bold.setBold(true);
    b_Ok->setFont(bold);
    // The tag keeps the "OK" caption out of the translation.
    b_Ok->setProperty("Tag", kUntranslatedTag);
    // Neither push button is auto-default, so Enter does not press one just because it has focus;
    // Enter from a picker field reaches OK through DoKeyPress instead.
    b_Ok->setAutoDefault(false);
    b_Cancel = addComponent(new QPushButton(QStringLiteral("Отмена"), this), QStringLiteral("b_Cancel"));
    b_Cancel->setAutoDefault(false);
    b_Help = addComponent(new QToolButton(this), QStringLiteral("b_Help"));
    b_Help->setText(QStringLiteral("?"));
    b_Help->setFont(bold);
    b_Options = addComponent(new QToolButton(this), QStringLiteral("b_Options"));
    b_Options->setText(QStringLiteral("..."));
    b_Ok->setGeometry(302, 118, kButtonWidth, kButtonHeight);
    b_Cancel->setGeometry(198, 118, kButtonWidth, kButtonHeight);
    b_Options->setGeometry(8, 118, 33, kButtonHeight);
    b_Help->setGeometry(45, 118, 33, kButtonHeight);
    connect(b_Ok, &QPushButton::clicked, this, &TTActionForm::PressOk);
    // Cancel, Escape and the title-bar close all go through reject, and so through b_CancelClick.
    connect(b_Cancel, &QPushButton::clicked, this, &TTActionForm::reject);
    connect(b_Help, &QToolButton::clicked, this, &TTActionForm::b_HelpClick);

    m_anyForm = std::make_unique<TAnyForm>(this);
    // Entered before FormCreate, so the dialog can be found while it is still being set up. Called
    // from the constructor, FormCreate runs this class's own version even when a subclass
    // overrides it.
    ActionDialogs::add(this);
    FormCreate();
}

TTActionForm::~TTActionForm()
{
    // Leaves the registry first, so find never hands out a dialog that is being destroyed;
    // FormDestroy here also runs this class's own version.
    ActionDialogs::remove(this);
    FormDestroy();
}

QObject *TTActionForm::FindComponent(const QString &name) const
{
    // The first component in m_components order whose name matches without regard to case;
    // destroyed components have null pointers and are skipped.
    for (const QPointer<QObject> &c : m_components)
        if (c && c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TTActionForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // OK and Cancel keep to the bottom right corner, the picture buttons to the bottom left.
    const int top = height() - (kClientHeight - 118);
    b_Ok->move(width() - (kClientWidth - 302), top);
    b_Cancel->move(width() - (kClientWidth - 198), top);
    b_Options->move(b_Options->x(), top);
    b_Help->move(b_Help->x(), top);
}

// --- values of controls ----------------------------------------------------------------------

bool TTActionForm::IsInputControl(const QObject *object)
{
    // The controls that carry a value; focusFirstField only focuses one of these.
    return qobject_cast<const TKLVEditBtn *>(object) || qobject_cast<const QLineEdit *>(object)
        || qobject_cast<const QComboBox *>(object) || qobject_cast<const QListWidget *>(object)
        || qobject_cast<const QPlainTextEdit *>(object) || qobject_cast<const QCheckBox *>(object);
}

QString TTActionForm::RawControlValue(const QWidget *control)
{
    // Tested in this order, so a control that matches several casts is read as the first type that
    // fits.
    if (auto *field = qobject_cast<const TKLVEditBtn *>(control))
        return field->getText();
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (auto *list = qobject_cast<const QListWidget *>(control)) {
        if (list->count() == 0)
            return {};
        // A list with no valid current row reads as its first item, so a non-empty list never
        // gives "".
        const int row = list->currentRow();
        return list->item(row >= 0 && row < list->count() ? row : 0)->text();
    }
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return EscapeLineBreaks(memo->toPlainText());
    if (auto *check = qobject_cast<const QCheckBox *>(control))
        return check->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return {};
}

QString TTActionForm::GetControlValue(const QWidget *control)
{
    const QString value = RawControlValue(control);
    const ActionDesignation designation = DesignationOfName(control->objectName());
    if (!MagicQuotes || !designation.quoted)
        return value;
    // A path field's folder written straight before a file name would stay as written.
    return AddBackQuotes(designation.picker == ActionPicker::Value ? SeparateFolderVariables(value) : value);
}

void TTActionForm::SetControlValue(QWidget *control, const QString &value)
{
    QString v = value;
    // Removing the back quotes here undoes what GetControlValue adds, so that a value read in and
    // written back out stays the same.
    if (MagicQuotes && DesignationOfName(control->objectName()).quoted)
        v = RemoveBackQuotes(v);
    // One-line fields show a written line break as it is written, so that it comes back the
    // same; only a memo turns it into a real one.
    if (auto *field = qobject_cast<TKLVEditBtn *>(control)) {
        field->putText(v);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(v);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // The index is set first; an editable combo then shows v itself, even when v is not one of
        // its items.
        combo->setCurrentIndex(indexOfItem(itemsOf(combo), v));
        if (combo->isEditable())
            combo->setEditText(v);
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        check->setChecked(strToBool(v));
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        const int row = indexOfItem(itemsOf(list), v);
        // Clearing the selection first leaves only the matched row marked.
        list->clearSelection();
        list->setCurrentRow(row);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        QString text = UnescapeLineBreaks(v);
        // Each CR LF becomes one line break in the memo.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        memo->setPlainText(text);
    }
}

// --- files -----------------------------------------------------------------------------------

QString TTActionForm::SettingsFile() const
{
    // For example, f_CopyFile reads Config/f_CopyFile.ini below ProgramDir, with each path element
    // found without regard to case.
    return formFile(ProgramDir, QStringLiteral("Config/") + objectName() + QStringLiteral(".ini"), objectName());
}

QString TTActionForm::HelpPage() const
{
    return formFile(ProgramDir,
                    QStringLiteral("Language/") + LanguageName + QStringLiteral("/Help/") + objectName()
                        + QStringLiteral(".html"),
                    objectName());
}

QString TTActionForm::TemplateSource() const
{
    return formFile(ProgramDir, QStringLiteral("Temples/Scripts/") + objectName() + QStringLiteral(".vlnsc"),
                    objectName());
}

QString TTActionForm::TemplateCopy() const
{
    // Lies under the project's Package folder, not the program folder; copyTemplate copies
    // TemplateSource here.
    return formFile(ProjectDir, QStringLiteral("Package/") + objectName() + QStringLiteral(".vlnsc"), objectName());
}

// --- lifecycle -------------------------------------------------------------------------------

void TTActionForm::FormCreate()
{
    // mid(2) drops the first two characters of the form name, so "f_CopyFile" shows "Action:
    // CopyFile..."; without editor services no status is shown.
    if (editorServices)
        editorServices->SplashStatus(QStringLiteral("Action: ") + objectName().mid(2) + QStringLiteral("..."));
    LogLine(QStringLiteral("Create Form ") + objectName());
}

void TTActionForm::FormDestroy()
{
    LogLine(QStringLiteral("Destroy Form ") + objectName());
}

void TTActionForm::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // must not reset the form. The window is centred on its screen only at the first show; later
    // shows keep its last place, or the saved one that FormActivate reads.
    if (!event->spontaneous()) {
        if (!m_shownBefore) {
            m_shownBefore = true;
            if (QScreen *s = screen()) {
                QRect frame = frameGeometry();
                frame.moveCenter(s->availableGeometry().center());
                move(frame.topLeft());
            }
        }
        FormShow();
    }
    QDialog::showEvent(event);
}

void TTActionForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Runs on each activation; the filling inside FormActivate is guarded so that it happens once
    // per showing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TTActionForm::FormShow()
{
    LogLine(QStringLiteral("Show Form ") + objectName());
    // Clearing the flag and dropping Settings makes the next activation reread the ini and refill
    // the controls.
    m_filledThisShowing = false;
    Settings.reset();
}

void TTActionForm::openSettings()
{
    // Only opens once per showing; with no settings file (a form name that is no identifier)
    // Settings stays null and every ini read and write below is skipped.
    if (Settings)
        return;
    const QString file = SettingsFile();
    if (file.isEmpty())
        return;
    // The Config folder is made when missing, so that the writes on OK and Cancel have a place to
    // go.
    QDir().mkpath(QFileInfo(file).absolutePath());
    Settings = std::make_unique<IniFile>(file);
}

void TTActionForm::FormActivate()
{
    b_Options->hide();
    // Options is hidden on every activation and Help takes its place at the left.
    b_Help->move(b_Options->x(), b_Help->y());
    LogLine(QStringLiteral("Before active Form ") + objectName());
    const QString help = HelpPage();
    // Help is shown only when the page exists as a file.
    b_Help->setVisible(!help.isEmpty() && QFileInfo(help).isFile());
    // Bound on every activation; a property on each field stops a second connection, so fields
    // added after the first activation are bound too.
    bindPickers();
    if (!m_filledThisShowing) {
        m_filledThisShowing = true;
        openSettings();
        if (Settings) {
            // Missing keys give SaveOpt true, EasyParser false, Commas true and TypeComma 2.
            SaveOpt = Settings->readBool(kMain, QStringLiteral("SaveOpt"), true);
            if (positionKept(SaveOpt))
                move(Settings->readInteger(kMain, QStringLiteral("Left"), x()),
                     Settings->readInteger(kMain, QStringLiteral("Top"), y()));
            EasyParser = Settings->readBool(kMain, QStringLiteral("EasyParser"), false);
            Commas = Settings->readBool(kMain, QStringLiteral("Commas"), true);
            TypeComma = Settings->readInteger(kMain, QStringLiteral("TypeComma"), 2);
        }
        // LineAsGiven keeps the line before the comment marker below is stripped from CommandText.
        LineAsGiven = CommandText;
        if (!CommandText.isEmpty()) {
            const ActionLineParts parts = ParseActionLine(CommandText);
            // An assignment gives its target in Param[1], its value in Param[2] and its object in
            // ObjectParam.
            if (parts.shape == ActionLineParts::Assignment) {
                Param[1] = parts.target;
                ObjectParam = parts.object;
                Param[2] = parts.value;
            } else if (parts.shape == ActionLineParts::Call) {
                ParamText = parts.paramText;
                // Call parameters fill Param from index 1; those beyond kParamSlots are dropped.
                for (int i = 0; i < parts.params.size() && i < kParamSlots; ++i)
                    Param[i + 1] = parts.params.at(i);
            } else {
                ObjectParam = parts.object;
            }
            CommentText = parts.commentText;
            // A commented-out line loses its first two characters from CommandText.
            if (parts.comment)
                CommandText = CommandText.mid(2);
        }
        // Controls are filled before ActivateOnce, so the subclass hook sees the parsed values
        // already shown, and focus is set last.
        fillControls();
        ActivateOnce();
        focusFirstField();
    }
    LogLine(QStringLiteral("After active Form ") + objectName());
}

void TTActionForm::focusFirstField()
{
    for (const QPointer<QObject> &c : std::as_const(m_components)) {
        auto *control = qobject_cast<QWidget *>(c.data());
        // Skips controls that are not for input, hidden, disabled, or unable to take tab focus.
        if (!control || !IsInputControl(control) || !control->isVisibleTo(this) || !control->isEnabled())
            continue;
        // A compound control with a focus proxy is judged by the proxy's focus policy.
        const QWidget *taker = control->focusProxy() ? control->focusProxy() : control;
        if (!(taker->focusPolicy() & Qt::TabFocus))
            continue;
        control->setFocus(Qt::TabFocusReason);
        return;
    }
}

void TTActionForm::bindPickers()
{
    for (const QPointer<QObject> &c : std::as_const(m_components)) {
        auto *field = qobject_cast<TKLVEditBtn *>(c.data());
        if (!field || field->property("vrlPickerBound").toBool())
            continue;
        // The name decides the picker: Value opens PickValue, Property opens PickProperty, and any
        // other kind opens PickObject.
        const ActionPicker picker = DesignationOfName(field->objectName()).picker;
        if (picker == ActionPicker::None)
            continue;
        field->setProperty("vrlPickerBound", true);
        connect(field, &TKLVEditBtn::buttonClicked, this, [this, field, picker] {
            if (picker == ActionPicker::Value)
                EditBtnClick(field);
            else if (picker == ActionPicker::Property)
                EditBtnClick2(field);
            else
                EditBtnClick3(field);
        });
        // Enter typed in a picker field presses OK through DoKeyPress.
        connect(field, &TKLVEditBtn::keyPressed, this, &TTActionForm::DoKeyPress);
    }
}

void TTActionForm::fillControls()
{
    // A new line, with an empty CommandText, keeps each control's own default.
    if (CommandText.isEmpty())
        return;
    for (const QPointer<QObject> &c : std::as_const(m_components)) {
        if (!c || !c->isWidgetType())
            continue;
        auto *control = static_cast<QWidget *>(c.data());
        const ActionDesignation d = DesignationOfName(control->objectName());
        switch (d.slot) {
        case ActionSlot::Param: SetControlValue(control, Param[d.index]); break;
        case ActionSlot::Object: SetControlValue(control, ObjectParam); break;
        case ActionSlot::ParamText: SetControlValue(control, ParamText); break;
        case ActionSlot::Comment: SetControlValue(control, CommentText); break;
        case ActionSlot::None: break;
        }
    }
}

void TTActionForm::done(int result)
{
    // accept and reject both end here, so FormClose runs after b_OkClick or b_CancelClick has
    // written its settings.
    FormClose();
    QDialog::done(result);
}

void TTActionForm::FormClose()
{
    LogLine(QStringLiteral("Close Form ") + objectName());
    // Any exception thrown while releasing the ini file is swallowed, so the dialog still closes.
    try {
        Settings.reset();
    } catch (...) {
    }
}

// --- OK and Cancel ---------------------------------------------------------------------------

void TTActionForm::copyTemplate()
{
    const QString source = TemplateSource();
    // Only when the template exists and a project folder is set.
    if (source.isEmpty() || !QFileInfo(source).isFile() || ProjectDir.isEmpty())
        return;
    try {
        CopyFileForceDirs(source, TemplateCopy());
    } catch (const Exception &e) {
        // Copies of the designer fail silently; the log keeps the reason.
        LogLine(e.message());
    }
}

void TTActionForm::writePosition()
{
    if (!Settings)
        return;
    Settings->writeInteger(kMain, QStringLiteral("Left"), x());
    Settings->writeInteger(kMain, QStringLiteral("Top"), y());
}

void TTActionForm::writeOwnOptions()
{
    if (!Settings)
        return;
    Settings->writeBool(kMain, QStringLiteral("SaveOpt"), SaveOpt);
    Settings->writeBool(kMain, QStringLiteral("Commas"), Commas);
    Settings->writeInteger(kMain, QStringLiteral("TypeComma"), TypeComma);
    Settings->writeBool(kMain, QStringLiteral("EasyParser"), EasyParser);
}

void TTActionForm::b_OkClick()
{
    // The position is written on OK whatever SaveOpt says; with no settings file the write is
    // skipped.
    copyTemplate();
    openSettings();
    writePosition();
    // With ToAll the global options go to the "actions" section of the program config and the
    // form's own ini options are left as they were.
    if (ActionEditorOptions.ToAll) {
        IniFile config(resolveCaseInsensitive(ProgramDir, QLatin1String(kConfigIni)));
        const QString section = QStringLiteral("actions");
        config.writeBool(section, QStringLiteral("SaveOpt"), ActionEditorOptions.SaveOpt);
        config.writeBool(section, QStringLiteral("Commas"), ActionEditorOptions.Commas);
        config.writeInteger(section, QStringLiteral("TypeComma"), ActionEditorOptions.TypeComma);
        config.writeBool(section, QStringLiteral("EasyParser"), ActionEditorOptions.EasyParser);
    } else {
        writeOwnOptions();
    }
    for (const QPointer<QObject> &c : std::as_const(m_components)) {
        if (!c || !c->isWidgetType())
            continue;
        auto *control = static_cast<QWidget *>(c.data());
        const ActionDesignation d = DesignationOfName(control->objectName());
        if (d.slot == ActionSlot::None)
            continue;
        const QString value = GetControlValue(control);
        switch (d.slot) {
        case ActionSlot::Param: Param[d.index] = value; break;
        case ActionSlot::Object: ObjectParam = value; break;
        // A ParamText control also fills Param[1], and a Comment control fills Param[1] rather
        // than CommentText.
        case ActionSlot::ParamText: ParamText = value; Param[1] = value; break;
        case ActionSlot::Comment: Param[1] = value; break;
        case ActionSlot::None: break;
        }
    }
    // OnBuildLine builds the command line from the fields just collected; with none set, only the
    // fields change.
    if (OnBuildLine)
        OnBuildLine(*this);
}

void TTActionForm::PressOk()
{
    // The values are collected before accept, while the dialog is still open.
    b_OkClick();
    accept();
}

void TTActionForm::b_CancelClick()
{
    openSettings();
    // The position is written only when kept, but the own options always are.
    if (positionKept(SaveOpt))
        writePosition();
    writeOwnOptions();
    // The cleared CommandText tells the caller that nothing was confirmed.
    CommandText.clear();
}

void TTActionForm::reject()
{
    b_CancelClick();
    QDialog::reject();
}

// --- pickers and help ------------------------------------------------------------------------

void TTActionForm::EditBtnClick(TKLVEditBtn *field)
{
    // Without editor services, or when nothing is picked, the field keeps its text.
    const QString value = editorServices ? editorServices->PickValue() : QString();
    if (!value.isEmpty())
        field->putText(value);
}

void TTActionForm::EditBtnClick2(TKLVEditBtn *field)
{
    const QString value = editorServices ? editorServices->PickProperty() : QString();
    if (!value.isEmpty())
        field->putText(value);
}

void TTActionForm::EditBtnClick3(TKLVEditBtn *field)
{
    const QString value = editorServices ? editorServices->PickObject() : QString();
    if (!value.isEmpty())
        field->putText(value);
}

void TTActionForm::DoKeyPress(QChar key)
{
    // Character 13 is Enter; the click goes through PressOk, so it is the same as pressing OK.
    if (key == QChar(13))
        b_Ok->click();
}

void TTActionForm::b_HelpClick()
{
    const QString page = HelpPage();
    // Nothing happens when the page is missing or there are no editor services.
    if (editorServices && !page.isEmpty())
        editorServices->ShowHelp(page);
}

} // namespace vrl
