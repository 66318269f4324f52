/*
 * Reads a host call's arguments by position for a host routine. The routine's index counts from 0
 * in call.args, while the call record counts from 1, hence index + 1. Each reader prefers the
 * value that PrepareTypedArguments prepared and otherwise looks the argument's text up again in
 * the current scope, without its "&". Numbers are converted with range checks that raise
 * EOverflow, and references that resolve to nothing, or to something freed, raise an error naming
 * the argument.
 */
#include "script/classargs.h"

#include "script/expressions.h"
#include "script/values.h"

#include <cmath>

namespace vrl::script {

namespace {

QString argumentText(const HostCall &call, int index)
{
    // The record's arguments count from 1, the routine's index from 0.
    QString text = call.engine.currentCall().arg(index + 1);
    if (text.startsWith(u'&'))
        text.remove(0, 1);
    return text;
}

// The variable a by-reference argument names: the one the call prepared, else the name
// looked up again without its "&".
VarValue variableOf(const HostCall &call, int index)
{
    const QVariant &v = call.args.value(index);
    if (v.canConvert<VariableArg>()) {
        const VarValue value = v.value<VariableArg>().value;
        // A prepared variable whose tag is TagFreed counts as absent, and the name is looked up
        // instead.
        if (value.tag != TagFreed)
            return value;
    }
    return call.engine.currentScope()->GetPtr(argumentText(call, index));
}

} // namespace

QString textArg(const HostCall &call, int index)
{
    return VariantToString(call.args.value(index));
}

double numberArg(const HostCall &call, int index)
{
    const QVariant &v = call.args.value(index);
    // A text argument is converted by the script's number rule, not by QVariant.
    if (v.typeId() == QMetaType::QString)
        return TextToFloat(v.toString());
    return v.toDouble();
}

int32_t intArg(const HostCall &call, int index)
{
    const double d = std::nearbyint(numberArg(call, index));   // halves to even, as the class library
    // NaN fails both comparisons and raises too; 2.5 rounds to 2 and 3.5 to 4 before the check.
    if (!(d >= -2147483648.0 && d <= 2147483647.0))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return int32_t(d);
}

uint32_t unsignedArg(const HostCall &call, int index)
{
    const double d = std::nearbyint(numberArg(call, index));
    // Negatives down to -2147483648 are accepted and wrap through int64_t: -1 gives 4294967295.
    if (!(d >= -2147483648.0 && d <= 4294967295.0))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return uint32_t(int64_t(d));
}

bool boolArg(const HostCall &call, int index)
{
    const QVariant &v = call.args.value(index);
    if (v.typeId() == QMetaType::QString)
        return EvaluateBoolean(v.toString());
    return v.toBool();
}

qint64 int64Arg(const HostCall &call, int index)
{
    const QVariant &v = call.args.value(index);
    if (v.typeId() == QMetaType::QString)
        return EvaluateInteger(v.toString());
    if (v.typeId() == QMetaType::Double)
        return qint64(std::trunc(v.toDouble()));
    return v.toLongLong();
}

TArrayList &arrayArg(const HostCall &call, int index)
{
    const QVariant &v = call.args.value(index);
    std::shared_ptr<TArrayList> array;
    if (v.canConvert<ArrayArg>())
        array = v.value<ArrayArg>().array;
    if (!array) {
        // A variable the caller has not made yet becomes an array, so the method fills it.
        const QString name = argumentText(call, index);
        TVarList *scope = call.engine.currentScope();
        // A missing $-name becomes a fresh array in the current scope; a name that is not a $-name
        // goes to GetArray.
        if (name.startsWith(u'$') && !scope->VarExists(name)) {
            array = call.engine.objects().add(std::make_shared<TArrayList>());
            scope->SetArray(name, array);
        } else {
            array = scope->GetArray(name);   // raises for a variable of another kind
        }
    }
    // A freed array is refused like a missing one.
    if (!array || array->isFreed())
        throw Exception(argumentText(call, index) + QStringLiteral(" is not Array!"));
    return *array;
}

std::shared_ptr<ScriptObject> objectArg(const HostCall &call, int index)
{
    const VarValue value = variableOf(call, index);
    std::shared_ptr<ScriptObject> object = value.object;
    // With no object behind the variable, the argument is evaluated and its text read as an object
    // reference number.
    if (!object && value.tag == TagFreed) {
        // A reference written out, such as a call that made the object.
        const QString text = EvaluateToString(call.engine.currentCall().arg(index + 1));
        if (const auto number = referenceNumber(text))
            object = call.engine.objects().find(*number);
    }
    if (!object || object->isFreed())
        throw Exception(argumentText(call, index) + QStringLiteral(" is not Object!"));
    return object;
}

void storeVariable(const HostCall &call, int index, const QString &text)
{
    const VarValue value = variableOf(call, index);
    // A variable cell takes the text directly.
    if (value.cell) {
        value.cell->text = text;
        return;
    }
    // A live script object variable takes the text as its Value.
    if (value.tag == TagScriptObject && value.object && !value.object->isFreed()) {
        static_cast<PObj *>(value.object.get())->Value = text;
        return;
    }
    const QString name = argumentText(call, index);
    // Only a $-name can be created as a new variable here; any other text raises.
    if (!name.startsWith(u'$'))
        throw Exception(name + QStringLiteral(" is not a variable!"));
    call.engine.currentScope()->SetVar(name, text);
}

QObject *componentArg(const HostCall &call, int index)
{
    const QVariant &v = call.args.value(index);
    // A QObject prepared in the arguments comes first, then a control held by the variable;
    // anything else gives nullptr.
    if (v.canConvert<QObject *>())
        if (QObject *o = v.value<QObject *>())
            return o;
    const VarValue value = variableOf(call, index);
    if (value.tag == TagObject && value.object && !value.object->isFreed()
        && value.object->kind() == ScriptObject::Kind::Control)
        return static_cast<ControlRef *>(value.object.get())->object;
    return nullptr;
}

} // namespace vrl::script
