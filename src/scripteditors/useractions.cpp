/*
 * Reads and writes action-definition INI files and builds action dialogs from them.
 * ReadActionDefinition maps the MAIN, REGISTRATION, ADD, FORM and COMP<n> sections to an
 * ActionDefinition; ActionDefinitionText writes one back as CP1251 text with its COMP sections
 * numbered afresh. BuildActionForm checks the form name with DefinitionFormRefusal, deletes
 * earlier definition dialogs of that name, then grows a TTActionForm one control at a time through
 * CreateActionControl, which MakeActionControl creates and SetActionControl fills;
 * ActionComponentOf reads a control back. Two dynamic properties mark the dialogs built here and
 * keep each control's definition type, and FillTemplate turns the ADD template into the dialog's
 * command text.
 */
#include "scripteditors/useractions.h"

#include "common/klveditbtn.h"
#include "common/runstate.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "scripteditors/actiondialogs.h"
#include "scripteditors/actionform.h"
#include "scripteditors/fixedactions.h"
#include "text/casefold.h"
#include "text/cp1251.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace vrl {

namespace {

const QString kMainSection = QStringLiteral("MAIN");
const QString kRegistration = QStringLiteral("REGISTRATION");
const QString kAdd = QStringLiteral("ADD");
const QString kFormSection = QStringLiteral("FORM");

// The dialog's height before its controls: twice the OK button's height and 72.
constexpr int kButtonHeight = 26;
// 2 * 26 + 72 = 124 pixels, to which each control adds its own height plus 7.
constexpr int kBaseHeight = 2 * kButtonHeight + 72;
constexpr int kFirstTop = 24;
// A hostile width cannot make a window the screen cannot hold.
constexpr int kMinWidth = 120, kMaxWidth = 4096;

// Dynamic property names: the first marks dialogs built from a definition, so only those are
// released or replaced; the second keeps a control's definition type.
const char *const kDefinitionProperty = "vrlFromDefinition";
const char *const kTypeProperty = "vrlActionType";

// The COMP<n> sections present with 1 <= n <= count, by n. A section name is COMP and n in
// plain decimal (as the builder writes it).
QList<int> componentNumbers(const IniFile &ini, int count)
{
    // "[1-9]" rules out COMP0 and leading zeros ("COMP01" is skipped); at most ten digits fit a
    // qlonglong, and the comparison with count keeps the number within int. The match ignores
    // case, so "comp3" counts.
    static const QRegularExpression comp(QStringLiteral("^COMP([1-9][0-9]{0,9})$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<int> numbers;
    for (const QString &section : ini.readSections()) {
        const QRegularExpressionMatch m = comp.match(section);
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const qlonglong n = m.captured(1).toLongLong(&ok);
        // Example: count 3 and sections COMP2, COMP1, COMP7 give [1, 2]; gaps are allowed, larger
        // numbers dropped, and a section present under two spellings counted once.
        if (ok && n <= count && !numbers.contains(int(n)))
            numbers << int(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

ActionComponent readComponent(const IniFile &ini, const QString &section)
{
    ActionComponent c;
    c.name = ini.readString(section, QStringLiteral("Name"), {});
    c.type = ini.readString(section, QStringLiteral("Type"), {});
    c.text = ini.readString(section, QStringLiteral("Text"), {});
    c.checked = ini.readBool(section, QStringLiteral("Checked"), false);
    c.textStyle = ini.readBool(section, QStringLiteral("TextStyle"), false);
    // Items i1, i2, ... are read until the first missing number, so i1 and i3 give one item.
    for (int m = 1; ini.valueExists(section, QStringLiteral("i%1").arg(m)); ++m)
        c.items << ini.readString(section, QStringLiteral("i%1").arg(m), {});
    return c;
}

// One INI line; a line break inside a value would start a new line of the file.
void appendKey(QString &text, const QString &key, const QString &value)
{
    QString v = value;
    // Example: "a\r\nb" is written as "a  b".
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    text += key + u'=' + v + QStringLiteral("\r\n");
}

void appendSection(QString &text, const QString &section)
{
    // A blank line separates sections but does not come before the first.
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    text += u'[' + section + QStringLiteral("]\r\n");
}

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool isTopLevelWindowNamed(const QString &name, const QObject *except)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget *w) {
        // Names compare without regard to case; except lets the dialog being replaced be skipped.
        return w != except && sameText(w->objectName(), name);
    });
}

} // namespace

ActionDefinition ReadActionDefinition(const QString &path)
{
    const IniFile ini(path);
    ActionDefinition d;
    const auto main = [&](const char *key, const QString &def = {}) {
        return ini.readString(kMainSection, QLatin1String(key), def);
    };
    const auto reg = [&](const char *key) { return ini.readString(kRegistration, QLatin1String(key), {}); };
    d.name = main("Name");
    d.description = main("Description");
    // Hint falls back to "..."; every other key to empty.
    d.hint = main("Hint", QStringLiteral("..."));
    d.cap = main("Cap");
    d.author = main("Author");
    d.version = main("Version");
    d.year = main("Year");
    d.tema = main("TEMA");
    d.form = reg("Form");
    d.regCap = reg("Cap");
    d.regSub = reg("Sub");
    d.regMask = reg("Mask");
    d.pic32 = reg("pic32");
    d.addStr = ini.readString(kAdd, QStringLiteral("Str"), {});
    d.compCount = ini.readInteger(kFormSection, QStringLiteral("CompCount"), 0);
    // Width stays unset when the key is absent, and BuildActionForm then keeps the dialog's own
    // width.
    if (ini.valueExists(kFormSection, QStringLiteral("Width")))
        d.width = ini.readInteger(kFormSection, QStringLiteral("Width"), 0);
    // Components come in ascending n; d.compCount itself keeps the value as read.
    for (int n : componentNumbers(ini, d.compCount))
        d.components << readComponent(ini, QStringLiteral("COMP%1").arg(n));
    return d;
}

QByteArray ActionDefinitionText(const ActionDefinition &d)
{
    QString text;
    appendSection(text, kMainSection);
    appendKey(text, QStringLiteral("Name"), d.name);
    appendKey(text, QStringLiteral("Description"), d.description);
    appendKey(text, QStringLiteral("Hint"), d.hint);
    appendKey(text, QStringLiteral("Cap"), d.cap);
    appendKey(text, QStringLiteral("Author"), d.author);
    appendKey(text, QStringLiteral("Version"), d.version);
    appendKey(text, QStringLiteral("Year"), d.year);
    appendKey(text, QStringLiteral("TEMA"), d.tema);
    appendSection(text, kRegistration);
    appendKey(text, QStringLiteral("Form"), d.form);
    appendKey(text, QStringLiteral("Cap"), d.regCap);
    appendKey(text, QStringLiteral("Sub"), d.regSub);
    appendKey(text, QStringLiteral("Mask"), d.regMask);
    if (!d.pic32.isEmpty())
        appendKey(text, QStringLiteral("pic32"), d.pic32);
    appendSection(text, kAdd);
    appendKey(text, QStringLiteral("Str"), d.addStr);
    appendSection(text, kFormSection);
    // CompCount is the list's size and sections are numbered from 1, so a definition read with
    // gaps is written without them.
    appendKey(text, QStringLiteral("CompCount"), QString::number(d.components.size()));
    if (d.width)
        appendKey(text, QStringLiteral("Width"), QString::number(*d.width));
    for (qsizetype n = 0; n < d.components.size(); ++n) {
        const ActionComponent &c = d.components.at(n);
        appendSection(text, QStringLiteral("COMP%1").arg(n + 1));
        appendKey(text, QStringLiteral("Name"), c.name);
        appendKey(text, QStringLiteral("Type"), c.type);
        appendKey(text, QStringLiteral("Text"), c.text);
        // Checked belongs only to TCheckBox, TextStyle and the items only to TComboBox; other
        // types write Name, Type and Text alone.
        if (c.type == QLatin1String("TCheckBox"))
            appendKey(text, QStringLiteral("Checked"), boolText(c.checked));
        if (c.type == QLatin1String("TComboBox")) {
            appendKey(text, QStringLiteral("TextStyle"), boolText(c.textStyle));
            for (qsizetype m = 0; m < c.items.size(); ++m)
                appendKey(text, QStringLiteral("i%1").arg(m + 1), c.items.at(m));
        }
    }
    return toCp1251(text);
}

QString DefinitionFormRefusal(const QString &formName)
{
    // Empty means accepted; the checks run from the name's form to fixed dialogs, dialogs of the
    // designer and finally any other top-level window.
    if (!IsFormIdentifier(formName))
        return QStringLiteral("the form name \"%1\" is no identifier").arg(formName);
    const QStringList fixed = FixedActionFormNames();
    if (std::any_of(fixed.cbegin(), fixed.cend(), [&](const QString &f) { return sameText(f, formName); }))
        return QStringLiteral("%1 is a fixed action dialog").arg(formName);
    const TTActionForm *dialog = ActionDialogs::find(formName);
    if (dialog && !IsDefinitionDialog(dialog))
        return QStringLiteral("%1 is an action dialog of the designer").arg(formName);
    // Passing the dialog found as except keeps a definition dialog about to be replaced from
    // counting as a clash.
    if (isTopLevelWindowNamed(formName, dialog))
        return QStringLiteral("%1 is a window of the designer").arg(formName);
    return {};
}

bool IsDefinitionDialog(const TTActionForm *dialog)
{
    return dialog && dialog->property(kDefinitionProperty).toBool();
}

void ReleaseDefinitionDialog(const QString &formName)
{
    // Several may share a name when two files registered it; all of them go.
    for (TTActionForm *dialog : ActionDialogs::all())
        if (IsDefinitionDialog(dialog) && sameText(dialog->objectName(), formName))
            delete dialog;
}

TTActionForm *BuildActionForm(const QString &file, QWidget *parent)
{
    const ActionDefinition d = ReadActionDefinition(file);
    const QString refusal = DefinitionFormRefusal(d.form);
    if (!refusal.isEmpty()) {
        // The name may still be that of a window; nothing of it is touched.
        LogLine(QStringLiteral("Action definition %1 refused: %2").arg(file, refusal));
        return nullptr;
    }
    // Release comes before the count check, so a definition without components removes an older
    // dialog of its name and builds none.
    ReleaseDefinitionDialog(d.form);
    if (d.compCount < 1)
        return nullptr;

    auto *dialog = new TTActionForm(d.form, parent);
    dialog->setProperty(kDefinitionProperty, true);
    // Example: Width=50 gives 120; no Width keeps the new dialog's current width.
    const int width = std::clamp(d.width.value_or(dialog->width()), kMinWidth, kMaxWidth);
    dialog->setFixedSize(width, kBaseHeight);
    // Every control lives in this group box; its height is set again once all controls are in.
    auto *group = dialog->addComponent(new QGroupBox(d.hint, dialog), QStringLiteral("GroupBox1"));
    group->setGeometry(8, 8, width - 24, kBaseHeight);
    dialog->setWindowTitle(d.cap);
    dialog->Template = d.addStr;
    // The dialog's command text is built from the ADD template and its parameters.
    dialog->OnBuildLine = FillActionTemplate;
    int runningTop = kFirstTop;
    for (const ActionComponent &c : d.components)
        CreateActionControl(c, *dialog, runningTop);
    // Example: one control 22 high makes the dialog 124 + 22 + 7 = 153 high and the group 153 - 52
    // - 32 = 69.
    group->resize(group->width(), dialog->height() - 2 * kButtonHeight - 32);
    return dialog;
}

QWidget *MakeActionControl(const QString &type, QWidget *parent)
{
    QWidget *control = nullptr;
    if (type == QLatin1String("TKLVEditBtn")) {
        auto *field = new TKLVEditBtn(parent);
        field->putCaption(QStringLiteral("..."));
        control = field;
    } else if (type == QLatin1String("TComboBox")) {
        control = new QComboBox(parent);
    } else if (type == QLatin1String("TLabel")) {
        control = new QLabel(parent);
    } else if (type == QLatin1String("TCheckBox")) {
        control = new QCheckBox(parent);
    } else if (type == QLatin1String("TEdit")) {
        control = new QLineEdit(parent);
    } else {
        // An unknown type gives no control, and CreateActionControl then skips the component.
        return nullptr;
    }
    // Kept so ActionComponentOf returns the definition's type name such as "TKLVEditBtn" rather
    // than the Qt class.
    control->setProperty(kTypeProperty, type);
    return control;
}

QString ActionControlType(const QWidget *control)
{
    return control ? control->property(kTypeProperty).toString() : QString();
}

void SetActionControl(QWidget *control, const ActionComponent &c)
{
    if (auto *field = qobject_cast<TKLVEditBtn *>(control)) {
        field->putText(c.text);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->clear();
        combo->setEditable(c.textStyle);
        combo->addItems(c.items);
        // The first item is the default, then the text may choose another or, in an editable box,
        // stand as typed.
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
        // The text selects its item in a list; an editable box shows any text.
        if (c.textStyle && !c.text.isEmpty())
            combo->setEditText(c.text);
        else if (combo->findText(c.text) >= 0)
            combo->setCurrentIndex(combo->findText(c.text));
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(c.text);
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        check->setText(c.text);
        check->setChecked(c.checked);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(c.text);
    }
}

ActionComponent ActionComponentOf(const QWidget *control)
{
    ActionComponent c;
    // control must not be null; it is read without a check.
    c.name = control->objectName();
    c.type = ActionControlType(control);
    if (auto *label = qobject_cast<const QLabel *>(control)) {
        c.text = label->text();
    } else if (auto *field = qobject_cast<const TKLVEditBtn *>(control)) {
        c.text = field->getText();
    } else if (auto *check = qobject_cast<const QCheckBox *>(control)) {
        c.text = check->text();
        c.checked = check->isChecked();
    } else if (auto *combo = qobject_cast<const QComboBox *>(control)) {
        c.text = combo->currentText();
        c.textStyle = combo->isEditable();
        for (int i = 0; i < combo->count(); ++i)
            c.items << combo->itemText(i);
    } else if (auto *edit = qobject_cast<const QLineEdit *>(control)) {
        c.text = edit->text();
    }
    return c;
}

QWidget *CreateActionControl(const ActionComponent &c, TTActionForm &dialog, int &runningTop)
{
    // Controls go into the group named GroupBox1; a dialog without it gets none and null is
    // returned.
    auto *group = qobject_cast<QGroupBox *>(dialog.FindComponent(QStringLiteral("GroupBox1")));
    QWidget *control = group ? MakeActionControl(c.type, group) : nullptr;
    if (!control)
        return nullptr;
    SetActionControl(control, c);
    dialog.addComponent(control, c.name);
    const int height = control->sizeHint().height();
    control->setGeometry(16, runningTop + 6, dialog.width() - 54, height);
    // bottom() is top + height - 1, so + 1 is the first row below the control.
    runningTop = control->geometry().bottom() + 1;
    // Each control grows the dialog by its height and 7: the 6-pixel gap above it and one more.
    dialog.setFixedSize(dialog.width(), dialog.height() + height + 7);
    return control;
}

QString FillTemplate(const QString &templateText, const QStringList &params, const QString &objectParam)
{
    // The placeholders and their values; each is replaced once, at its first place.
    std::array<QString, 10> names, values;
    for (int i = 0; i < 9; ++i) {
        names[i] = QStringLiteral("$pr%1$").arg(i + 1);
        // params.value gives an empty string for a missing parameter, so unused placeholders
        // vanish.
        values[i] = params.value(i);
    }
    names[9] = QStringLiteral("$obj$");
    values[9] = objectParam;
    std::array<qsizetype, 10> at;
    for (size_t i = 0; i < names.size(); ++i)
        at[i] = templateText.indexOf(names[i], 0, Qt::CaseInsensitive);
    QString out;
    qsizetype i = 0;
    // Walks the template once: at each position the first placeholder in the order $pr1$ to $pr9$,
    // $obj$ whose place it is gets replaced, else one character is copied; example: "$pr1$ and
    // $pr1$" with "A" gives "A and $pr1$".
    while (i < templateText.size()) {
        bool replaced = false;
        for (size_t k = 0; k < names.size(); ++k) {
            if (at[k] == i) {
                out += values[k];
                i += names[k].size();
                at[k] = -1;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += templateText.at(i++);
        // A placeholder whose first place was swallowed by an overlapping one is replaced at
        // its next place, as replacing one after the other would.
        for (size_t k = 0; k < names.size(); ++k)
            if (at[k] >= 0 && at[k] < i)
                at[k] = templateText.indexOf(names[k], i, Qt::CaseInsensitive);
    }
    return out;
}

void FillActionTemplate(TTActionForm &dialog)
{
    QStringList params;
    // Param is indexed from 1; FillTemplate uses only the first nine.
    for (int i = 1; i <= kParamSlots; ++i)
        params << dialog.Param[i];
    dialog.CommandText = FillTemplate(dialog.Template, params, dialog.ObjectParam);
}

namespace {

QString languageFolder(const QString &name)
{
    // Without ProgramDir the folder is empty rather than a path relative to the working folder.
    if (ProgramDir.isEmpty())
        return {};
    // Language/<LanguageName>/<name> under ProgramDir, with a trailing slash.
    return withTrailingSlash(
        resolveCaseInsensitive(ProgramDir, QStringLiteral("Language/") + LanguageName + u'/' + name));
}

} // namespace

QString AdvActionsFolder()
{
    return languageFolder(QStringLiteral("AdvActions"));
}

QString ActionsFolder()
{
    return languageFolder(QStringLiteral("Actions"));
}

QStringList DefinitionFiles(const QString &folder)
{
    const QString base = withTrailingSlash(folder);
    QStringList relative;
    for (const QString &file : listFilesRecursive(base))
        relative << toStoredPath(file.mid(base.size()));
    return relative;
}

} // namespace vrl
