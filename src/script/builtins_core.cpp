/*
 * Builds one table of built-ins on first use and routes each script call through it.
 * EvaluateLibraryFunction parses the call text and runs a matching built-in with a BuiltinCall
 * over the engine and the arguments as written. It handles the two existence tests itself and
 * hands every other name to the fallback evaluator. The BuiltinCall readers evaluate an argument
 * only when a built-in asks for it.
 */
#include "script/builtins.h"

#include "script/builtincall.h"
#include "script/calls.h"
#include "script/expressions.h"
#include "script/forms.h"
#include "script/scriptclasses.h"
#include "script/values.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "text/numbers.h"

namespace vrl::script {

QString BuiltinCall::text(int k) const
{
    return EvaluateToString(raw(k));
}

int64_t BuiltinCall::integer(int k) const
{
    return EvaluateInteger(raw(k));
}

double BuiltinCall::number(int k) const
{
    return EvaluateNumber(raw(k));
}

// Evaluates the argument and keeps its first character; the null QChar for empty text lets
// built-ins such as #DELCHAR treat it as nothing given.
QChar BuiltinCall::character(int k) const
{
    const QString t = text(k);
    return t.isEmpty() ? QChar() : t.at(0);
}

bool textToBool(const QString &text)
{
    return strToBool(text);
}

namespace {

const BuiltinTable &builtins()
{
    // Built once, on the first call by any path; the groups insert in this order, so a name
    // inserted again by a later group would replace the earlier entry.
    static const BuiltinTable table = [] {
        BuiltinTable t;
        addTextBuiltins(t);
        addNumberBuiltins(t);
        addObjectBuiltins(t);
        return t;
    }();
    return table;
}

QString functionExists(const BuiltinCall &c)
{
    // The name is upper-cased and sought among user functions, host procedures and host functions,
    // then as a host function under "#": FOO also matches #FOO.
    const QString name = upperCase(c.text(1));
    const bool found = c.e.FindUserFunction(name) >= 0 || c.e.FindHostProcedure(name) >= 0
                       || c.e.FindHostFunction(name) >= 0 || c.e.FindHostFunction(u'#' + name) >= 0;
    return BoolToText(found);
}

QString objectExists(const BuiltinCall &c)
{
    QString property;
    return BoolToText(c.e.host().findObjectByPath(c.raw(1) + QStringLiteral(".x"), property) != nullptr);
}

} // namespace

bool isBuiltinName(const QString &name)
{
    return builtins().contains(name);
}

namespace {

// A call text as the library reads it: the call, and the built-in that its name names.
struct LibraryCallForm {
    CallForm call;
    const Builtin *builtin = nullptr;
    qsizetype weight = 0;

    static LibraryCallForm parse(const QString &callText)
    {
        LibraryCallForm f{CallForm::parse(callText)};
        const auto found = builtins().constFind(f.call.name);
        if (found != builtins().cend())
            f.builtin = &found.value();
        f.weight = f.call.weight;
        return f;
    }
};

} // namespace

QString EvaluateLibraryFunction(const QString &callText)
{
    ScriptEngine &e = engine();
    const auto form = formOf<LibraryCallForm>(callText);
    const CallForm &call = form->call;
    call.check();
    const QString &name = call.name;
    const QStringList &args = call.args;
    if (form->builtin) {
        CallRecordScope record(e, args);
        return (*form->builtin)(BuiltinCall{e, name, args});
    }
    // The existence tests come after every other name, a new object included.
    if (name == QStringLiteral("#OBJ_EXISTS") || name == QStringLiteral("#FUNCTION_EXISTS")) {
        CallRecordScope record(e, args);
        const BuiltinCall call{e, name, args};
        return name == QStringLiteral("#OBJ_EXISTS") ? objectExists(call) : functionExists(call);
    }
    return EvaluateFallbackCall(call);
}

void installLibrary(ScriptEngine &engine)
{
    registerScriptClasses(engine);
    engine.functionEvaluator = EvaluateLibraryFunction;
}

} // namespace vrl::script
