#include "script/builtins.h"

#include "script/builtincall.h"
#include "script/calls.h"
#include "script/expressions.h"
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

QString EvaluateLibraryFunction(const QString &callText)
{
    ScriptEngine &e = engine();
    QString name;
    const QStringList args = callArguments(callText, name);
    const auto builtin = builtins().constFind(name);
    if (builtin != builtins().cend()) {
        CallRecordScope record(e, args);
        return (*builtin)(BuiltinCall{e, name, args});
    }
    // The existence tests come after every other name, a new object included.
    if (name == QStringLiteral("#OBJ_EXISTS") || name == QStringLiteral("#FUNCTION_EXISTS")) {
        CallRecordScope record(e, args);
        const BuiltinCall call{e, name, args};
        return name == QStringLiteral("#OBJ_EXISTS") ? objectExists(call) : functionExists(call);
    }
    return EvaluateFallbackFunction(callText);
}

void installLibrary(ScriptEngine &engine)
{
    registerScriptClasses(engine);
    engine.functionEvaluator = EvaluateLibraryFunction;
}

} // namespace vrl::script
