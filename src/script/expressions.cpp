#include "script/expressions.h"

#include "script/depthlimit.h"
#include "script/engine.h"
#include "script/fields.h"
#include "script/forms.h"
#include "script/groupreduction.h"
#include "script/quotescan.h"
#include "script/values.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vrl::script {

namespace {

constexpr int MaxArithmeticDepth = 200;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isCallNameChar(QChar c)
{
    return isDigit(c) || (c >= u'A' && c <= u'Z') || c == u'_';
}

// Replaces `from` by `to` outside quoted stretches.
void replaceOutsideQuotes(QString &text, const QString &from, const QString &to)
{
    if (!text.contains(from))
        return;
    QString out;
    out.reserve(text.size());
    QuoteScan scan;
    for (qsizetype i = 0; i < text.size();) {
        if (scan.outside(text.at(i)) && QStringView(text).mid(i).startsWith(from)) {
            out += to;
            i += from.size();
            // The rest of the match stands outside quotes too (from holds no quote).
        } else {
            out += text.at(i++);
        }
    }
    text = out;
}

double rounded15(double value)
{
    // Whole numbers of up to 15 digits are written and read back unchanged.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return value;
    return strToFloat(numberText(value));
}

bool isTruncatable(double v)
{
    return std::isfinite(v) && std::trunc(v) >= -9.2233720368547758e18 && std::trunc(v) < 9.2233720368547758e18;
}

// Does `operand` so far end a mantissa with its exponent letter ("1.5E")?
bool endsWithExponentLetter(QStringView operand)
{
    return operand.size() >= 2 && (operand.back() == u'E' || operand.back() == u'e')
        && IsDecimalNumber(operand.chopped(1));
}

// One operand or operator of a flat text, as a stretch of it.
struct Token {
    bool isOperator;
    qsizetype start;
    qsizetype size;
};

// The operands and operators of a flat text; a "+" or "-" at the start of an operand (or after
// the exponent letter of a number) is its sign.
std::vector<Token> tokenize(const QString &text)
{
    std::vector<Token> tokens;
    QuoteScan scan;
    int square = 0;
    qsizetype start = 0;   // of the operand being read
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool outside = scan.outside(c);
        if (outside && c == u'[') {
            ++square;
        } else if (outside && c == u']') {
            square = qMax(0, square - 1);
        } else if (outside && square == 0 && QStringView(u"+-*/%^").contains(c)) {
            const QStringView current = QStringView(text).mid(start, i - start);
            const bool sign = (c == u'+' || c == u'-') && (current.isEmpty() || endsWithExponentLetter(current));
            if (!sign) {
                tokens.push_back({false, start, i - start});
                tokens.push_back({true, i, 1});
                start = i + 1;
            }
        }
    }
    tokens.push_back({false, start, text.size() - start});
    return tokens;
}

int precedence(QChar op)
{
    if (op == u'^')
        return 3;
    if (op == u'*' || op == u'/' || op == u'%')
        return 2;
    return 1;
}

// An operand's value: its sign kept apart, so that the operand itself is not read as an
// expression again; a number as written, else the value of the rest read as a number.
double resolveOperand(const OperandForm &operand)
{
    double v;
    if (operand.direct)
        v = *operand.direct;
    else if (operand.value)
        v = operand.value->runNumber();
    else
        v = strToFloat(EvaluateValue(operand.rest, true, false));
    return operand.negative ? -v : v;
}

// A flat text of the arithmetic evaluator, kept only when the text comes from a script: texts
// that substituted values made are parsed where they are used.
std::shared_ptr<const FlatForm> flatFormOf(const QString &text, bool keep)
{
    if (keep)
        return engine().parseCaches.form<FlatForm>(text);
    return std::make_shared<const FlatForm>(FlatForm::parse(text));
}

} // namespace

FlatForm FlatForm::parse(const QString &source, const QString &owner)
{
    FlatForm f;
    QString text = source;
    replaceOutsideQuotes(text, QStringLiteral("--"), QStringLiteral("+"));
    replaceOutsideQuotes(text, QStringLiteral("-+"), QStringLiteral("-"));
    replaceOutsideQuotes(text, QStringLiteral("+-"), QStringLiteral("-"));
    f.text = text;
    f.weight = source.size() + text.size();
    const std::vector<Token> tokens = tokenize(text);
    f.tokens.reserve(tokens.size());
    for (const Token &token : tokens) {
        OperandForm t;
        t.isOperator = token.isOperator;
        if (token.isOperator) {
            t.op = text.at(token.start);
            f.tokens.push_back(std::move(t));
            continue;
        }
        const QStringView tokenText = QStringView(text).mid(token.start, token.size);
        qsizetype i = 0;
        while (i < tokenText.size() && (tokenText.at(i) == u'+' || tokenText.at(i) == u'-')) {
            t.negative ^= tokenText.at(i) == u'-';
            ++i;
        }
        t.rest = tokenText.mid(i).toString();
        f.weight += t.rest.size();
        if (const auto direct = tryStrToFloat(t.rest); direct && !t.rest.contains(u' ')) {
            t.direct = direct;
        } else if (t.rest != owner) {
            t.value = std::make_shared<const ValueForm>(ValueForm::parse(t.rest));
            f.weight += t.value->weight;
        }
        f.tokens.push_back(std::move(t));
    }
    return f;
}

// "^" first, then "*", "/", "%", then "+" and "-", each level from the left; every intermediate
// result rounded to 15 digits as if written back into the text.
double FlatForm::run() const
{
    // One operand, or one operation: nothing to order.
    if (tokens.size() == 1)
        return rounded15(resolveOperand(tokens[0]));
    if (tokens.size() == 3) {
        const double left = resolveOperand(tokens[0]);
        const double right = resolveOperand(tokens[2]);
        return rounded15(checkedArithmetic(tokens[1].op, left, right));
    }
    struct Item {
        const OperandForm *token;
        bool resolved;
        double value;
    };
    QVarLengthArray<Item, 8> items;
    items.reserve(qsizetype(tokens.size()));
    for (const OperandForm &t : tokens)
        items.push_back({&t, false, 0});
    const auto value = [](Item &item) {
        if (!item.resolved) {
            item.value = resolveOperand(*item.token);
            item.resolved = true;
        }
        return item.value;
    };
    const auto isOperator = [](const Item &item) { return !item.resolved && item.token->isOperator; };
    for (int level = 3; level >= 1; --level) {
        // One walk a level: items[0, kept) is the text so far, its last item the left operand
        // of the operator at i.
        qsizetype kept = 1;
        for (qsizetype i = 1; i < items.size();) {
            if (i + 1 == items.size() || !isOperator(items[i]) || precedence(items[i].token->op) != level) {
                items[kept++] = items[i++];
                continue;
            }
            Item &left = items[kept - 1];
            if (isOperator(left) || isOperator(items[i + 1]))
                throw EConvertError(invalidFloatMessage(text));
            const double leftValue = value(left);
            const double rightValue = value(items[i + 1]);
            left.value = rounded15(checkedArithmetic(items[i].token->op, leftValue, rightValue));
            left.resolved = true;
            i += 2;
        }
        items.resize(kept);
    }
    if (items.size() != 1 || isOperator(items[0]))
        throw EConvertError(invalidFloatMessage(text));
    return rounded15(value(items[0]));
}

namespace {

// A text without parentheses, as the arithmetic evaluator reads it.
double evaluateFlat(const QString &text, bool keep)
{
    return flatFormOf(text, keep)->run();
}

QString notCorrect(const QString &text)
{
    return QStringLiteral("Boolean expression `") + text + QStringLiteral("` not correct");
}

// Truth-table reduction; raises when a pass changes nothing while "&&" or "||" is left.
int truthTable(const QString &text)
{
    QString t = text;
    if (t.startsWith(u'{'))
        t.remove(0, 1);
    if (t.endsWith(u'}'))
        t.chop(1);
    static const char16_t *const pairs[][2] = {
        {u"0&&0", u"0"}, {u"1&&0", u"0"}, {u"0&&1", u"0"}, {u"1&&1", u"1"},
        {u"0||0", u"0"}, {u"1||0", u"1"}, {u"0||1", u"1"}, {u"1||1", u"1"},
        {u"!1", u"0"},   {u"!0", u"1"},
    };
    for (;;) {
        const QString before = t;
        t.replace(QStringLiteral("TRUE"), QStringLiteral("1"), Qt::CaseInsensitive);
        t.replace(QStringLiteral("FALSE"), QStringLiteral("0"), Qt::CaseInsensitive);
        t.remove(QStringLiteral("!!"));
        for (const auto &p : pairs)
            t.replace(QString::fromUtf16(p[0]), QString::fromUtf16(p[1]));
        if (!t.contains(QStringLiteral("&&")) && !t.contains(QStringLiteral("||")))
            break;
        if (t == before)
            throw EParserError(notCorrect(text));
    }
    return tryStrToInt(t).value_or(0);
}

// Only truth-table material: 0, 1, TRUE, FALSE, "!", "&&", "||" and braces.
bool isTruthText(const QString &text)
{
    QString t = upperCase(text);
    t.remove(QStringLiteral("TRUE"));
    t.remove(QStringLiteral("FALSE"));
    for (QChar c : t)
        if (!QStringView(u"01!&|{}").contains(c))
            return false;
    return true;
}

int compareTexts(const QString &a, const QString &b)
{
    // Case counts; order by the code page's character codes, a shorter text first.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = charToCp1251(a.at(i)), y = charToCp1251(b.at(i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

double comparedNumber(const QString &text)
{
    return text.contains(u',') ? strToFloat(QString(text).replace(u',', u'.')) : strToFloat(text);
}

int comparison(const QString &text)
{
    return formOf<ComparisonForm>(text)->run();
}

} // namespace

ComparisonForm ComparisonForm::parse(const QString &text)
{
    ComparisonForm f;
    f.text = text;
    f.weight = text.size();
    QuoteScan scan(false);
    qsizetype pos = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (scan.outside(text.at(i)) && QStringView(u"><=!").contains(text.at(i))) {
            pos = i;
            break;
        }
    }
    if (pos < 0) {
        f.kind = Kind::ValueTruth;
        return f;
    }
    const QChar c = text.at(pos);
    const QChar next = pos + 1 < text.size() ? text.at(pos + 1) : QChar();
    int size = 1;
    if (c == u'>') {
        f.op = next == u'=' ? Op::GreaterEqual : Op::Greater;
        size = next == u'=' ? 2 : 1;
    } else if (c == u'<') {
        f.op = next == u'=' ? Op::LessEqual : next == u'>' ? Op::NotEqual : Op::Less;
        size = next == u'=' || next == u'>' ? 2 : 1;
    } else if (c == u'=') {
        f.op = Op::Equal;
        size = next == u'=' ? 2 : 1;
    } else if (next == u'=') {
        f.op = Op::NotEqual;
        size = 2;
    } else {
        // Negation. A negated variable or call result is evaluated as a condition first.
        if (pos == 0 && !isTruthText(text.mid(1))) {
            const NestingGuard nesting(valueNesting(), MaxValueNesting);
            f.kind = Kind::Negated;
            f.negated = std::make_shared<const BooleanForm>(BooleanForm::parse(text.mid(1)));
            f.weight += f.negated->weight;
        } else {
            f.kind = Kind::TextTruth;
        }
        return f;
    }
    f.kind = Kind::Compare;
    f.left = std::make_shared<const StringForm>(StringForm::parse(text.left(pos)));
    f.right = std::make_shared<const StringForm>(StringForm::parse(text.mid(pos + size)));
    f.weight += f.left->weight + f.right->weight;
    return f;
}

int ComparisonForm::run() const
{
    switch (kind) {
    case Kind::ValueTruth: return truthTable(EvaluateToString(text));
    case Kind::TextTruth: return truthTable(text);
    case Kind::Negated: return negated->run() ? 0 : 1;
    case Kind::Compare: break;
    }
    const QString a = left->run();
    const QString b = right->run();
    int order;
    const auto x = plainInteger(a);
    const auto y = x ? plainInteger(b) : std::nullopt;
    if (x && y) {
        // Plain integers are number texts whose values are exact.
        order = *x < *y ? -1 : *x > *y ? 1 : 0;
    } else if (IsNumberText(a) && IsNumberText(b)) {
        const double x = comparedNumber(a);
        const double y = comparedNumber(b);
        order = x < y ? -1 : x > y ? 1 : 0;
    } else {
        order = compareTexts(a, b);
    }
    bool result = false;
    switch (op) {
    case Op::Greater: result = order > 0; break;
    case Op::GreaterEqual: result = order >= 0; break;
    case Op::Less: result = order < 0; break;
    case Op::LessEqual: result = order <= 0; break;
    case Op::NotEqual: result = order != 0; break;
    case Op::Equal: result = order == 0; break;
    }
    return result ? 1 : 0;
}

namespace {

// Position of the first ")" outside quotes from `from` on; -1 when none.
qsizetype closingParen(const QString &text, qsizetype from)
{
    QuoteScan scan(false);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (scan.outside(text.at(i)) && text.at(i) == u')' && i >= from)
            return i;
    return -1;
}

// The "(" that opens the group closed at `close` (the first ")" of the text): the last one
// before it outside quotes.
qsizetype openingParen(const QString &text, qsizetype close)
{
    QuoteScan scan(false);
    qsizetype open = -1;
    for (qsizetype i = 0; i < close; ++i)
        if (scan.outside(text.at(i)) && text.at(i) == u'(')
            open = i;
    return open;
}

// Groups in the order of their ")": a comparison becomes "{" its number "}", then the group with
// its parentheses the number of its truth table in braces. One walk: what stands before a ")"
// is already reduced, and a reduced group leaves the quotes as they were around it.
bool reduceBoolean(const QString &text)
{
    if (closingParen(text, 0) < 0)
        return truthTable(QString::number(comparison(text))) != 0;
    QString t;
    t.reserve(text.size());
    std::vector<qsizetype> opens;   // the "(" of t outside quotes that no ")" has closed yet
    QuoteScan scan(false);
    for (const QChar c : text) {
        const bool outside = scan.outside(c);
        if (outside && c == u')') {
            if (t.isEmpty() || opens.empty())
                throw EParserError(QString());
            const qsizetype open = opens.back();
            opens.pop_back();
            QString inner = t.mid(open + 1);
            if (!inner.startsWith(u'{'))
                inner = u'{' + QString::number(comparison(inner)) + u'}';
            inner.replace(QStringLiteral("}&&{"), QStringLiteral("&&"));
            inner.replace(QStringLiteral("}||{"), QStringLiteral("||"));
            t.truncate(open);
            t += u'{' + QString::number(truthTable(inner)) + u'}';
            continue;
        }
        if (outside && c == u'(')
            opens.push_back(t.size());
        t += c;
    }
    t.replace(QStringLiteral("}&&{"), QStringLiteral("&&"));
    t.replace(QStringLiteral("}||{"), QStringLiteral("||"));
    t.replace(QStringLiteral("!{"), QStringLiteral("!"));
    return truthTable(t) != 0;
}

QString unknownFunctionName(const QString &name)
{
    QString n = lowerCase(name);
    if (n.size() > 1)
        n[1] = upperChar(n.at(1));
    return n;
}

// The call record of one call text and the built-in dispatch that this layer knows: host
// functions registered with a result. Later layers install the full evaluator.
QString defaultFunction(const QString &callText)
{
    ScriptEngine &e = engine();
    const qsizetype open = callText.indexOf(u'(');
    const QString name = open < 0 ? callText : callText.left(open);
    const QString argText = open < 0 ? QString() : callText.mid(open + 1).chopped(callText.endsWith(u')') ? 1 : 0);
    const int count = GetParamCount(argText, u',');
    QStringList args;
    for (int k = 1; k <= count; ++k)
        args.append(GetParam(argText, k, u',', true));
    if (name.startsWith(QStringLiteral("#NEW")))
        return CreateObjectByTypeName(name.mid(1) + u'(' + args.value(0) + u')');
    const int host = e.FindHostFunction(name);
    if (host >= 0) {
        CallRecordScope record(e, args);
        const UnitProc entry = e.HostFunctionTable[size_t(host)];
        return e.CallHostFunction(entry.callback, entry.kinds);
    }
    throw Exception(QStringLiteral("Unknow function ") + unknownFunctionName(name));
}

// QString::replace with exact case: every occurrence, from the left, none overlapping. The
// texts here are short and the call text is searched for once: no search table is built.
void replaceEvery(QString &text, const QString &from, const QString &to)
{
    if (text == from) {
        text = to;
        return;
    }
    qsizetype at = text.indexOf(from);
    if (at < 0)
        return;
    QString out;
    out.reserve(text.size() + to.size());
    qsizetype done = 0;
    for (; at >= 0; at = text.indexOf(from, done)) {
        out += QStringView(text).mid(done, at - done);
        out += to;
        done = at + from.size();
    }
    out += QStringView(text).mid(done);
    text = out;
}

// Replaces the calls of `text` one by one, the last first; `done` of them were replaced already
// in `original`, the text as it was written.
void substitute(QString &text, bool fold, const QString &original, int done)
{
    for (int n = done;; ++n) {
        const QString call = FindLastCall(text, fold);
        if (call.isEmpty())
            return;
        if (n >= MaxCallSubstitutions)
            throw Exception(QStringLiteral("Function calls in `") + original
                            + QStringLiteral("` keep producing new calls"));
        const QString result = SubstitutedResult(EvaluateFunction(call.startsWith(u'#') ? call : u'#' + call));
        if (fold)
            text.replace(call, result, Qt::CaseInsensitive);
        else
            replaceEvery(text, call, result);
    }
}

} // namespace

bool IsNumberText(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < n && isDigit(text.at(i)))
            ++i;
        return i > start;
    };
    if (!digits())
        return false;
    if (i < n && (text.at(i) == u'.' || text.at(i) == u',')) {
        ++i;
        if (!digits())
            return false;
    }
    if (i < n && (text.at(i) == u'E' || text.at(i) == u'e')) {
        ++i;
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == n;
}

double checkedArithmetic(QChar op, double left, double right)
{
    double r = 0;
    switch (op.unicode()) {
    case u'+': r = left + right; break;
    case u'-': r = left - right; break;
    case u'*': r = left * right; break;
    case u'/':
        if (right == 0) {
            if (left == 0 || std::isnan(left))
                throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
            throw EZeroDivide(QStringLiteral("Floating point division by zero"));
        }
        r = left / right;
        break;
    case u'%': {
        if (!isTruncatable(left) || !isTruncatable(right))
            throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        const int64_t a = int64_t(std::trunc(left)), b = int64_t(std::trunc(right));
        if (b == 0)
            throw EDivByZero(QStringLiteral("Division by zero"));
        r = b == -1 ? 0.0 : double(a % b);
        break;
    }
    case u'^':
        if (left == 0 && right < 0)
            throw EZeroDivide(QStringLiteral("Floating point division by zero"));
        r = std::pow(left, right);
        break;
    default:
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    }
    if (std::isnan(r))
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    if (std::isinf(r))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return r;
}

void checkNumberHasText(double value)
{
    if (std::isnan(value))
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    if (std::isinf(value))
        throw EOverflow(QStringLiteral("Floating point overflow"));
}

QString numberText(double value)
{
    checkNumberHasText(value);
    return floatToStr(value);
}

ArithmeticForm ArithmeticForm::parse(const QString &expression)
{
    ArithmeticForm f;
    f.text = expression;
    f.weight = expression.size();
    if (IsNumberText(expression)) {
        f.isNumber = true;
        f.number = tryStrToFloat(expression);
        return f;
    }
    QString t = expression;
    replaceOutsideQuotes(t, QStringLiteral("--"), QStringLiteral("+"));
    replaceOutsideQuotes(t, QStringLiteral("+-"), QStringLiteral("-"));
    replaceOutsideQuotes(t, QStringLiteral("-+"), QStringLiteral("-"));
    replaceOutsideQuotes(t, QStringLiteral("++"), QStringLiteral("+"));
    f.rewritten = t;
    f.weight += t.size();
    f.substituted = containsCall(t) || openingParen(t, t.size()) >= 0;
    if (!f.substituted) {
        f.flat = std::make_shared<const FlatForm>(FlatForm::parse(t, expression));
        f.weight += f.flat->weight;
    }
    return f;
}

double ArithmeticForm::run() const
{
    if (isNumber)
        return number ? *number : strToFloat(text);
    ScriptEngine &e = engine();
    DepthGuard guard(e.evaluationDepth, MaxArithmeticDepth, [this] {
        throw EConvertError(invalidFloatMessage(text));
    });
    if (!substituted)
        return flat->run();
    QString t = rewritten;
    SubstituteCalls(t);
    // Groups are evaluated innermost first and written back as text; the first one comes from
    // the script, the texts after it hold results.
    bool scriptText = t == rewritten;
    if (groupsReducibleInOnePass(t)) {
        t = reduceGroups(t, [&scriptText](const QString &inner) {
            return numberText(evaluateFlat(inner, std::exchange(scriptText, false)));
        });
        return evaluateFlat(t, false);
    }
    // A bracket in quotes: the text itself is rewritten, group by group.
    for (;;) {
        // The last "(" and the first ")" after it: an innermost group.
        const qsizetype open = openingParen(t, t.size());
        if (open < 0)
            break;
        const qsizetype close = closingParen(t, open);
        if (close < 0)
            throw Exception(QStringLiteral("\"(\" expected but \")\" not found!"));
        const QString group = t.mid(open, close - open + 1);
        t.replace(group, numberText(evaluateFlat(group.mid(1, group.size() - 2), scriptText)));
        scriptText = false;
    }
    return evaluateFlat(t, false);
}

double EvaluateArithmetic(const QString &expression)
{
    if (IsNumberText(expression))
        return strToFloat(expression);
    return formOf<ArithmeticForm>(expression)->run();
}

QString SubstitutedResult(QString result)
{
    if (!IsNumberText(result) && result != QStringLiteral("TRUE") && result != QStringLiteral("FALSE"))
        result = u'\'' + result + u'\'';
    return result;
}

void SubstituteCalls(QString &text)
{
    const QString original = text;
    substitute(text, false, original, 0);
}

void SubstituteCallsFolded(QString &text)
{
    const QString original = text;
    substitute(text, true, original, 0);
}

namespace {

bool isValueMark(QChar c)
{
    return c.unicode() >= CallPlan::ValueMark && c.unicode() < CallPlan::ValueMark + CallPlan::MaxCalls;
}

qsizetype openersIn(const QString &text)
{
    qsizetype n = 0;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text.at(i) == u'(' && isCallNameChar(text.at(i - 1)))
            ++n;
    return n;
}

// The text with the values in place of their marks.
QString withValues(const QString &text, const QString *values)
{
    if (text.size() == 1 && isValueMark(text.front()))
        return values[text.front().unicode() - CallPlan::ValueMark];   // the whole text was one call
    QString out;
    out.reserve(text.size() + 16);
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isValueMark(text.at(i))) {
            out += QStringView(text).mid(done, i - done);
            out += values[text.at(i).unicode() - CallPlan::ValueMark];
            done = i + 1;
        }
    out += QStringView(text).mid(done);
    return out;
}

} // namespace

std::shared_ptr<const CallPlan> CallPlan::read(const QString &text)
{
    if (std::any_of(text.begin(), text.end(), isValueMark))
        return nullptr;
    auto plan = std::make_shared<CallPlan>();
    QString t = text;
    try {
        for (QString call; !(call = FindLastCall(t, false)).isEmpty();) {
            // A call with another call or an earlier value in it, or found more than once, goes
            // the long way.
            if (plan->calls.size() == size_t(MaxCalls) || openersIn(call) != 1
                || std::any_of(call.begin(), call.end(), isValueMark) || t.count(call) != 1)
                return nullptr;
            plan->texts.push_back(t);
            plan->found.push_back(call);
            plan->calls.push_back(call.startsWith(u'#') ? call : u'#' + call);
            t.replace(call, QChar(char16_t(ValueMark + plan->found.size() - 1)));
        }
    } catch (const Exception &) {
        return nullptr;   // never balanced: the search raises when the text runs
    }
    // A number's digits before a name, a "(" or another value would make a call or a name of
    // them where the marks do not.
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        const QChar next = t.at(i + 1);
        if (isValueMark(t.at(i))
            && (isCallNameChar(next) || next == u'#' || next == u'$' || next == u'.' || next == u'('
                || isValueMark(next)))
            return nullptr;
    }
    if (plan->calls.empty())
        return nullptr;
    plan->texts.push_back(t);
    for (size_t i = 0; i < plan->calls.size(); ++i)
        plan->weight += plan->calls[i].size() + plan->found[i].size() + plan->texts[i].size();
    plan->weight += t.size();
    return plan;
}

QString CallPlan::run(const QString &original) const
{
    QString values[MaxCalls];
    for (size_t i = 0; i < calls.size(); ++i) {
        QString value = EvaluateFunction(calls[i]);
        if (!isPlainNumber(value)) {
            // Another value may move the next calls: on from here the long way.
            QString t = withValues(texts[i], values);
            replaceEvery(t, found[i], SubstitutedResult(value));
            substitute(t, false, original, int(i) + 1);
            return t;
        }
        values[i] = std::move(value);
    }
    return withValues(texts.back(), values);
}

BooleanForm BooleanForm::parse(const QString &condition)
{
    BooleanForm f;
    f.text = condition;
    f.weight = condition.size();
    f.substituted = containsCall(condition) || closingParen(condition, 0) >= 0;
    if (!f.substituted) {
        f.comparison = std::make_shared<const ComparisonForm>(ComparisonForm::parse(condition));
        f.weight += f.comparison->weight;
    }
    return f;
}

bool BooleanForm::run() const
{
    ScriptEngine &e = engine();
    QString substitutedText;
    if (substituted) {
        substitutedText = text;
        SubstituteCalls(substitutedText);
    }
    const QString &t = substituted ? substitutedText : text;
    // A condition that keeps coming back to itself ("$A||$B") ends here instead of the stack.
    DepthGuard guard(e.booleanDepth, MaxBooleanDepth, [&t] { throw EParserError(notCorrect(t)); });
    try {
        // Without parentheses the text is one comparison; its number is the truth value.
        return substituted ? reduceBoolean(t) : comparison->run() != 0;
    } catch (const EAbort &) {
        throw;
    } catch (const EStackOverflow &) {
        throw;   // too deep is said as it is
    } catch (const Exception &) {
        throw EParserError(notCorrect(t));
    }
}

bool EvaluateBoolean(const QString &condition)
{
    return formOf<BooleanForm>(condition)->run();
}

bool containsCall(const QString &text)
{
    for (qsizetype i = text.size() - 1; i > 0; --i)
        if (text.at(i) == u'(' && isCallNameChar(text.at(i - 1)))
            return true;
    return false;
}

QString FindLastCall(const QString &text, bool fold)
{
    const QString s = fold ? upperCase(text) : text;
    qsizetype open = -1;
    for (qsizetype i = s.size() - 1; i > 0; --i)
        if (s.at(i) == u'(' && isCallNameChar(s.at(i - 1))) {
            open = i;
            break;
        }
    if (open < 0)
        return {};
    qsizetype start = open;
    while (start > 0) {
        const QChar c = s.at(start - 1);
        if (!(isCallNameChar(c) || c == u'#' || c == u'$' || c == u'.'))
            break;
        if (c == u'.' && start >= 2 && s.at(start - 2) == u'.')
            break;   // two dots in a row end the name
        --start;
    }
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        if (s.at(i) == u'(') {
            ++depth;
        } else if (s.at(i) == u')' && --depth == 0) {
            return s.mid(start, i - start + 1);
        }
    }
    throw Exception(QStringLiteral("\"(\" expected but \")\" not found!"));
}

QString EvaluateFunction(const QString &callText)
{
    ScriptEngine &e = engine();
    if (e.functionEvaluator)
        return e.functionEvaluator(callText);
    return defaultFunction(callText);
}

int64_t IntegerForm::run() const
{
    try {
        const double v = arithmetic->run();
        if (!isTruncatable(v))
            throw EIntError(QString());
        return int64_t(std::trunc(v));
    } catch (const EAbort &) {
        throw;
    } catch (const EStackOverflow &) {
        throw;   // too deep is said as it is
    } catch (const Exception &) {
        throw EIntError(u'`' + text + QStringLiteral("` has an no integer of the result"));
    }
}

int64_t EvaluateInteger(const QString &text)
{
    return formOf<IntegerForm>(text)->run();
}

double EvaluateNumber(const QString &text)
{
    return EvaluateArithmetic(text);
}

QString EvaluateNumberText(const QString &text)
{
    return numberText(EvaluateArithmetic(text));
}

} // namespace vrl::script
