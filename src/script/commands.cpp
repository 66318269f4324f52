/*
 * Carries out one command line of a script. The line is split at tabs into a name and its
 * arguments as written, and the name picks what runs. ExecuteCommand tries, in order: the first
 * table of built-in commands, a method of a "$" variable, the second table, host procedures, host
 * functions under "#" plus the name, user functions, keyword prefixes (INCLUDE, VAR, CONST and the
 * like) and finally a dotted path to a control. Handlers receive a Command and evaluate only the
 * arguments they need. Forms, dialogs, timers and external programs are reached through the
 * engine's command host.
 */
#include "script/commands.h"

#include "platform/files.h"
#include "script/calls.h"
#include "script/commandhost.h"
#include "script/engine.h"
#include "script/executor.h"
#include "script/expressions.h"
#include "script/fields.h"
#include "script/forms.h"
#include "script/preprocessor.h"
#include "script/values.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QDir>
#include <QFileInfo>

#include <unordered_map>

namespace vrl::script {

namespace {

// Show values passed to the command host when a command gives none; SHELLEXECUTE with parameters
// uses SwShowNormal instead.
constexpr int64_t SwShow = 5;
constexpr int64_t SwShowNormal = 1;

// The command being carried out: its name and its arguments as written.
struct Command {
    ScriptEngine &e;
    QString name;
    QStringList args;

    int count() const { return int(args.size()); }
    // Arguments are numbered from 1, so arg(1) is the first field after the name. Call require
    // first, as at() on a missing argument is out of range.
    const QString &arg(int k) const { return args.at(k - 1); }
    // A command that needs more arguments than its line gives says so.
    void require(int n) const
    {
        if (count() < n)
            throw Exception(QStringLiteral("Command ") + name + QStringLiteral(": argument ") + QString::number(count() + 1)
                            + QStringLiteral(" is missing"));
    }
    // Each call evaluates the argument again; the handlers below read each argument once.
    QString text(int k) const { return EvaluateToString(arg(k)); }
    int64_t integer(int k) const { return EvaluateInteger(arg(k)); }
    TVarList &scope() const { return *e.currentScope(); }
};

using Handler = void (*)(const Command &);

// Tests membership with sameText rather than ==. Used for the INCLUDE_ONCE file list and for the
// frame names.
bool containsText(const QStringList &list, const QString &name)
{
    for (const QString &s : list)
        if (sameText(s, name))
            return true;
    return false;
}

// The lines are preprocessed before they replace the engine's source for RunLineList.
void runIncluded(ScriptEngine &e, QStringList lines)
{
    PreprocessScript(lines);
    SourceLinesSwap source(e, lines);
    RunLineList(lines);   // the file's EXIT or Abort ends only the file
}

// ---- first group ----

void cmdInclude(const Command &c)
{
    c.require(1);
    const QString name = c.text(1);
    // The file is found through ResolveScriptPath, but errors name the file as the script wrote
    // it.
    runIncluded(c.e, LoadIncludeFile(ResolveScriptPath(name), name));
}

void cmdIncludeOnce(const Command &c)
{
    c.require(1);
    const QString name = c.text(1);
    if (containsText(c.e.includedFiles, name))
        return;
    QStringList lines = LoadIncludeFile(name, name);
    // The name is recorded only after loading succeeded, so a failed INCLUDE_ONCE can be tried
    // again. Because it is recorded before running, the file cannot include itself a second time.
    c.e.includedFiles.append(name);
    runIncluded(c.e, lines);
}

void cmdRepaint(const Command &c)
{
    commandHost(c.e).repaintActiveForm();
}

void cmdClone(const Command &c)
{
    c.require(2);
    // Both names are passed as written, not evaluated.
    c.scope().SetCloneVar(c.arg(1), c.arg(2));
}

void cmdClear(const Command &c)
{
    c.require(1);
    // Clearing a name that holds no array does nothing.
    if (auto array = c.scope().GetArray(c.arg(1)))
        array->Clear();
}

void cmdUnregister(const Command &c)
{
    c.require(1);
    const int index = c.e.FindUserFunction(upperCaseAscii(c.text(1)));
    if (index >= 0)
        c.e.UserFunctionTable[size_t(index)] = UnitProcEx{};
}

void cmdFree(const Command &c)
{
    c.require(1);
    c.scope().FreeVar(c.arg(1));
}

void cmdMessage(const Command &c)
{
    c.require(1);
    const QString text = c.text(1);
    if (c.count() < 2) {
        ShowMessageVariant(text);
        return;
    }
    // Kind 0 gives the plain message, 1 to 4 a dialog of that MessageKind, and any other kind
    // shows nothing: MESSAGE with kind 7 is silent.
    const int64_t kind = c.integer(2);
    if (kind == 0)
        ShowMessageVariant(text);
    else if (kind >= 1 && kind <= 4)
        commandHost(c.e).messageDialog(text, MessageKind(kind));
}

void cmdMessageBeep(const Command &c)
{
    c.require(1);
    commandHost(c.e).messageBeep(c.integer(1));
}

void cmdClose(const Command &c)
{
    commandHost(c.e).closeForms();
}

void cmdHide(const Command &c)
{
    commandHost(c.e).minimizeApplication();
}

void cmdWinExec(const Command &c)
{
    c.require(1);
    const QString command = c.text(1);
    commandHost(c.e).winExec(command, c.count() >= 2 ? c.integer(2) : SwShow);
}

void cmdRun(const Command &c)
{
    c.require(1);
    const QString file = ResolveScriptPath(c.text(1));
    // The working folder moves to the started file's folder before the file is opened.
    QDir::setCurrent(QFileInfo(file).absolutePath());   // a failure is not reported
    commandHost(c.e).shellExecute(file, QString(), c.count() >= 2 ? c.integer(2) : SwShow);
}

void cmdRunWith(const Command &c)
{
    if (c.count() < 2)
        return;   // nothing is started
    const QString file = ResolveScriptPath(c.text(1));
    // Both arguments are resolved as script paths, the parameters included.
    const QString parameters = ResolveScriptPath(c.text(2));
    commandHost(c.e).shellExecute(file, parameters, SwShow);
}

void cmdShellExecute(const Command &c)
{
    c.require(1);
    const QString file = c.text(1);
    // One argument uses show mode 5; with parameters, the mode is 1. The file name is not resolved
    // as it is in RUN.
    if (c.count() < 2)
        commandHost(c.e).shellExecute(file, QString(), SwShow);
    else
        commandHost(c.e).shellExecute(file, c.text(2), SwShowNormal);
}

void cmdShowWindow(const Command &c)
{
    c.require(2);
    const int64_t handle = c.integer(1);
    commandHost(c.e).showWindow(handle, c.integer(2));
}

// ---- second group ----

void cmdDefine(const Command &c)
{
    c.require(2);
    const QString name = c.text(1);
    c.e.SetConst(name, c.text(2));
}

void cmdChdir(const Command &c)
{
    c.require(1);
    const QString folder = c.text(1);
    // A folder that cannot be entered raises EInOutError instead of being ignored.
    if (!QDir::setCurrent(folder))
        throw EInOutError(QStringLiteral("I/O error 3"));
}

void cmdHideForm(const Command &c)
{
    c.require(2);
    const QString name = c.text(1);
    commandHost(c.e).hideForm(name, c.integer(2));
}

void cmdShowForm(const Command &c)
{
    c.require(2);
    const QString name = c.text(1);
    commandHost(c.e).showForm(name, c.integer(2));
}

void cmdLoadForm(const Command &c)
{
    try {
        c.require(1);
        const QString name = c.text(1);
        commandHost(c.e).loadForm(name, c.count() >= 2 ? c.integer(2) : 1);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &) {
        // Every error of this command is ignored.
    }
}

void createScriptTimer(const Command &c, bool oneShot)
{
    c.require(2);
    // The first argument is kept as written and becomes the timer's function text; only the
    // interval is evaluated now.
    CreateScriptTimer(c.e, c.arg(1), c.integer(2), oneShot);
}

void cmdSetTimeout(const Command &c)
{
    createScriptTimer(c, true);
}

void cmdSetTimer(const Command &c)
{
    createScriptTimer(c, false);
}

const std::unordered_map<QString, Handler> &firstGroup()
{
    // Names match exactly and case-sensitively, so each spelling needs its own entry. UNSET and
    // FREE share one handler.
    static const std::unordered_map<QString, Handler> table = {
        {QStringLiteral("INCLUDE"), cmdInclude},
        {QStringLiteral("REPAINT"), cmdRepaint},
        {QStringLiteral("INCLUDE_ONCE"), cmdIncludeOnce},
        {QStringLiteral("CLONE"), cmdClone},
        {QStringLiteral("CLEAR"), cmdClear},
        {QStringLiteral("UNREGISTER"), cmdUnregister},
        {QStringLiteral("UNSET"), cmdFree},
        {QStringLiteral("FREE"), cmdFree},
        {QStringLiteral("MESSAGE"), cmdMessage},
        {QStringLiteral("MESSAGE_BEEP"), cmdMessageBeep},
        {QStringLiteral("CLOSE"), cmdClose},
        {QStringLiteral("HIDE"), cmdHide},
        {QStringLiteral("WINEXEC"), cmdWinExec},
        {QStringLiteral("RUN"), cmdRun},
        {QStringLiteral("RUNWITH"), cmdRunWith},
        {QStringLiteral("SHELLEXECUTE"), cmdShellExecute},
        {QStringLiteral("SHOWWINDOW"), cmdShowWindow},
    };
    return table;
}

const std::unordered_map<QString, Handler> &secondGroup()
{
    // This table is checked after the "$" variable methods. The menu and form spellings map onto
    // the same three handlers.
    static const std::unordered_map<QString, Handler> table = {
        {QStringLiteral("DEFINE"), cmdDefine},
        {QStringLiteral("CHDIR"), cmdChdir},
        {QStringLiteral("HIDE_MENU"), cmdHideForm},
        {QStringLiteral("HIDEMENU"), cmdHideForm},
        {QStringLiteral("HIDEFORM"), cmdHideForm},
        {QStringLiteral("HIDE_FORM"), cmdHideForm},
        {QStringLiteral("SHOW_MENU"), cmdShowForm},
        {QStringLiteral("SHOWMENU"), cmdShowForm},
        {QStringLiteral("SHOW_FORM"), cmdShowForm},
        {QStringLiteral("SHOWFORM"), cmdShowForm},
        {QStringLiteral("LOAD_MENU"), cmdLoadForm},
        {QStringLiteral("LOADMENU"), cmdLoadForm},
        {QStringLiteral("LOAD_FORM"), cmdLoadForm},
        {QStringLiteral("LOADFORM"), cmdLoadForm},
        {QStringLiteral("SETTIMEOUT"), cmdSetTimeout},
        {QStringLiteral("SETTIMER"), cmdSetTimer},
    };
    return table;
}

// ---- method call on a variable ----

void variableMethod(const Command &c)
{
    // Splits at the first dot: "$X.SHOW" gives object "$X" and method "SHOW". Without a dot the
    // method is empty.
    const qsizetype dot = c.name.indexOf(u'.');
    const QString object = dot < 0 ? c.name : c.name.left(dot);
    const QString method = dot < 0 ? QString() : c.name.mid(dot + 1);
    TVarList &scope = c.scope();
    // The variable's type tag picks the route: script objects get the rejoined dotted name, groups
    // get the two parts, and controls go to the host.
    switch (scope.GetType(object)) {
    case TagScriptObject:
        scope.GetObjectMethodResult(object + u'.' + method);
        break;
    case TagGroup:
        scope.GetGroupMethodResult(object, method);
        break;
    case TagObject:
        c.e.host().runControlMethod(scope.GetObject(object), method);
        break;
    default:
        throw Exception(object + QStringLiteral(" is not object!"));
    }
}

// ---- prefix forms ----

struct Declaration {
    QString name;
    QString value;
    bool hasValue = false;
};

QList<Declaration> declarations(const QString &operand)
{
    QList<Declaration> out;
    // Fields are split at commas, so "A=1,B" gives A with value text 1 and B with none.
    const int count = GetParamCount(operand, u',');
    for (int k = 1; k <= count; ++k) {
        const QString field = GetParam(operand, k, u',', false);
        Declaration d;
        // A field with "=" outside quotes is split at its first "=" into a name and an unevaluated
        // value.
        if (PosOutsideQuotes(field, QStringLiteral("=")) > 0) {
            const qsizetype eq = field.indexOf(u'=');
            d.name = field.left(eq);
            d.value = field.mid(eq + 1);
            d.hasValue = true;
        } else {
            d.name = field;
        }
        out.append(d);
    }
    return out;
}

void declare(const Command &c, const QString &operand, bool numeric)
{
    TVarList &scope = c.scope();
    for (const Declaration &d : declarations(operand)) {
        QString value = numeric ? QStringLiteral("0") : QStringLiteral("@0000");
        // A given value is evaluated even when the variable already exists, and an existing
        // variable keeps its value.
        if (d.hasValue)
            value = numeric ? EvaluateNumberText(d.value) : EvaluateToString(d.value);
        if (!scope.VarExists(d.name))
            scope.SetVar(d.name, value);
    }
}

void defineConstants(const Command &c, const QString &operand)
{
    for (const Declaration &d : declarations(operand)) {
        // A constant without a value raises. A constant whose name is already a variable in the
        // current scope is skipped.
        if (!d.hasValue)
            throw Exception(QStringLiteral("The constant ") + d.name + QStringLiteral(" must have a value!"));
        if (!c.scope().VarExists(d.name))
            c.e.AddConstant(d.name, EvaluateToString(d.value));
    }
}

void aliasRootVariable(const Command &c, const QString &name, bool create)
{
    TVarList *root = c.e.rootScope();
    // GLOBAL only aliases a root variable that exists; STATIC first creates it empty.
    if (!root->VarExists(name)) {
        if (!create)
            return;
        root->AddVar(name, QString());
    }
    // In the root scope the name already is the root variable, so no alias is made.
    if (c.e.currentScope() != root)
        c.scope().SetPtrVar(name, root->GetPtr(name));
}

void recordFrame(const Command &c, const QString &operand)
{
    const QString name = EvaluateToString(operand);
    // An INCLUDE_ONCE prefix whose name is already a frame name loads nothing.
    if (containsText(c.e.frameNames, name))
        return;
    QStringList lines = LoadIncludeFile(name, name);
    PreprocessScript(lines);
    c.e.PushCallFrame(name, lines);
}

bool prefixForm(const Command &c)
{
    const QString &name = c.name;
    // The operand is the rest of the name right after the keyword: "INTA=5,B" declares A as 5 and
    // B as 0.
    const auto operandAfter = [&](const char *keyword) -> std::optional<QString> {
        const QLatin1StringView k(keyword);
        if (!name.startsWith(k))
            return std::nullopt;
        return name.mid(k.size());
    };
    if (operandAfter("CALL"))
        throw Exception(QStringLiteral("CALL is not supported: a script cannot call a routine by its address"));
    // INCLUDE_ONCE is tested before INCLUDE, which is a prefix of it; CALL is refused before
    // either.
    if (const auto op = operandAfter("INCLUDE_ONCE")) {
        recordFrame(c, *op);
    } else if (const auto op = operandAfter("INCLUDE")) {
        const QString file = EvaluateToString(*op);
        QStringList lines = LoadIncludeFile(file, file);
        PreprocessScript(lines);
        c.e.PushCallFrame(file, lines);
    } else if (const auto op = operandAfter("EXEC")) {
        commandHost(c.e).winExec(EvaluateToString(*op), SwShow);
    } else if (const auto op = operandAfter("STRING")) {
        declare(c, *op, false);
    } else if (const auto op = operandAfter("GLOBAL")) {
        aliasRootVariable(c, *op, false);
    } else if (const auto op = operandAfter("STATIC")) {
        aliasRootVariable(c, *op, true);
    } else if (const auto op = operandAfter("VAR")) {
        declare(c, *op, false);
    } else if (const auto op = operandAfter("CONST")) {
        defineConstants(c, *op);
    } else if (const auto op = operandAfter("INT")) {
        declare(c, *op, true);
    } else if (const auto op = operandAfter("FLOAT")) {
        declare(c, *op, true);
    } else {
        // No keyword matched, so the caller falls back to a dotted path.
        return false;
    }
    return true;
}

// ---- dotted paths ----

void dottedPath(const Command &c, const QString &line)
{
    ScriptHost &host = c.e.host();
    // An "=" after the first character marks an assignment. It applies only when the part before
    // it resolves to an object and a property.
    const qsizetype eq = line.indexOf(u'=', 1);
    if (eq > 0) {
        QString property;
        if (QObject *object = host.findObjectByPath(line.left(eq), property)) {
            host.setControlProperty(object, property, EvaluateToString(line.mid(eq + 1)));
            return;
        }
    }
    // A line with no dot after its first character, or with tab-separated arguments, is not a
    // dotted path. Such a line ending in ':' is a label and is skipped.
    if (line.indexOf(u'.', 1) < 0 || line.contains(u'\t')) {
        if (line.endsWith(u':'))
            return;   // a label
        throw Exception(QStringLiteral("Unknow command ") + c.name);
    }
    QString property;
    QObject *object = host.findObjectByPath(line, property);
    if (!object)
        throw Exception(QStringLiteral("Unknow command ") + c.name);
    // The method is the text after the last dot of the line.
    host.runControlMethod(object, line.mid(line.lastIndexOf(u'.') + 1));
}

} // namespace

QStringList LoadIncludeFile(const QString &path, const QString &shownName)
{
    try {
        // Any Exception from reading or decoding comes out as EFilerError naming shownName.
        return splitLines(fromCp1251(readFileBytes(path)));
    } catch (const Exception &) {
        throw EFilerError(QStringLiteral("File `") + shownName + QStringLiteral("` can't include"));
    }
}

std::shared_ptr<PObj> CreateScriptTimer(ScriptEngine &e, const QString &function, int64_t interval, bool oneShot)
{
    // Goes through the command host, so a host with its own timers supplies the object.
    return commandHost(e).createScriptTimer(e, function, interval, oneShot);
}

namespace {

// A command line read once: its name, its arguments as written, and the handler its name
// names in the first or second group.
struct CommandForm {
    QString name;
    QStringList args;
    Handler first = nullptr;
    bool variable = false;   // a method of a variable ("$X.METHOD")
    Handler second = nullptr;
    qsizetype weight = 0;

    static CommandForm parse(const QString &line)
    {
        CommandForm f;
        f.args = line.split(u'\t');
        f.name = f.args.takeFirst();
        f.weight = line.size() * 2;
        // Both tables are looked up once here, so ExecuteCommand only tests the stored handlers.
        if (const auto it = firstGroup().find(f.name); it != firstGroup().end())
            f.first = it->second;
        f.variable = f.name.startsWith(u'$');
        if (const auto it = secondGroup().find(f.name); it != secondGroup().end())
            f.second = it->second;
        return f;
    }
};

} // namespace

void ExecuteCommand(const QString &line)
{
    ScriptEngine &e = engine();
    const auto form = formOf<CommandForm>(line);
    const QString &name = form->name;
    const QStringList &fields = form->args;
    // The limit counts only the arguments, not the name.
    if (fields.size() > MaxCallArguments)
        throw Exception(QStringLiteral("Command ") + name + QStringLiteral(": more than ")
                        + QString::number(MaxCallArguments) + QStringLiteral(" arguments"));
    // The command's own record: evaluating an argument may run calls with records of their own.
    CallRecordScope record(e, fields);
    StateRestore<QString> commandName(e.currentCommandName, name);
    const Command c{e, name, fields};

    // A first-group handler wins over everything else, even over a user function of the same name.
    if (form->first)
        return form->first(c);
    if (form->variable)
        return variableMethod(c);
    if (form->second)
        return form->second(c);
    // Host procedures are found by the plain name, host functions by "#" plus the name.
    if (const int index = e.FindHostProcedure(name); index >= 0) {
        const UnitProc entry = e.HostProcedureTable[size_t(index)];
        CallHostRoutine(entry.callback, entry.kinds);
        return;
    }
    if (const int index = e.FindHostFunction(u'#' + name); index >= 0) {
        const UnitProc entry = e.HostFunctionTable[size_t(index)];
        CallHostRoutine(entry.callback, entry.kinds);
        return;
    }
    if (const int index = e.FindUserFunction(name); index >= 0) {
        const UnitProcEx entry = e.UserFunctionTable[size_t(index)];
        CallUserFunction(entry);
        return;
    }
    // Prefixes are tried only after every routine table, so a user function whose full name
    // matches is called first.
    if (prefixForm(c))
        return;
    dottedPath(c, line);
}

} // namespace vrl::script
