// vrltool action-fields / action-line: the fixed action dialogs without a person.
//   action-fields [--magic-quotes 0|1] [--program-dir DIR] FORM LINE
//       opens the dialog FORM (offscreen) on LINE, activated once, and prints NAME=VALUE per
//       input control in component order (the value before the back quotes, control
//       characters and "\" written as \xNN)
//   action-line [--magic-quotes 0|1] [--program-dir DIR] FORM LINE [NAME=VALUE ...]
//       the same opening (LINE "" for a new command), each named control set as a user sets
//       it (typed text, an item by its text, TRUE or FALSE, real line breaks in a memo), OK
//       pressed, and the built line printed
//   action-def [--magic-quotes 0|1] [--program-dir DIR] FILE [NAME=VALUE ...]
//       builds the dialog of a user-defined action's definition and prints "form NAME", then
//       NAME TAB TYPE TAB TEXT per control, then, with the controls set as above and OK
//       pressed, "line LINE"; a definition without controls prints only "line" and its ADD
//       Str ("{}" when it has none)
// Without --program-dir a temporary program folder is used and removed at exit; the project
// folder is its Project/. Output UTF-8.
#include "common/runstate.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "scripteditors/actionform.h"
#include "scripteditors/fixedactions.h"
#include "scripteditors/useractions.h"
#include "text/exceptions.h"
#include "tools/command.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace {

using vrl::tool::writeErr;
using vrl::tool::writeOut;

struct Options {
    bool magicQuotes = true;
    QString programDir;
    QStringList rest;
};

std::optional<Options> parseOptions(const QStringList &args)
{
    Options o;
    int i = 0;
    for (; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--magic-quotes") && i + 1 < args.size()) {
            const QString v = args[++i];
            if (v != QLatin1String("0") && v != QLatin1String("1"))
                return std::nullopt;
            o.magicQuotes = v == QLatin1String("1");
        } else if (a == QLatin1String("--program-dir") && i + 1 < args.size()) {
            o.programDir = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else {
            break;
        }
    }
    o.rest = args.mid(i);
    return o;
}

// The run state a designer would have in that program folder.
bool setUpProgramFolder(const Options &o, std::unique_ptr<QTemporaryDir> &temporary)
{
    QString folder = o.programDir;
    if (folder.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        if (!temporary->isValid()) {
            writeErr(QStringLiteral("cannot make a temporary program folder\n"));
            return false;
        }
        folder = temporary->path();
    } else if (!QDir().mkpath(folder)) {
        writeErr(QStringLiteral("cannot make the program folder %1\n").arg(folder));
        return false;
    }
    vrl::ProgramDir = vrl::withTrailingSlash(QDir(folder).absolutePath());
    vrl::ProjectDir = vrl::ProgramDir + QStringLiteral("Project/");
    vrl::MagicQuotes = o.magicQuotes;
    const vrl::IniFile config(vrl::resolveCaseInsensitive(vrl::ProgramDir, QLatin1String(vrl::kConfigIni)));
    vrl::LanguageName = config.readString(QStringLiteral("main"), QStringLiteral("lng"), QStringLiteral("Russian (RU)"));
    const QString a = QStringLiteral("actions");
    vrl::ActionEditorOptions.ToAll = config.readBool(a, QStringLiteral("ToAll"), true);
    vrl::ActionEditorOptions.SaveOpt = config.readBool(a, QStringLiteral("SaveOpt"), true);
    vrl::ActionEditorOptions.Commas = config.readBool(a, QStringLiteral("Commas"), true);
    vrl::ActionEditorOptions.TypeComma = config.readInteger(a, QStringLiteral("TypeComma"), 2);
    vrl::ActionEditorOptions.EasyParser = config.readBool(a, QStringLiteral("EasyParser"), false);
    return true;
}

// The dialog shown on the line and activated once; nullptr (after the message) when refused.
std::unique_ptr<vrl::TTActionForm> openDialog(const QString &form, const QString &line)
{
    std::unique_ptr<vrl::TTActionForm> dialog(vrl::CreateFixedActionForm(form));
    if (!dialog) {
        writeErr(QStringLiteral("ActionForm not found!\n"));
        return nullptr;
    }
    dialog->CommandText = line;
    dialog->show();
    dialog->FormActivate();
    return dialog;
}

// Sets one control as a user would; the refusal text, or "" when set.
QString setAsUser(QWidget *control, const QString &value)
{
    if (auto *field = qobject_cast<vrl::TKLVEditBtn *>(control)) {
        field->putText(value);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(value);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        const int index = combo->findText(value, Qt::MatchExactly);
        if (combo->isEditable()) {
            combo->setCurrentIndex(index);
            combo->setEditText(value);
        } else if (index < 0) {
            return QStringLiteral("no item \"%1\" in %2").arg(value, control->objectName());
        } else {
            combo->setCurrentIndex(index);
        }
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        const QList<QListWidgetItem *> found = list->findItems(value, Qt::MatchExactly);
        if (found.isEmpty())
            return QStringLiteral("no item \"%1\" in %2").arg(value, control->objectName());
        list->setCurrentItem(found.first());
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        if (value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            check->setChecked(true);
        else if (value.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            check->setChecked(false);
        else
            return QStringLiteral("%1 takes TRUE or FALSE").arg(control->objectName());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        QString text = value;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        memo->setPlainText(text);
    }
    return {};
}

// Sets the named controls as a user would; false (after the message) for an unknown control
// or a value it cannot take.
bool setControls(vrl::TTActionForm &dialog, const QStringList &assignments)
{
    for (const QString &a : assignments) {
        const QString name = a.section(u'=', 0, 0);
        QObject *component = dialog.FindComponent(name);
        if (!component || !vrl::TTActionForm::IsInputControl(component)) {
            writeErr(QStringLiteral("no control %1 in %2\n").arg(name, dialog.objectName()));
            return false;
        }
        const QString refusal = setAsUser(static_cast<QWidget *>(component), a.section(u'=', 1));
        if (!refusal.isEmpty()) {
            writeErr(refusal + u'\n');
            return false;
        }
    }
    return true;
}

int usage(const char *text)
{
    writeErr(QString::fromLatin1(text));
    return 2;
}

constexpr const char *kFieldsUsage = "usage: vrltool action-fields [--magic-quotes 0|1] [--program-dir DIR] FORM LINE\n";
constexpr const char *kLineUsage =
    "usage: vrltool action-line [--magic-quotes 0|1] [--program-dir DIR] FORM LINE [NAME=VALUE ...]\n";

// Opens the dialog in the program folder of the options and runs `work` on it; exceptions of
// the dialog are refusals (exit 1).
int withDialog(const Options &o, const std::function<int(vrl::TTActionForm &)> &work)
{
    std::unique_ptr<QTemporaryDir> temporary;
    if (!setUpProgramFolder(o, temporary))
        return 1;
    try {
        const auto dialog = openDialog(o.rest[0], o.rest[1]);
        return dialog ? work(*dialog) : 1;
    } catch (const vrl::Exception &e) {
        writeErr(e.message() + u'\n');
        return 1;
    }
}

int runActionFields(const QStringList &args)
{
    const std::optional<Options> o = parseOptions(args);
    if (!o || o->rest.size() != 2)
        return usage(kFieldsUsage);
    return withDialog(*o, [](vrl::TTActionForm &dialog) {
        QString out;
        for (const QPointer<QObject> &c : dialog.Components())
            if (c && vrl::TTActionForm::IsInputControl(c))
                out += c->objectName() + u'='
                    + vrl::tool::escapeControl(vrl::TTActionForm::RawControlValue(static_cast<QWidget *>(c.data())))
                    + u'\n';
        writeOut(out.toUtf8());
        return 0;
    });
}

int runActionLine(const QStringList &args)
{
    const std::optional<Options> o = parseOptions(args);
    if (!o || o->rest.size() < 2)
        return usage(kLineUsage);
    const QStringList assignments = o->rest.mid(2);
    for (const QString &a : assignments)
        if (!a.contains(u'='))
            return usage(kLineUsage);
    return withDialog(*o, [&assignments](vrl::TTActionForm &dialog) {
        if (!setControls(dialog, assignments))
            return 2;
        dialog.PressOk();
        writeOut(dialog.CommandText.toUtf8() + '\n');
        return 0;
    });
}

constexpr const char *kDefUsage =
    "usage: vrltool action-def [--magic-quotes 0|1] [--program-dir DIR] FILE [NAME=VALUE ...]\n";

int runActionDef(const QStringList &args)
{
    const std::optional<Options> o = parseOptions(args);
    if (!o || o->rest.isEmpty())
        return usage(kDefUsage);
    const QString file = QFileInfo(o->rest[0]).absoluteFilePath();
    const QStringList assignments = o->rest.mid(1);
    for (const QString &a : assignments)
        if (!a.contains(u'='))
            return usage(kDefUsage);
    std::unique_ptr<QTemporaryDir> temporary;
    if (!setUpProgramFolder(*o, temporary))
        return 1;
    if (!QFileInfo(file).isFile()) {
        writeErr(vrl::openErrorMessage(file, QStringLiteral("No such file")) + u'\n');
        return 1;
    }
    try {
        const vrl::ActionDefinition definition = vrl::ReadActionDefinition(file);
        if (definition.compCount < 1) {
            const vrl::IniFile ini(file);
            writeOut(QStringLiteral("line %1\n")
                         .arg(ini.readString(QStringLiteral("ADD"), QStringLiteral("Str"), QStringLiteral("{}")))
                         .toUtf8());
            return 0;
        }
        const QString refusal = vrl::DefinitionFormRefusal(definition.form);
        if (!refusal.isEmpty()) {
            writeErr(refusal + u'\n');
            return 1;
        }
        std::unique_ptr<vrl::TTActionForm> dialog(vrl::BuildActionForm(file, nullptr));
        if (!dialog) {
            writeErr(QStringLiteral("no dialog for %1\n").arg(file));
            return 1;
        }
        QString out = QStringLiteral("form %1\n").arg(dialog->objectName());
        for (const QPointer<QObject> &c : dialog->Components()) {
            auto *control = qobject_cast<QWidget *>(c.data());
            if (!control || vrl::ActionControlType(control).isEmpty())
                continue;
            const vrl::ActionComponent component = vrl::ActionComponentOf(control);
            out += component.name + u'\t' + component.type + u'\t' + vrl::tool::escapeControl(component.text) + u'\n';
        }
        writeOut(out.toUtf8());
        dialog->show();
        dialog->FormActivate();
        if (!setControls(*dialog, assignments))
            return 2;
        dialog->PressOk();
        writeOut(QStringLiteral("line %1\n").arg(dialog->CommandText).toUtf8());
        return 0;
    } catch (const vrl::Exception &e) {
        writeErr(e.message() + u'\n');
        return 1;
    }
}

} // namespace

VRL_TOOL_COMMAND("action-fields",
                 "[--magic-quotes 0|1] [--program-dir DIR] FORM LINE  (the dialog's input controls as NAME=VALUE "
                 "after opening it on LINE)",
                 vrl::tool::AppKind::Gui, runActionFields)
VRL_TOOL_COMMAND("action-line",
                 "[--magic-quotes 0|1] [--program-dir DIR] FORM LINE [NAME=VALUE ...]  (the line the dialog "
                 "builds on OK after the controls are set)",
                 vrl::tool::AppKind::Gui, runActionLine)
VRL_TOOL_COMMAND("action-def",
                 "[--magic-quotes 0|1] [--program-dir DIR] FILE [NAME=VALUE ...]  (the dialog a user-defined "
                 "action's definition builds: its controls, then the line OK builds)",
                 vrl::tool::AppKind::Gui, runActionDef)
