#include "script/values.h"

#include "script/engine.h"
#include "script/expressions.h"
#include "script/fields.h"
#include "script/quotescan.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "text/numbers.h"

namespace vrl::script {

namespace {

// Bound of nested evaluations of one value (a text that keeps evaluating to itself).
constexpr int MaxEvaluationDepth = 200;

// Index of the bracket that closes the one at `open`, counting nesting; -1 when none.
qsizetype closingBracket(const QString &text, qsizetype open, QChar opener, QChar closer)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text.at(i) == opener)
            ++depth;
        else if (text.at(i) == closer && --depth == 0)
            return i;
    }
    return -1;
}

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '$'
        || u == '_' || u == '[' || u == ']' || u == '.';
}

// Array lookup in the current scope, then the global one; nullptr when neither has it.
std::shared_ptr<TArrayList> findArray(const QString &name)
{
    ScriptEngine &e = engine();
    if (auto a = e.currentScope()->GetArray(name))
        return a;
    const char16_t tag = e.globalScope()->GetType(name);
    if (tag == TagArray || tag == TagFuncArray)
        return e.globalScope()->GetArray(name);
    return nullptr;
}

} // namespace

bool IsDecimalNumber(const QString &text)
{
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

QString EvaluateToString(const QString &text)
{
    if (text.isEmpty())
        return {};
    if (text.front() == RawValueMark)
        return text.mid(1);
    if (text.size() > 2 && text.startsWith(QStringLiteral("[]")))
        return InterpolateText(text);
    ScriptEngine &e = engine();
    DepthGuard guard(e.evaluationDepth, MaxEvaluationDepth, [&text] {
        throw Exception(QStringLiteral("Expression `") + text + QStringLiteral("` not correct"));
    });
    QString t = text;
    SubstituteCalls(t);
    return EvaluateConcatenation(t);
}

QString EvaluateConcatenation(const QString &text)
{
    QString result;
    int round = 0, square = 0;
    QuoteScan scan;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size()) {
            const QChar c = text.at(i);
            if (!scan.outside(c))
                continue;
            if (c == u'(')
                ++round;
            else if (c == u')')
                round = qMax(0, round - 1);
            else if (c == u'[')
                ++square;
            else if (c == u']')
                square = qMax(0, square - 1);
            if (c != ConcatChar || round || square)
                continue;
        }
        result += EvaluateValue(text.mid(start, i - start), true, true);
        start = i + 1;
    }
    return result;
}

int ClassifyExpression(const QString &text)
{
    if (text.size() <= 1)
        return 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'[') {
            const qsizetype close = closingBracket(text, i, u'[', u']');
            if (close < 0)
                return 0;
            i = close;
            continue;
        }
        if (isQuoteChar(c))
            return 2;
        if (QStringView(u"!&<=>|").contains(c))
            return 3;
        if (QStringView(u"%*+-/^").contains(c))
            return 1;
    }
    return 0;
}

QString EvaluateValue(const QString &text, bool expressions, bool callFlag)
{
    if (text.isEmpty())
        return {};
    const QChar first = text.front();
    if (first == u'`')
        return InterpolateText(StripQuotes(text));
    if (first == u'"' || first == u'\'')
        return StripQuotes(text);
    if (first == u'&')
        return text.mid(1);
    if (text == QStringLiteral("TRUE") || text == QStringLiteral("FALSE"))
        return text;
    if (IsDecimalNumber(text))
        return text;
    if (expressions) {
        switch (ClassifyExpression(text)) {
        case 1: return EvaluateNumberText(text);
        case 2: return EvaluateToString(text);
        case 3: return BoolToText(EvaluateBoolean(text));
        default: break;
        }
    }
    if (first == u'$')
        return IsArrayName(text) ? GetArrayElement(text) : GetValueOfName(text);
    if (text.startsWith(QStringLiteral("0X")))
        return QString::number(strToInt(u'$' + text.mid(2)));
    if (text.startsWith(QStringLiteral("NEW")))
        return CreateObjectByTypeName(text);
    ScriptEngine &e = engine();
    if (expressions) {
        const int c = e.FindConstant(text);
        if (c >= 0)
            return e.constantValue(c);
    }
    if (callFlag) {
        const int f = e.FindUserFunction(e.currentCommandName);
        if (f >= 0)
            return QChar(0x18) + QString::number(f);
    }
    const QString value = e.host().objectPathValue(text);
    return value == QStringLiteral("%%none%%") ? text : value;
}

QString GetValueOfName(const QString &text)
{
    ScriptEngine &e = engine();
    if (text.endsWith(u']')) {
        const qsizetype open = text.lastIndexOf(u'[');
        if (open >= 0) {
            const QString value = e.currentScope()->GetVarText(text.left(open));
            if (value == NilReference)
                return value;
            const int64_t position = EvaluateInteger(text.mid(open + 1, text.size() - open - 2));
            return position >= 1 && position <= value.size() ? QString(value.at(position - 1)) : QString();
        }
    }
    if (text.indexOf(u'.', 2) < 0)
        return e.currentScope()->GetVarText(text);
    QString value = e.currentScope()->GetObjectProp(text);
    if (value == NilReference)
        value = e.globalScope()->GetObjectProp(text);
    if (value == NilReference)
        throw Exception(text + QStringLiteral(" - this object is not assigned!"));
    return value;
}

QString GetArrayElement(const QString &text)
{
    const qsizetype open = text.indexOf(u'[');
    const QString name = open < 0 ? text : text.left(open);
    if (name.isEmpty())
        return u'&' + text;
    const auto array = findArray(name);
    if (!array)
        throw Exception(name + QStringLiteral(" - is not assigned!"));
    if (open < 0)
        return referenceText(ArrayMark, array.get());   // the array itself, to share it
    const QString key = text.mid(open + 1, text.size() - open - 2);
    return array->GetItem(EvaluateToString(key));
}

QString CreateObjectByTypeName(const QString &text)
{
    ScriptEngine &e = engine();
    const QString type = text.mid(3);
    // "NEWTSTREAM()" names the same type as "NEWTSTREAM".
    const QString bare = type.endsWith(QStringLiteral("()")) ? type.chopped(2) : type;
    if (bare == QStringLiteral("TOBJECT"))
        return referenceText(ScriptObjectMark, e.objects().add(std::make_shared<PObj>(e)).get());
    const auto known = e.objectTypes.find(bare);
    if (known != e.objectTypes.end())
        return referenceText(ScriptObjectMark, e.objects().add(known->second(e)).get());
    if (bare == QStringLiteral("TSTRINGS"))
        return {};   // nothing a script could refer to
    QObject *owner = nullptr;
    QString className = type;
    if (bare == QStringLiteral("TFORM")) {
        className = QStringLiteral("TForm");
    } else {
        const QString container = EvaluateToString(GetInBr(type));
        if (container.isEmpty())
            throw Exception(QStringLiteral("Not found contener for ") + type);
        if (container.startsWith(ControlMark))
            if (const auto number = referenceNumber(container))
                if (auto ref = e.objects().findAs<ControlRef>(*number, ScriptObject::Kind::Control))
                    owner = ref->object;
        const qsizetype bracket = type.indexOf(u'(');
        if (bracket >= 0)
            className = type.left(bracket);
    }
    QObject *created = e.host().createComponent(className, owner);
    if (!created)
        throw Exception(QStringLiteral("Class ") + className + QStringLiteral(" not found"));
    return referenceText(ControlMark, e.objects().control(created).get());
}

QString UnescapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\\' && i + 1 < text.size() && QStringView(u"$=()[]").contains(text.at(i + 1))) {
            out += text.at(++i);
            continue;
        }
        out += text.at(i);
    }
    return out;
}

QString InterpolateText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\\n\\r"), QStringLiteral("\r"));
    t.remove(QStringLiteral("[]"));
    t.replace(QChar(ConcatChar), u'.');
    SubstituteCallsFolded(t);

    QString out;
    out.reserve(t.size());
    qsizetype i = 0;
    while (i < t.size()) {
        if (!isWordChar(t.at(i)) && t.at(i) != u'\\') {
            out += t.at(i++);
            continue;
        }
        const qsizetype start = i;
        while (i < t.size()) {
            if (t.at(i) == u'\\' && i + 1 < t.size())
                i += 2;   // an escape belongs to its word
            else if (isWordChar(t.at(i)))
                ++i;
            else
                break;
        }
        if (i == start) {   // a backslash at the very end
            out += t.at(i++);
            continue;
        }
        const QString word = t.mid(start, i - start);
        const QString upper = upperCase(word);
        QString value = upper;
        // A word is never turned into a new object, and one that cannot be resolved stays.
        if (!upper.startsWith(QStringLiteral("NEW"))) {
            try {
                value = EvaluateValue(upper, false, false);
                value.replace(QStringLiteral("\\$"), QStringLiteral("$"));
            } catch (const EAbort &) {
                throw;
            } catch (const Exception &) {
                value = upper;
            }
        }
        out += value != upper ? value : UnescapeText(word);
    }
    return out;
}

int FindConstant(const QString &name)
{
    return engine().FindConstant(name);
}

QString BoolToText(bool flag)
{
    return flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

void ShowMessageVariant(const QString &value)
{
    engine().host().showMessage(value);
}

bool IsArrayName(const QString &text)
{
    const qsizetype open = text.indexOf(u'[', 1);
    const char16_t tag = engine().currentScope()->GetType(open < 0 ? text : text.left(open));
    return tag == TagArray || tag == TagFuncArray;
}

QString FloatToTextDot(double value)
{
    return numberText(value);
}

double TextToFloat(const QString &text)
{
    return strToFloat(text);
}

double TextToFloatDot(const QString &text, double def)
{
    return strToFloatDef(text, def);
}

QString FormatVariable(const PVariable &variable)
{
    switch (variable.kind) {
    case 0:
        return variable.text;
    case 1: {
        QString out;
        if (variable.value.isNil())
            return out;
        const auto *array = static_cast<const TArrayList *>(variable.value.object.get());
        for (qsizetype i = 0; i < array->values.size(); ++i)
            out += u'[' + array->keys.at(i) + QStringLiteral("]=") + array->values.at(i) + u';';
        return out;
    }
    case 3: {
        if (variable.value.isNil())
            return variable.text;
        const auto *object = static_cast<const PObj *>(variable.value.object.get());
        QString out = QStringLiteral("Value = \"") + object->Value + QStringLiteral("\"  :: ");
        for (const PObj::Entry &entry : object->entries())
            if (!entry.routine)
                out += QStringLiteral(" [") + entry.name + QStringLiteral("]=") + entry.value + u';';
        return out;
    }
    default:
        return variable.text;
    }
}

} // namespace vrl::script
