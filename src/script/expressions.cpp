#include "script/expressions.h"

#include "script/engine.h"
#include "script/fields.h"
#include "script/quotescan.h"
#include "script/values.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"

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
    return strToFloat(numberText(value));
}

bool isTruncatable(double v)
{
    return std::isfinite(v) && std::trunc(v) >= -9.2233720368547758e18 && std::trunc(v) < 9.2233720368547758e18;
}

// Does `operand` so far end a mantissa with its exponent letter ("1.5E")?
bool endsWithExponentLetter(const QString &operand)
{
    return operand.size() >= 2 && (operand.back() == u'E' || operand.back() == u'e')
        && IsDecimalNumber(operand.chopped(1));
}

struct Token {
    bool isOperator = false;
    QChar op;
    QString text;          // an operand not yet resolved
    bool resolved = false;
    double value = 0;
};

double resolveOperand(Token &token)
{
    if (token.resolved)
        return token.value;
    // The sign is kept apart so that the operand itself is not read as an expression again.
    qsizetype i = 0;
    bool negative = false;
    while (i < token.text.size() && (token.text.at(i) == u'+' || token.text.at(i) == u'-')) {
        negative ^= token.text.at(i) == u'-';
        ++i;
    }
    const QString rest = token.text.mid(i);
    double v;
    if (const auto direct = tryStrToFloat(rest); direct && !rest.contains(u' '))
        v = *direct;
    else
        v = strToFloat(EvaluateValue(rest, true, false));
    token.value = negative ? -v : v;
    token.resolved = true;
    return token.value;
}

QList<Token> tokenize(const QString &text)
{
    QList<Token> tokens;
    Token current;
    QuoteScan scan;
    int square = 0;
    const auto flush = [&] {
        tokens.append(current);
        current = Token();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool outside = scan.outside(c);
        if (outside && c == u'[') {
            ++square;
        } else if (outside && c == u']') {
            square = qMax(0, square - 1);
        } else if (outside && square == 0 && QStringView(u"+-*/%^").contains(c)) {
            const bool sign = (c == u'+' || c == u'-')
                && (current.text.isEmpty() || endsWithExponentLetter(current.text));
            if (!sign) {
                flush();
                Token op;
                op.isOperator = true;
                op.op = c;
                tokens.append(op);
                continue;
            }
        }
        current.text += c;
    }
    flush();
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

// A text without parentheses: "^" first, then "*", "/", "%", then "+" and "-", each level from
// the left; every intermediate result rounded to 15 digits as if written back into the text.
double evaluateFlat(QString text)
{
    replaceOutsideQuotes(text, QStringLiteral("--"), QStringLiteral("+"));
    replaceOutsideQuotes(text, QStringLiteral("-+"), QStringLiteral("-"));
    replaceOutsideQuotes(text, QStringLiteral("+-"), QStringLiteral("-"));
    QList<Token> tokens = tokenize(text);
    for (int level = 3; level >= 1; --level) {
        for (qsizetype i = 1; i + 1 < tokens.size();) {
            if (!tokens[i].isOperator || precedence(tokens[i].op) != level) {
                ++i;
                continue;
            }
            if (tokens[i - 1].isOperator || tokens[i + 1].isOperator)
                throw EConvertError(invalidFloatMessage(text));
            const double left = resolveOperand(tokens[i - 1]);
            const double right = resolveOperand(tokens[i + 1]);
            Token result;
            result.resolved = true;
            result.value = rounded15(checkedArithmetic(tokens[i].op, left, right));
            tokens[i - 1] = result;
            tokens.remove(i, 2);
        }
    }
    if (tokens.size() != 1 || tokens[0].isOperator)
        throw EConvertError(invalidFloatMessage(text));
    return rounded15(resolveOperand(tokens[0]));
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
    // Case counts; order by the code page's character codes.
    const QByteArray x = toCp1251(a), y = toCp1251(b);
    return x < y ? -1 : y < x ? 1 : 0;
}

int comparison(const QString &text)
{
    QuoteScan scan(false);
    qsizetype pos = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (scan.outside(text.at(i)) && QStringView(u"><=!").contains(text.at(i))) {
            pos = i;
            break;
        }
    }
    if (pos < 0)
        return truthTable(EvaluateToString(text));
    const QChar c = text.at(pos);
    const QChar next = pos + 1 < text.size() ? text.at(pos + 1) : QChar();
    QString op;
    if (c == u'>')
        op = next == u'=' ? QStringLiteral(">=") : QStringLiteral(">");
    else if (c == u'<')
        op = next == u'=' ? QStringLiteral("<=") : next == u'>' ? QStringLiteral("<>") : QStringLiteral("<");
    else if (c == u'=')
        op = next == u'=' ? QStringLiteral("==") : QStringLiteral("=");
    else if (next == u'=')
        op = QStringLiteral("!=");
    if (op.isEmpty()) {
        // Negation. A negated variable or call result is evaluated as a condition first.
        if (pos == 0 && !isTruthText(text.mid(1)))
            return EvaluateBoolean(text.mid(1)) ? 0 : 1;
        return truthTable(text);
    }
    const QString left = EvaluateToString(text.left(pos));
    const QString right = EvaluateToString(text.mid(pos + op.size()));
    int order;
    if (IsNumberText(left) && IsNumberText(right)) {
        const double a = strToFloat(QString(left).replace(u',', u'.'));
        const double b = strToFloat(QString(right).replace(u',', u'.'));
        order = a < b ? -1 : a > b ? 1 : 0;
    } else {
        order = compareTexts(left, right);
    }
    bool result;
    if (op == u">")
        result = order > 0;
    else if (op == u">=")
        result = order >= 0;
    else if (op == u"<")
        result = order < 0;
    else if (op == u"<=")
        result = order <= 0;
    else if (op == u"<>" || op == u"!=")
        result = order != 0;
    else
        result = order == 0;
    return result ? 1 : 0;
}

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

bool reduceBoolean(QString t)
{
    if (closingParen(t, 0) < 0) {
        t = QString::number(comparison(t));
    } else {
        for (qsizetype close; (close = closingParen(t, 0)) >= 0;) {
            if (close < 1)
                throw EParserError(QString());
            const qsizetype open = openingParen(t, close);
            if (open < 0)
                throw EParserError(QString());
            QString inner = t.mid(open + 1, close - open - 1);
            if (!inner.startsWith(u'{')) {
                t = t.left(open + 1) + u'{' + QString::number(comparison(inner)) + u'}' + t.mid(close);
            } else {
                inner.replace(QStringLiteral("}&&{"), QStringLiteral("&&"));
                inner.replace(QStringLiteral("}||{"), QStringLiteral("||"));
                t = t.left(open) + u'{' + QString::number(truthTable(inner)) + u'}' + t.mid(close + 1);
            }
        }
        t.replace(QStringLiteral("}&&{"), QStringLiteral("&&"));
        t.replace(QStringLiteral("}||{"), QStringLiteral("||"));
        t.replace(QStringLiteral("!{"), QStringLiteral("!"));
    }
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

void substitute(QString &text, bool fold)
{
    const QString original = text;
    for (int n = 0;; ++n) {
        const QString call = FindLastCall(text, fold);
        if (call.isEmpty())
            return;
        if (n >= MaxCallSubstitutions)
            throw Exception(QStringLiteral("Function calls in `") + original
                            + QStringLiteral("` keep producing new calls"));
        QString result = EvaluateFunction(call.startsWith(u'#') ? call : u'#' + call);
        if (!IsNumberText(result) && result != QStringLiteral("TRUE") && result != QStringLiteral("FALSE"))
            result = u'\'' + result + u'\'';
        text.replace(call, result, fold ? Qt::CaseInsensitive : Qt::CaseSensitive);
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

QString numberText(double value)
{
    if (std::isnan(value))
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    if (std::isinf(value))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return floatToStr(value);
}

double EvaluateArithmetic(const QString &expression)
{
    if (IsNumberText(expression))
        return strToFloat(expression);
    ScriptEngine &e = engine();
    DepthGuard guard(e.evaluationDepth, MaxArithmeticDepth, [&expression] {
        throw EConvertError(invalidFloatMessage(expression));
    });
    QString t = expression;
    replaceOutsideQuotes(t, QStringLiteral("--"), QStringLiteral("+"));
    replaceOutsideQuotes(t, QStringLiteral("+-"), QStringLiteral("-"));
    replaceOutsideQuotes(t, QStringLiteral("-+"), QStringLiteral("-"));
    replaceOutsideQuotes(t, QStringLiteral("++"), QStringLiteral("+"));
    SubstituteCalls(t);
    for (;;) {
        // The last "(" and the first ")" after it: an innermost group.
        const qsizetype open = openingParen(t, t.size());
        if (open < 0)
            break;
        const qsizetype close = closingParen(t, open);
        if (close < 0)
            throw Exception(QStringLiteral("\"(\" expected but \")\" not found!"));
        const QString group = t.mid(open, close - open + 1);
        t.replace(group, numberText(evaluateFlat(group.mid(1, group.size() - 2))));
    }
    return evaluateFlat(t);
}

void SubstituteCalls(QString &text)
{
    substitute(text, false);
}

void SubstituteCallsFolded(QString &text)
{
    substitute(text, true);
}

bool EvaluateBoolean(const QString &condition)
{
    ScriptEngine &e = engine();
    QString t = condition;
    SubstituteCalls(t);
    // A condition that keeps coming back to itself ("$A||$B") ends here instead of the stack.
    DepthGuard guard(e.booleanDepth, MaxBooleanDepth, [&t] { throw EParserError(notCorrect(t)); });
    try {
        return reduceBoolean(t);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &) {
        throw EParserError(notCorrect(t));
    }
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

int64_t EvaluateInteger(const QString &text)
{
    try {
        const double v = EvaluateArithmetic(QString(text).replace(QStringLiteral("@0000"), QStringLiteral("0")));
        if (!isTruncatable(v))
            throw EIntError(QString());
        return int64_t(std::trunc(v));
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &) {
        throw EIntError(u'`' + text + QStringLiteral("` has an no integer of the result"));
    }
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
