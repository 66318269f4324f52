/*
 * Defines user functions from FUNCTION lines, runs them with arguments bound by parameter kind,
 * calls host routines with typed arguments, and resolves a function call that no built-in handles.
 * DefineUserFunction appends a UnitProcEx whose body lines carry block numbers relative to the
 * body's first line. EvaluateFallbackCall tries, in order, a cached user-function target, #NEW
 * object creation, object methods, host functions and user functions, then raises. Each run reads
 * its arguments from the call record that a CallRecordScope installs. FunctionScope gives the
 * caller's scope and depth back when a user function's run ends.
 */
#include "script/calls.h"

#include "script/executor.h"
#include "script/expressions.h"
#include "script/fields.h"
#include "script/forms.h"
#include "script/lineforms.h"
#include "script/values.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "text/numbers.h"

namespace vrl::script {

namespace {

constexpr char16_t Tab = u'\t';
// First character of a CASE line, whose partner number ends at the first '|'.
constexpr char16_t OpCase = 0x0F;

// A brace or CASE line with its partner number made relative to a body that starts at base.
QString relativeLine(const QString &line, int base)
{
    if (line.isEmpty())
        return line;
    const QChar c = line.at(0);
    qsizetype numberEnd = line.size();
    if (c == OpCase) {
        numberEnd = line.indexOf(u'|');
        if (numberEnd < 0)
            return line;
    } else if (c != u'{' && c != u'}') {
        return line;
    }
    // The number runs from the second character to the '|' of a CASE line, or to the end of a
    // brace line; a non-number or -1 leaves the line as it is. With base 12, "}19" becomes "}7".
    const auto n = tryStrToInt(line.mid(1, numberEnd - 1));
    if (!n || *n == -1)
        return line;
    return c + QString::number(*n - base) + line.mid(numberEnd);
}

// Splits a parameter field into kind and name. An empty field is kind 0. A $-name keeps kind 256
// and its whole text, because it is tested before the prefixes. Otherwise the first matching
// prefix sets the kind and is cut off, so "ARRAY$list" gives 1004 and "$list"; a field with no
// known prefix stays 256.
void parameterOf(const QString &field, uint16_t &kind, QString &name)
{
    struct Prefix {
        const char16_t *text;
        uint16_t kind;
    };
    static const Prefix prefixes[] = {{u"&", 1006}, {u"ARRAY", 1004}, {u"BOOL", 11}, {u"VAR", 1006}, {u"OBJ", 1003}};
    kind = 256;
    name = field;
    if (field.isEmpty()) {
        kind = 0;
        return;
    }
    if (field.startsWith(u'$'))
        return;
    for (const Prefix &p : prefixes) {
        const QString prefix = QString::fromUtf16(p.text);
        if (field.startsWith(prefix)) {
            kind = p.kind;
            name = field.mid(prefix.size());
            return;
        }
    }
}

QString withoutAmpersand(const QString &text)
{
    return text.startsWith(u'&') ? text.mid(1) : text;
}

// The object an OBJ parameter or a host object argument names: a control path, then a variable.
QObject *objectArgument(ScriptEngine &e, TVarList &scope, const QString &text)
{
    QString property;
    // The path gets a ".x" component for the host lookup, and the property the lookup reports is
    // discarded; without a control on that path, the scope's object variable of that name is used.
    if (QObject *o = e.host().findObjectByPath(text + QStringLiteral(".x"), property))
        return o;
    return scope.GetObject(text);
}

QString unknownFunctionName(const QString &name)
{
    // Lower case with the second character raised: "MYFUNC" reads "mYfunc".
    QString n = lowerCase(name);
    if (n.size() > 1)
        n[1] = upperChar(n.at(1));
    return n;
}

// Only the exact texts "False" and "True" change; "false" passes through unchanged.
QString truthText(QString text)
{
    if (text == QStringLiteral("False"))
        return QStringLiteral("FALSE");
    if (text == QStringLiteral("True"))
        return QStringLiteral("TRUE");
    return text;
}

} // namespace

void DefineUserFunction(int lineIndex)
{
    DefineUserFunction(engine().CompiledLines, lineIndex);
}

void DefineUserFunction(const QStringList &lines, int lineIndex)
{
    ScriptEngine &e = engine();
    const QString line = lines.value(lineIndex);
    // The fields after the name, separated by tabs, are the parameters.
    const int count = GetParamCount(line, Tab) - 1;
    const qsizetype tab = line.indexOf(Tab);
    UnitProcEx entry;
    // The name runs from the line's second character up to the first tab.
    entry.name = tab < 0 ? line.mid(1) : line.mid(1, tab - 1);
    const QString params = tab < 0 ? QString() : line.mid(tab + 1);
    for (int k = 1; k <= count; ++k) {
        uint16_t kind = 0;
        QString name;
        parameterOf(GetParam(params, k, Tab, true), kind, name);
        entry.kinds.push_back(kind);
        entry.paramNames.append(name);
    }
    // The body must be a numbered block; anything else is the class library's integer error.
    const QString open = lines.value(lineIndex + 1);
    const int close = strToInt(open.startsWith(u'{') ? open.mid(1) : open);
    const int base = lineIndex + 2;
    for (int k = base; k < close && k < lines.size(); ++k)
        entry.body.append(relativeLine(lines.at(k), base));

    // The old entry is emptied rather than removed, so indexes held by CallTarget stay in range.
    // Its empty name fails their check, so later calls look the name up again and find the new
    // entry at the end.
    const int old = e.FindUserFunction(entry.name);
    if (old >= 0)
        e.UserFunctionTable[size_t(old)] = UnitProcEx{};   // disabled; entries are never removed
    e.UserFunctionTable.push_back(std::move(entry));
}

namespace {

// Defines one parameter in the new scope from its argument as written, by its kind.
void bindParameter(ScriptEngine &e, uint16_t kind, const QString &name, const QString &arg, TVarList &callerScope,
                   TVarList &scope)
{
    switch (kind) {
    case 0:
        break;
    case 11:
        // A BOOL parameter stores the argument's truth as "True" or "False", not its text.
        scope.SetVar(name, EvaluateBoolean(arg) ? QStringLiteral("True") : QStringLiteral("False"));
        break;
    case 1003: {
        QObject *object = objectArgument(e, callerScope, arg);
        if (!object)
            throw Exception(arg + QStringLiteral(" is Not Object!"));
        scope.SetObject(name, e.objects().control(object));
        break;
    }
    // The array is shared, not copied, so the function's changes show in the caller's variable.
    case 1004: {
        const QString source = withoutAmpersand(arg);
        auto array = callerScope.GetArray(source);
        if (!array) {
            // A variable the caller lacks is created there, so the function fills it.
            array = e.objects().add(std::make_shared<TArrayList>());
            // Only a $-name is created in the caller; any other text gets an array that only the
            // function sees.
            if (source.startsWith(u'$'))
                callerScope.SetArray(source, array);
        }
        scope.SetArray(name, array);
        break;
    }
    case 1006: {
        const QString source = withoutAmpersand(arg);
        // A by-reference parameter points at the caller's variable. A missing $-name is created
        // empty first so that the function's writes reach the caller.
        if (!callerScope.VarExists(source)) {
            if (!source.startsWith(u'$')) {
                scope.SetVar(name, EvaluateToString(arg));   // a value, not a variable
                break;
            }
            callerScope.SetVar(source, QString());
        }
        scope.SetPtrVar(name, callerScope.GetPtr(source));
        break;
    }
    default:
        // Kind 256 and any kind not listed bind the argument's evaluated text.
        scope.SetVar(name, EvaluateToString(arg));
        break;
    }
}

void checkArgumentCount(qsizetype arguments, qsizetype parameters)
{
    // Fewer arguments than parameters are allowed; the remaining parameters stay unbound.
    if (arguments > parameters)
        throw Exception(QStringLiteral("Amount parameter to functions must be is ") + QString::number(parameters));
}

// Enters the scope of a user function's run and leaves it again.
struct FunctionScope {
    ScriptEngine &e;
    // Caller scope and depth are captured when the frame is made, before PushScope. The destructor
    // restores them also when the body throws.
    TVarList *caller = e.currentScope();
    int depth = e.scopeDepth();
    ~FunctionScope()
    {
        e.setScopeDepth(depth);
        e.setCurrentScope(caller);
    }
};

} // namespace

void BindParameters(const QStringList &names, const ParamKinds &kinds, TVarList &callerScope, TVarList &scope)
{
    ScriptEngine &e = engine();
    // Evaluating an argument may run calls with records of their own: this one is copied.
    const CallRecord call = e.currentCall();
    // The check keeps k within names and kinds, which DefineUserFunction fills side by side.
    checkArgumentCount(call.count(), names.size());
    for (int k = 0; k < call.count(); ++k)
        bindParameter(e, kinds[size_t(k)], names.at(k), call.args.at(k), callerScope, scope);
}

QString CallUserFunction(const UnitProcEx &entry)
{
    ScriptEngine &e = engine();
    FunctionScope frame{e};
    TVarList *scope = e.PushScope();
    // Binding happens before the new scope is made current and reads the arguments against the
    // caller's scope.
    BindParameters(entry.paramNames, entry.kinds, *frame.caller, *scope);
    e.setCurrentScope(scope);
    return RunLineList(entry.body);
}

QString CallUserFunction(const UserFunctionForm &function, const CallForm &call)
{
    ScriptEngine &e = engine();
    FunctionScope frame{e};
    // Unbound parameters hold nothing, which reads as a variable that is not there.
    TVarList *scope = function.plainParameters ? e.PushScope(function.layout, function.params) : e.PushScope();
    // The call's arguments are those of the record in force; their forms were read with it.
    const qsizetype count = call.args.size();
    checkArgumentCount(count, function.paramNames.size());
    for (qsizetype k = 0; k < count; ++k) {
        const uint16_t kind = function.kinds[size_t(k)];
        // A plain parameter runs the argument form that CallForm::userFunction cached in
        // target.args, so that resolution must come before this call.
        if (kind == 256) {
            // A variable's number, or an arithmetic value's, goes along with its text.
            std::optional<double> number;
            const QString value = call.target.args[size_t(k)]->run(&number);
            if (number)
                scope->SetVarNumber(function.params[size_t(k)], value, *number);
            else
                scope->SetVar(function.params[size_t(k)], value);
        } else {
            bindParameter(e, kind, function.paramNames.at(k), call.args.at(k), *frame.caller, *scope);
        }
    }
    e.setCurrentScope(scope);
    return RunLineList(function.body);
}

std::shared_ptr<const UserFunctionForm> UserFunctionForm::of(UnitProcEx &entry)
{
    // Built once per entry and kept in entry.form; a redefinition makes a fresh entry and
    // therefore a fresh form.
    if (entry.form)
        return entry.form;
    auto f = std::make_shared<UserFunctionForm>();
    for (const QString &name : std::as_const(entry.paramNames))
        f->params.emplace_back(name);
    f->kinds = entry.kinds;
    f->paramNames = entry.paramNames;
    ScriptEngine &e = engine();
    f->body = e.parseCaches.listForm<CompiledProgram>(entry.body);
    f->plainParameters = true;
    for (qsizetype k = 0; k < entry.paramNames.size(); ++k) {
        const QString &name = entry.paramNames.at(k);
        // Plain needs kind 256, a non-empty name, no system variable of that name and no earlier
        // parameter of the same name. One failure, as with ("$x", "BOOL$y"), makes every call of
        // the form push an ordinary scope.
        bool plain = f->kinds[size_t(k)] == 256 && !name.isEmpty() && e.systemVariables().GetIdVar(name) < 0;
        for (qsizetype j = 0; j < k && plain; ++j)
            plain = !sameText(entry.paramNames.at(j), name);
        f->plainParameters = f->plainParameters && plain;
    }
    // Each form gets its own layout stamp, which PushScope receives together with the parameter
    // names.
    f->layout = TVarList::newLayoutStamp();
    entry.form = f;
    return f;
}

UnitProcEx *CallForm::userFunction(ScriptEngine &e) const
{
    CallTarget &t = target;
    auto &users = e.UserFunctionTable;
    // The cached target holds while the host table keeps its size and either no user function was
    // found and the user table has not grown, or the found entry still bears the name.
    const bool holds = t.known && t.hostFunctions == e.HostFunctionTable.size()
        && (t.user < 0 ? t.userFunctions == users.size()
                       : size_t(t.user) < users.size() && users[size_t(t.user)].name == userName);
    if (!holds) {
        // The fall-back chain: a new object, an object method and a host function come first.
        t.known = true;
        t.hostFunctions = e.HostFunctionTable.size();
        t.userFunctions = users.size();
        t.user = -1;
        // Names the chain sends elsewhere get no user target: #NEW, dotted names and host
        // functions, in EvaluateFallbackCall's order.
        if (!name.startsWith(QStringLiteral("#NEW")) && !name.contains(u'.') && e.FindHostFunction(name) < 0)
            t.user = e.FindUserFunction(userName);
        // Argument forms are parsed only once, since the texts never change; a later resolution
        // keeps them.
        if (t.user >= 0 && t.args.empty())
            for (const QString &arg : args)
                t.args.push_back(e.parseCaches.form<StringForm>(arg));
    }
    return t.user >= 0 ? &users[size_t(t.user)] : nullptr;
}

QList<QVariant> PrepareTypedArguments(const ParamKinds &kinds)
{
    ScriptEngine &e = engine();
    const CallRecord call = e.currentCall();
    TVarList *scope = e.currentScope();
    // Only arguments that have a kind, and kinds that have an argument, are visited.
    const int n = std::min<int>(call.count(), int(kinds.size()));
    for (int k = 0; k < n; ++k) {
        const QString &text = call.args.at(k);
        const uint16_t kind = kinds[size_t(k)];
        // A missing $-named array or reference variable is created in the current scope first, so
        // PrepareHostArguments has a variable to hand over.
        if ((kind == 1004 || kind == 1006) && text.startsWith(u'$') && !scope->VarExists(text)) {
            if (kind == 1004)
                scope->SetArray(text, e.objects().add(std::make_shared<TArrayList>()));
            else
                scope->SetVar(text, QString());
        }
    }
    QList<QVariant> args = e.PrepareHostArguments(kinds);
    // KindInt64 arguments are replaced with the integer evaluation of their text.
    for (int k = 0; k < n; ++k)
        if (kinds[size_t(k)] == KindInt64)
            args[k] = QVariant::fromValue<qint64>(EvaluateInteger(call.args.at(k)));
    return args;
}

QString CallHostRoutine(const HostRoutine &routine, const ParamKinds &kinds)
{
    ScriptEngine &e = engine();
    // With ten or more kinds, or no routine, nothing is called and the result is empty.
    if (kinds.size() >= 10 || !routine)
        return {};
    // The routine leaves its value in call.result.
    HostCall call{e, PrepareTypedArguments(kinds), {}, nullptr};
    routine(call);
    return truthText(VariantToString(call.result));
}

CallForm CallForm::parse(const QString &callText)
{
    CallForm f;
    const qsizetype open = callText.indexOf(u'(');
    f.name = open < 0 ? callText : callText.left(open);
    f.userName = f.name.startsWith(u'#') ? f.name.mid(1) : f.name;
    f.weight = callText.size() * 2;
    if (open < 0)
        return f;
    // The text between '(' and the last character, which is taken as ')': "SUM(1, 2)" gives "1,
    // 2".
    const QString argText = callText.mid(open + 1).chopped(callText.size() > open + 1 ? 1 : 0);
    const int count = GetParamCount(argText, u',');
    // The error is recorded, not raised, so the parse can be cached. It is raised only when
    // check() runs for the call.
    if (count > MaxCallArguments) {
        f.tooMany = QStringLiteral("Too many arguments in the call of ") + f.name + QStringLiteral(": at most ")
            + QString::number(MaxCallArguments);
        return f;
    }
    const QStringList fields = SplitParams(argText, u',');
    // Missing fields are padded with empty texts, so args always has count entries.
    for (int k = 0; k < count; ++k)
        f.args.append(k < fields.size() ? fields.at(k) : QString());
    return f;
}

void CallForm::check() const
{
    if (!tooMany.isEmpty())
        throw Exception(tooMany);
}

QStringList callArguments(const QString &callText, QString &name)
{
    const CallForm call = CallForm::parse(callText);
    // The name is set before check(), so the caller has it even when the call raises.
    name = call.name;
    call.check();
    return call.args;
}

QString EvaluateFallbackFunction(const QString &callText)
{
    const auto call = formOf<CallForm>(callText);
    call->check();
    return EvaluateFallbackCall(*call);
}

QString EvaluateFallbackCall(const CallForm &call)
{
    ScriptEngine &e = engine();
    // The cached user-function path is taken only with parse caches on; otherwise the chain below
    // looks every name up again.
    if (e.parseCaches.enabled) {
        if (UnitProcEx *entry = call.userFunction(e)) {
            // Held for the run: the body may define functions and so move the table's entries.
            const auto function = UserFunctionForm::of(*entry);
            // Installs the call's arguments as the record in force for the run.
            CallRecordScope record(e, call.args);
            return CallUserFunction(*function, call);
        }
    }
    const QString &name = call.name;
    if (name.startsWith(QStringLiteral("#NEW")))
        return CreateObjectByTypeName(name.mid(1) + u'(' + call.args.value(0) + u')');
    CallRecordScope record(e, call.args);
    if (name.contains(u'.'))
        return e.currentScope()->GetObjectMethodResult(name);
    const int host = e.FindHostFunction(name);
    if (host >= 0) {
        // A copy of the entry, so a table that grows during the run cannot leave it dangling.
        const UnitProc entry = e.HostFunctionTable[size_t(host)];
        return CallHostRoutine(entry.callback, entry.kinds);
    }
    const int user = e.FindUserFunction(call.userName);
    if (user >= 0) {
        // A copy, because the body may define functions and push onto the table.
        const UnitProcEx entry = e.UserFunctionTable[size_t(user)];
        return CallUserFunction(entry);
    }
    throw Exception(QStringLiteral("Unknow function ") + unknownFunctionName(name));
}

} // namespace vrl::script
