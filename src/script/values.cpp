/*
 * Turns script value texts into parsed forms and runs them against the current engine's scopes.
 * StringForm decides once how a whole text is read: raw, interpolated, through calls, or as a
 * concatenation of ValueForm pieces. ValueForm classifies a single piece: literal, reference,
 * arithmetic, boolean, variable, array element, hex number, new object or name. The kept forms are
 * found through formOf by their text, so parsing costs once while running reads live variables
 * each time. Nested evaluation is bounded by depth guards. Free helpers handle word interpolation,
 * number tests, object creation and variable display.
 */
#include "script/values.h"

#include "script/depthlimit.h"
#include "script/engine.h"
#include "script/expressions.h"
#include "script/fields.h"
#include "script/forms.h"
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
    // The bracket at `open` must be the opener: it is counted first, which brings depth to 1.
    // "[a[b]]c" opened at 0 gives 5. Quotes are not looked at.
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
    // Only ASCII letters count, so other letters split words. Brackets and dots are word
    // characters, so "$A[1].X" stays one word.
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '$'
        || u == '_' || u == '[' || u == ']' || u == '.';
}

} // namespace

bool isPlainNumber(const QString &text)
{
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    // An optional '-', digits, then optionally '.' and more digits: "-1.5" passes, while "1.",
    // ".5" and "+1" do not.
    qsizetype i = n > 0 && p[0] == u'-' ? 1 : 0;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < n && p[i] >= u'0' && p[i] <= u'9')
            ++i;
        return i > start;
    };
    if (!digits())
        return false;
    if (i < n && p[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    return i == n;
}

bool IsDecimalNumber(QStringView text)
{
    // Looser than isPlainNumber: a '+' or '-' sign and one point anywhere are allowed, with at
    // least one digit. "1." and ".5" pass; "+", "1.2.3" and empty text do not.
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

// ---- EvaluateToString ----

namespace {

// The pieces of a text cut at every concatenation code outside (...) and [...] groups.
QStringList concatenationPieces(const QString &text)
{
    QStringList pieces;
    int round = 0, square = 0;
    QuoteScan scan;
    qsizetype start = 0;
    // The loop goes one past the end so the last piece is always flushed. Empty text gives one
    // empty piece, and a trailing concatenation code gives an empty last piece.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size()) {
            const QChar c = text.at(i);
            // Characters inside quotes neither open groups nor cut pieces.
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
        pieces.append(text.mid(start, i - start));
        start = i + 1;
    }
    return pieces;
}

template <typename Form>
std::shared_ptr<const Form> parsed(const QString &text)
{
    return std::make_shared<const Form>(Form::parse(text));
}

} // namespace

StringForm StringForm::parse(const QString &text)
{
    StringForm f;
    f.text = text;
    // The weight starts at the text's length and grows by the weights of the parsed parts.
    f.weight = text.size();
    if (text.isEmpty())
        return f;
    if (text.front() == RawValueMark) {
        f.kind = Kind::Raw;
        f.raw = text.mid(1);
        return f;
    }
    // Exactly "[]" is not interpolated: it needs at least one character after the mark and
    // otherwise falls through to evaluation.
    if (text.size() > 2 && text.startsWith(QStringLiteral("[]"))) {
        f.kind = Kind::Interpolated;
        return f;
    }
    f.kind = Kind::Evaluated;
    f.hasCall = containsCall(text);
    if (f.hasCall) {
        f.calls = CallPlan::read(text);
        // When no call plan can be read, the form still has hasCall set and run substitutes the
        // calls on a copy of the text.
        if (f.calls)
            f.weight += f.calls->weight;
    }
    if (!f.hasCall) {
        f.concatenation = ConcatenationForm::parse(text);
        f.weight += f.concatenation.weight;
    }
    return f;
}

ConcatenationForm ConcatenationForm::parse(const QString &text)
{
    ConcatenationForm f;
    for (const QString &piece : concatenationPieces(text)) {
        f.pieces.push_back(parsed<ValueForm>(piece));
        f.weight += f.pieces.back()->weight;
    }
    return f;
}

QString ConcatenationForm::run(std::optional<double> *number) const
{
    // Only a single piece passes the number pointer on, so a caller can take a numeric result
    // without parsing text back. Joined pieces report no number.
    if (pieces.size() == 1)
        return pieces.front()->run(true, true, number);
    QString result;
    for (const auto &piece : pieces)
        result += piece->run(true, true);
    return result;
}

QString StringForm::run(std::optional<double> *number) const
{
    switch (kind) {
    case Kind::Empty: return {};
    case Kind::Raw: return raw;
    case Kind::Interpolated: return InterpolateText(text);
    case Kind::Evaluated: break;
    }
    ScriptEngine &e = engine();
    DepthGuard guard(e.evaluationDepth, MaxEvaluationDepth, [this] {
        throw Exception(QStringLiteral("Expression `") + text + QStringLiteral("` not correct"));
    });
    if (hasCall) {
        QString t;
        // The kept call plan is used only while parse caches are on; otherwise calls are
        // substituted on a copy each time.
        if (calls && e.parseCaches.enabled) {
            t = calls->run(text);
        } else {
            t = text;
            SubstituteCalls(t);
        }
        // A call's number result alone is its own value.
        return IsDecimalNumber(t) ? t : EvaluateConcatenation(t);
    }
    return concatenation.run(number);
}

std::optional<double> StringForm::runArithmetic() const
{
    // Only a form that is one arithmetic piece yields a number here; any other gives nullopt and
    // the caller uses the text path.
    if (kind != Kind::Evaluated || hasCall || concatenation.pieces.size() != 1)
        return std::nullopt;
    const ValueForm &piece = *concatenation.pieces.front();
    if (piece.kind != ValueForm::Kind::Other || piece.expression != 1)
        return std::nullopt;
    ScriptEngine &e = engine();
    DepthGuard guard(e.evaluationDepth, MaxEvaluationDepth, [this] {
        throw Exception(QStringLiteral("Expression `") + text + QStringLiteral("` not correct"));
    });
    const double value = piece.arithmetic->run();
    checkNumberHasText(value);
    return value;
}

QString EvaluateToString(const QString &text)
{
    // Empty text returns before any form is looked up or kept.
    if (text.isEmpty())
        return {};
    return formOf<StringForm>(text)->run();
}

QString EvaluateConcatenation(const QString &text)
{
    return formOf<ConcatenationForm>(text)->run();
}

int ClassifyExpression(const QString &text)
{
    // 0 means no operator, 1 arithmetic, 2 quoted text, 3 comparison or logic. The first operator
    // character met decides, and [...] groups are skipped whole. "$A[1+2]" gives 0, "$A-1" gives
    // 1, "A<B+1" gives 3, and an unclosed '[' gives 0.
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

// ---- EvaluateInteger ----

IntegerForm IntegerForm::parse(const QString &text)
{
    IntegerForm f;
    f.text = text;
    // "@0000" is replaced with "0" only in the parsed copy; text keeps the original.
    f.arithmetic = parsed<ArithmeticForm>(QString(text).replace(QStringLiteral("@0000"), QStringLiteral("0")));
    f.weight = text.size() + f.arithmetic->weight;
    return f;
}

// ---- EvaluateValue ----

namespace {

// GetArrayElement's parts: the name before the first "[", the key inside.
void readElementParts(ValueForm &f)
{
    const QString &text = f.text;
    // The key is taken between the first '[' and the last character, which is taken to be ']':
    // "$A[$I]" gives element "$A" and key "$I".
    const qsizetype open = text.indexOf(u'[');
    f.element = NameRef(open < 0 ? text : text.left(open));
    f.wholeArray = open < 0;
    if (open >= 0) {
        f.key = parsed<StringForm>(text.mid(open + 1, text.size() - open - 2));
        f.weight += f.key->weight;
    }
}

// GetValueOfName's parts: a character of a text variable, a variable, or an object property.
void readNameParts(ValueForm &f)
{
    const QString &text = f.text;
    // Only a text ending in ']' is a character index, cut at its last '[': "$S[2]" reads position
    // 2 of $S. The dot search starts at index 2, so a dot in the first two characters does not
    // make a property.
    const qsizetype last = text.endsWith(u']') ? text.lastIndexOf(u'[') : -1;
    if (last >= 0) {
        f.nameKind = ValueForm::NameKind::Character;
        f.name = NameRef(text.left(last));
        f.position = parsed<IntegerForm>(text.mid(last + 1, text.size() - last - 2));
        f.weight += f.position->weight;
    } else if (text.indexOf(u'.', 2) < 0) {
        f.nameKind = ValueForm::NameKind::Plain;
        f.name = NameRef(text);
    } else {
        f.nameKind = ValueForm::NameKind::Property;
    }
}

} // namespace

bool ValueForm::isLiteral(const QString &text)
{
    // Same tests as parse's first kinds; empty text counts as a literal.
    if (text.isEmpty())
        return true;
    const QChar first = text.front();
    return first == u'`' || first == u'"' || first == u'\'' || first == u'&' || text == QStringLiteral("TRUE")
        || text == QStringLiteral("FALSE") || IsDecimalNumber(text);
}

ValueForm ValueForm::parse(const QString &text)
{
    // Values inside values ($A[$A[...]]) are read recursively.
    const NestingGuard nesting(valueNesting(), MaxValueNesting);
    ValueForm f;
    f.text = text;
    f.weight = text.size();
    if (text.isEmpty())
        return f;
    const QChar first = text.front();
    if (first == u'`' || first == u'"' || first == u'\'') {
        f.kind = first == u'`' ? Kind::BackQuoted : Kind::Quoted;
        f.literal = StripQuotes(text);
        return f;
    }
    if (first == u'&') {
        f.kind = Kind::Reference;
        f.literal = text.mid(1);
        return f;
    }
    if (text == QStringLiteral("TRUE") || text == QStringLiteral("FALSE") || IsDecimalNumber(text)) {
        f.kind = Kind::Unchanged;
        return f;
    }
    f.kind = Kind::Other;
    f.expression = ClassifyExpression(text);
    if (f.expression == 1) {
        f.arithmetic = parsed<ArithmeticForm>(text);
        f.weight += f.arithmetic->weight;
    } else if (f.expression == 3) {
        f.boolean = parsed<BooleanForm>(text);
        f.weight += f.boolean->weight;
    }
    // A '$' text gets both element and name parts; run picks one by the scope's type tag for
    // arrayTest at run time, since the tag can change after parsing.
    if (first == u'$') {
        f.dollar = true;
        const qsizetype test = text.indexOf(u'[', 1);
        f.arrayTest = NameRef(test < 0 ? text : text.left(test));
        readElementParts(f);
        readNameParts(f);
        return f;
    }
    if (text.startsWith(QStringLiteral("0X"))) {
        f.hex = true;
        // When the conversion fails here, hexValue stays empty and run converts again each time.
        if (const auto number = tryStrToInt(u'$' + text.mid(2)))
            f.hexValue = QString::number(*number);
        return f;
    }
    f.creates = text.startsWith(QStringLiteral("NEW"));
    return f;
}

namespace {

// Array lookup in the current scope, then the global one; nullptr when neither has it.
std::shared_ptr<TArrayList> findArray(const NameRef &name)
{
    ScriptEngine &e = engine();
    if (auto a = e.currentScope()->GetArray(name))
        return a;
    // The global scope is asked only when its tag marks the name as an array, and by name text
    // alone.
    const char16_t tag = e.globalScope()->GetType(name.name);
    if (tag == TagArray || tag == TagFuncArray)
        return e.globalScope()->GetArray(name.name);
    return nullptr;
}

QString arrayElement(const ValueForm &f)
{
    // A text that begins with '[' has no array name and is handed back as a reference text.
    if (f.element.name.isEmpty())
        return u'&' + f.text;
    const auto array = findArray(f.element);
    if (!array)
        throw Exception(f.element.name + QStringLiteral(" - is not assigned!"));
    if (f.wholeArray)
        return referenceText(ArrayMark, array.get());   // the array itself, to share it
    // An index computed as a number finds a position key without its text (caches off: the
    // plain path).
    if (const auto position = engine().parseCaches.enabled ? f.key->runArithmetic() : std::nullopt) {
        if (const QString *item = array->itemAtPosition(*position))
            return *item;
        return array->GetItem(numberText(*position));
    }
    return array->GetItem(f.key->run());
}

QString valueOfName(const ValueForm &f, std::optional<double> *number = nullptr)
{
    ScriptEngine &e = engine();
    switch (f.nameKind) {
    case ValueForm::NameKind::Character: {
        const QString value = e.currentScope()->GetVarText(f.name);
        // A nil reference is passed through untouched, not indexed.
        if (value == NilReference)
            return value;
        const int64_t position = f.position->run();
        // Positions count from 1; 0, negatives and positions past the end give empty text.
        return position >= 1 && position <= value.size() ? QString(value.at(position - 1)) : QString();
    }
    case ValueForm::NameKind::Plain:
        return e.currentScope()->GetVarText(f.name, number);
    case ValueForm::NameKind::Property:
        break;
    }
    QString value = e.currentScope()->GetObjectProp(f.text);
    // A property is looked up in the current scope, then the global one, and is an error only when
    // neither has it.
    if (value == NilReference)
        value = e.globalScope()->GetObjectProp(f.text);
    if (value == NilReference)
        throw Exception(f.text + QStringLiteral(" - this object is not assigned!"));
    return value;
}

} // namespace

QString ValueForm::run(bool expressions, bool callFlag, std::optional<double> *number) const
{
    switch (kind) {
    case Kind::Empty: return {};
    case Kind::BackQuoted: return InterpolateText(literal);
    case Kind::Quoted:
    case Kind::Reference: return literal;
    case Kind::Unchanged: return text;
    case Kind::Other: break;
    }
    // With expressions off, operator texts are not computed and constants are not looked up; they
    // fall to the name-based branches below.
    if (expressions) {
        switch (expression) {
        case 1: {
            const double value = arithmetic->run();
            QString text = numberText(value);
            if (number)
                *number = value;
            return text;
        }
        case 2: return EvaluateToString(text);
        case 3: return BoolToText(boolean->run());
        default: break;
        }
    }
    if (dollar) {
        const char16_t tag = engine().currentScope()->GetType(arrayTest);
        return tag == TagArray || tag == TagFuncArray ? arrayElement(*this) : valueOfName(*this, number);
    }
    if (hex)
        return hexValue ? *hexValue : QString::number(strToInt(u'$' + text.mid(2)));
    if (creates)
        return CreateObjectByTypeName(text);
    ScriptEngine &e = engine();
    if (expressions) {
        const int c = e.FindConstant(text);
        if (c >= 0)
            return e.constantValue(c);
    }
    if (callFlag) {
        // The current command's name is checked, not this text. A user function found by it is
        // returned as a control character followed by its index.
        const int f = e.FindUserFunction(e.currentCommandName);
        if (f >= 0)
            return QChar(0x18) + QString::number(f);
    }
    const QString value = e.host().objectPathValue(text);
    // The host marks an unresolved path with "%%none%%", and the text then stands as its own
    // value.
    return value == QStringLiteral("%%none%%") ? text : value;
}

double ValueForm::runNumber() const
{
    // A variable's text is read as a number without a copy; its cell keeps the number.
    if (kind == Kind::Other && expression == 0 && dollar && nameKind == NameKind::Plain) {
        TVarList *scope = engine().currentScope();
        const char16_t tag = scope->GetType(arrayTest);
        if (tag != TagArray && tag != TagFuncArray)
            return scope->GetVarNumber(name);
    }
    return strToFloat(run(true, false));
}

QString EvaluateValue(const QString &text, bool expressions, bool callFlag)
{
    // Literals read as fast as a kept form would be found: only the others are kept.
    if (ValueForm::isLiteral(text))
        return ValueForm::parse(text).run(expressions, callFlag);
    return formOf<ValueForm>(text)->run(expressions, callFlag);
}

QString GetValueOfName(const QString &text)
{
    // Built afresh on every call and not kept.
    ValueForm f;
    f.text = text;
    readNameParts(f);
    return valueOfName(f);
}

QString GetArrayElement(const QString &text)
{
    ValueForm f;
    f.text = text;
    readElementParts(f);
    return arrayElement(f);
}

QString CreateObjectByTypeName(const QString &text)
{
    ScriptEngine &e = engine();
    // The text is taken to start with "NEW"; its first three characters are cut off.
    const QString type = text.mid(3);
    // "NEWTSTREAM()" names the same type as "NEWTSTREAM".
    const QString bare = type.endsWith(QStringLiteral("()")) ? type.chopped(2) : type;
    // Script-side objects come first: TOBJECT, then the engine's registered type factories, looked
    // up by the bare name.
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
        // The owner comes from the container text, evaluated. It is used only when that text is a
        // control reference naming a known control; otherwise the component is made without an
        // owner. "NEWTBUTTON($FORM)" makes class "TBUTTON" inside whatever $FORM refers to.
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
        // A backslash is dropped only before one of $=()[]: "\$A" gives "$A", while "\n" stays as
        // it is.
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
    // The pre-pass turns each two-character "\n\r" text sequence into a carriage return, removes
    // every "[]", turns concatenation codes into dots, then substitutes calls.
    t.replace(QStringLiteral("\\n\\r"), QStringLiteral("\r"));
    t.remove(QStringLiteral("[]"));
    t.replace(QChar(ConcatChar), u'.');
    SubstituteCallsFolded(t);

    // An escape ("\$", "\=", ...) belongs to its word; any other backslash stands between
    // words, as in a path made with a folder variable ($ResDir$\Readme.txt).
    const auto escapeAt = [&t](qsizetype at) {
        return t.at(at) == u'\\' && at + 1 < t.size() && QStringView(u"$=()[]").contains(t.at(at + 1));
    };
    QString out;
    out.reserve(t.size());
    qsizetype i = 0;
    while (i < t.size()) {
        if (!isWordChar(t.at(i)) && !escapeAt(i)) {
            out += t.at(i++);
            continue;
        }
        const qsizetype start = i;
        while (i < t.size()) {
            if (escapeAt(i))
                i += 2;
            else if (isWordChar(t.at(i)))
                ++i;
            else
                break;
        }
        const QString word = t.mid(start, i - start);
        const QString upper = upperCase(word);
        // Words are evaluated upper-cased. A word whose value comes back equal to its upper-cased
        // form keeps its own spelling, with escapes removed.
        QString value = upper;
        // A word is never turned into a new object, and one that cannot be resolved stays.
        // One that begins with "." is a file's extension (*.txt, Отчёт.txt), never a
        // property of the form the script runs on.
        if (!upper.startsWith(QStringLiteral("NEW")) && !upper.startsWith(u'.')) {
            try {
                value = EvaluateValue(upper, false, false);
                // An escaped "$" in the value is unescaped so it reads as plain text.
                value.replace(QStringLiteral("\\$"), QStringLiteral("$"));
            } catch (const EAbort &) {
                throw;
            } catch (const EStackOverflow &) {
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
    // Same test as ValueForm's arrayTest: the name before the first '[' after the first character.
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
    // Kind 1 is taken to hold a TArrayList and kind 3 a PObj; a nil value gives empty text for an
    // array and the plain text for an object.
    switch (variable.kind) {
    case 0:
        return variable.text;
    case 1: {
        QString out;
        if (variable.value.isNil())
            return out;
        const auto *array = static_cast<const TArrayList *>(variable.value.object.get());
        // One "[key]=value;" per item in order: keys A and B with values 1 and 2 give
        // "[A]=1;[B]=2;".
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
