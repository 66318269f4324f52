// Built-ins on text and numbers, and the codecs.
#include "script/builtincall.h"

#include "script/codecs.h"
#include "script/expressions.h"
#include "script/fields.h"
#include "script/values.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <QStringDecoder>

#include <array>
#include <cmath>
#include <random>

namespace vrl::script {

namespace {

// The class library's Copy: index from 1 (below 1 counts as 1), cut at the end.
QString copyText(const QString &s, int64_t index, int64_t count)
{
    // Worked: copyText("Hello", 2, 3) takes mid(1, 3) = "ell"; copyText("Hello", 4, 10) caps the
    // count at 5 - 4 + 1 = 2 and gives "lo". An index of 0 acts as 1, and a start past the end
    // gives empty.
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return {};
    return s.mid(qsizetype(index - 1), qsizetype(std::min<int64_t>(count, s.size() - index + 1)));
}

bool isBlank(QChar c)
{
    // Any UTF-16 unit up to the space, so tab, CR, LF and the other control characters count as
    // blank.
    return c.unicode() <= 32;
}

// Code page 866 <-> 1251, byte by byte. Characters that exist in only one of the two pages
// (pseudographics, a few signs) become "?".
struct DosTables {
    std::array<unsigned char, 256> toAnsi{};
    std::array<unsigned char, 256> toOem{};
    DosTables()
    {
        toAnsi.fill('?');
        toOem.fill('?');
        QStringDecoder dos("IBM866");
        // Each of the 256 bytes is decoded alone through IBM866. Only a result of one character
        // that Windows-1251 can hold fills both tables, the reverse one indexed by the 1251 byte,
        // so a byte that no such result reaches stays "?".
        for (int b = 0; b < 256; ++b) {
            const char ch = char(b);
            const QString u = dos.decode(QByteArrayView(&ch, 1));
            if (u.size() != 1 || !isCp1251Encodable(u))
                continue;
            const unsigned char ansi = charToCp1251(u.at(0));
            toAnsi[size_t(b)] = ansi;
            toOem[ansi] = static_cast<unsigned char>(b);
        }
    }
};

const DosTables &dosTables()
{
    static const DosTables t;
    return t;
}

QString mapBytes(const QString &text, const std::array<unsigned char, 256> &table)
{
    QByteArray bytes = toCp1251(text);
    for (char &c : bytes)
        c = char(table[static_cast<unsigned char>(c)]);
    return fromCp1251(bytes);
}

// Words: longest runs of characters none of which is in the delimiter set.
QString nthWord(const QString &text, int64_t n, const QString &delimiters)
{
    // n counts from 1, and runs of delimiters are skipped, so empty words never count:
    // nthWord("a,,b", 2, ",") is "b". An n below 1 or past the last word gives empty.
    int64_t word = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && delimiters.contains(text.at(i)))
            ++i;
        if (i >= text.size())
            break;
        const qsizetype start = i;
        while (i < text.size() && !delimiters.contains(text.at(i)))
            ++i;
        if (++word == n)
            return text.mid(start, i - start);
    }
    return {};
}

// Fields separated by single delimiter characters; the last runs to the end.
QString nthField(const QString &text, int64_t n, const QString &delimiters)
{
    if (n < 1)
        return {};
    // Each single delimiter ends a field, so neighbouring delimiters make an empty one: for "a,,b"
    // with "," field 2 is empty and field 3 is "b", and field 4 or beyond gives empty.
    int64_t field = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!delimiters.contains(text.at(i)))
            continue;
        if (field == n)
            return text.mid(start, i - start);
        ++field;
        start = i + 1;
    }
    return field == n ? text.mid(start) : QString();
}

QString normalizeFunc(const QString &text)
{
    // Cuts after the ")" that closes the first "(", counting depth: "f(a(b))x" becomes "f(a(b))".
    // Text with no "(", or one never closed, comes back whole; quotes are not looked at.
    const qsizetype open = text.indexOf(u'(');
    if (open < 0)
        return text;
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text.at(i) == u'(')
            ++depth;
        else if (text.at(i) == u')' && --depth == 0)
            return text.left(i + 1);
    }
    return text;
}

QString hexText(int64_t value, int64_t digits)
{
    // The value is cut to 32 bits, so -1 becomes FFFFFFFF. Zeros pad it to the digit count clamped
    // to 0..32, and it is never shortened: hexText(255, 6) is "0000FF".
    QString hex = QString::number(uint32_t(value), 16).toUpper();
    return hex.rightJustified(qsizetype(std::clamp<int64_t>(digits, 0, 32)), u'0');
}

QString hexToDecimal(const QString &text)
{
    QString digits = text;
    // One leading "#" or "$" is dropped; 1 to 8 hexadecimal digits must then remain, else
    // EIntError. The result is unsigned: "$FFFFFFFF" gives 4294967295.
    if (digits.startsWith(u'#') || digits.startsWith(u'$'))
        digits.remove(0, 1);
    bool ok = !digits.isEmpty() && digits.size() <= 8;
    for (QChar c : digits)
        ok = ok && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (!ok)
        throw EIntError(u'`' + text + QStringLiteral("` is not HEXadecimal!"));
    return QString::number(digits.toUInt(nullptr, 16));
}

std::mt19937_64 &randomEngine()
{
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

int64_t randomBelow(int64_t n)
{
    if (n <= 0)
        return 0;
    // Uniform over 0 .. n - 1; an n of 0 or less gives 0 without drawing.
    return std::uniform_int_distribution<int64_t>(0, n - 1)(randomEngine());
}

// A floating-point result; values outside a function's domain raise the class library's errors.
QString floatResult(double value)
{
    return numberText(value);
}

double logarithm(double x)
{
    // 0 raises EZeroDivide, and negatives or NaN raise EInvalidOp; positive infinity passes on to
    // std::log.
    if (x == 0)
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    if (x < 0 || std::isnan(x))
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    return std::log(x);
}

} // namespace

void addTextBuiltins(BuiltinTable &t)
{
    const BuiltinAdder alias{t};
    // The argument is evaluated, and its value is then evaluated again as an expression.
    alias({"#STRING"}, [](const BuiltinCall &c) { return EvaluateToString(c.text(1)); });
    // Only the low 8 bits count, read as a Windows-1251 code: 321 gives the same character as 65.
    alias({"#CHAR", "#CHR"}, [](const BuiltinCall &c) { return QString(cp1251ToChar(uint8_t(c.integer(1) & 0xFF))); });
    alias({"#ORD"}, [](const BuiltinCall &c) {
        const QString s = c.text(1);
        return QString::number(s.isEmpty() ? 0 : charToCp1251(s.at(0)));
    });
    alias({"#LENGTH"}, [](const BuiltinCall &c) {
        const QString raw = c.raw(1);
        // The raw argument up to any "[" names a variable. When that is an array in the current
        // scope the result is its count, otherwise the length of the evaluated text in UTF-16
        // units.
        const qsizetype bracket = raw.indexOf(u'[');
        const QString name = bracket >= 0 ? raw.left(bracket) : raw;
        const char16_t tag = c.e.currentScope()->GetType(name);
        if (tag == TagArray || tag == TagFuncArray)
            if (const auto array = c.e.currentScope()->GetArray(name))
                return QString::number(array->Count());
        return QString::number(c.text(1).size());
    });
    alias({"#REVERSE", "#STR_REVERSE"}, [](const BuiltinCall &c) {
        QString s = c.text(1);
        std::reverse(s.begin(), s.end());
        return s;
    });
    alias({"#TRIM"}, [](const BuiltinCall &c) { return trim(c.text(1)); });
    alias({"#LTRIM"}, [](const BuiltinCall &c) { return trimLeft(c.text(1)); });
    alias({"#RTRIM"}, [](const BuiltinCall &c) { return trimRight(c.text(1)); });
    alias({"#UP_CASE", "#UPPER_CASE", "#UPCASE"}, [](const BuiltinCall &c) { return upperCase(c.raw(1)); });
    alias({"#LOW_CASE", "#LOWER_CASE", "#LOWCASE"}, [](const BuiltinCall &c) { return lowerCase(c.raw(1)); });
    alias({"#UPLOW_STR"}, [](const BuiltinCall &c) {
        QString s = lowerCase(c.text(1));
        // Lower-cases the whole text, then upper-cases only its first character: "hELLO" gives
        // "Hello".
        if (!s.isEmpty())
            s[0] = upperChar(s.at(0));
        return s;
    });
    alias({"#ANSI"}, [](const BuiltinCall &c) { return mapBytes(c.text(1), dosTables().toAnsi); });
    alias({"#OEM"}, [](const BuiltinCall &c) { return mapBytes(c.text(1), dosTables().toOem); });
    alias({"#DELCHAR"}, [](const BuiltinCall &c) {
        QString s = c.text(1);
        const QChar ch = c.character(2);
        // Removes every occurrence of the second argument's first character; an empty second
        // argument leaves the text as it is.
        return ch.isNull() ? s : s.remove(ch);
    });
    alias({"#COMPRESS_STR"}, [](const BuiltinCall &c) {
        const QString s = trim(c.text(1));
        QString out;
        // After trimming, each run of characters up to the space becomes one space: "a \t b" gives
        // "a b".
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (isBlank(s.at(i))) {
                if (!out.endsWith(u' '))
                    out += u' ';
            } else {
                out += s.at(i);
            }
        }
        return out;
    });
    alias({"#CENTER_STR"}, [](const BuiltinCall &c) {
        const QString s = c.text(1);
        const int64_t width = c.integer(2);
        QChar fill = c.character(3);
        if (fill.isNull())
            fill = u' ';
        if (s.size() >= width)
            return s;
        // Text at least as wide as the width comes back unchanged. The odd extra fill goes after
        // the text: "ab" in width 7 gets 2 fills before and 3 after.
        const int64_t before = (width - s.size()) / 2;
        const int64_t after = width - s.size() - before;
        return QString(qsizetype(before), fill) + s + QString(qsizetype(after), fill);
    });
    alias({"#POS"}, [](const BuiltinCall &c) {
        const QString what = c.text(1);
        // A position counted from 1, with 0 when the text is not found (indexOf gives -1) or the
        // searched text is empty; #POSR gives the last occurrence the same way.
        return QString::number(what.isEmpty() ? 0 : c.text(2).indexOf(what) + 1);
    });
    alias({"#POSR"}, [](const BuiltinCall &c) {
        const QString what = c.text(1);
        return QString::number(what.isEmpty() ? 0 : c.text(2).lastIndexOf(what) + 1);
    });
    alias({"#COPY"}, [](const BuiltinCall &c) { return copyText(c.text(1), c.integer(2), c.integer(3)); });
    alias({"#CUT"}, [](const BuiltinCall &c) {
        const QString s = c.text(1);
        const int64_t a = c.integer(2), n = c.integer(3);
        return copyText(s, a + n, s.size() + a - n);
    });
    // One character at a position counted from 1; empty outside the text.
    alias({"#SYM"}, [](const BuiltinCall &c) { return copyText(c.text(1), c.integer(2), 1); });
    alias({"#COPY_L"}, [](const BuiltinCall &c) {
        const QString s = c.text(1), sep = c.text(2);
        const qsizetype p = sep.isEmpty() ? 0 : s.indexOf(sep) + 1;
        return p == 0 ? QString() : s.left(std::max<qsizetype>(0, p - sep.size()));
    });
    alias({"#COPY_R"}, [](const BuiltinCall &c) {
        const QString s = c.text(1), sep = c.text(2);
        const qsizetype p = sep.isEmpty() ? 0 : s.indexOf(sep) + 1;
        return s.mid(p);
    });
    // The word number comes first, the text second and the delimiter characters third; #PARAMEX
    // takes the same order but counts fields.
    alias({"#PARAM"}, [](const BuiltinCall &c) { return nthWord(c.text(2), c.integer(1), c.text(3)); });
    alias({"#PARAMEX"}, [](const BuiltinCall &c) { return nthField(c.text(2), c.integer(1), c.text(3)); });
    alias({"#PARAM_STR"}, [](const BuiltinCall &c) {
        const int64_t n = c.integer(1);
        const QStringList params = c.e.host().commandLineArguments();
        // Indexes the host's command-line arguments from 0; any index outside the list gives
        // empty.
        return n >= 0 && n < params.size() ? params.at(qsizetype(n)) : QString();
    });
    alias({"#FUNC_PARAMS", "#GET_IN_BR"}, [](const BuiltinCall &c) { return GetInBr(c.text(1)); });
    alias({"#NORMALIZE_FUNC"}, [](const BuiltinCall &c) { return normalizeFunc(c.text(1)); });
    alias({"#GET_PARAM"}, [](const BuiltinCall &c) {
        const bool keep = c.count() >= 4 && textToBool(c.text(4));
        // The index is clamped to -1 .. INT32_MAX before the int cast, so a huge or very negative
        // value cannot wrap; the fourth argument is optional and read by textToBool.
        return GetParam(c.text(1), int(std::clamp<int64_t>(c.integer(2), -1, INT32_MAX)), c.character(3), keep);
    });
    alias({"#GET_PARAM_COUNT"}, [](const BuiltinCall &c) {
        return QString::number(GetParamCount(c.text(1), c.character(2)));
    });
    alias({"#BOOL"}, [](const BuiltinCall &c) {
        return EvaluateBoolean(c.text(1)) ? QStringLiteral("True") : QStringLiteral("False");
    });

    // Codecs, on the Windows-1251 bytes.
    alias({"#URL_ENCODE"}, [](const BuiltinCall &c) { return urlEncodeText(c.text(1)); });
    alias({"#URL_DECODE"}, [](const BuiltinCall &c) { return urlDecodeText(c.text(1)); });
    alias({"#BASE64"}, [](const BuiltinCall &c) { return base64EncodeText(c.text(1)); });
    alias({"#DE_BASE64"}, [](const BuiltinCall &c) { return base64DecodeText(c.text(1)); });
    alias({"#CRYPT"}, [](const BuiltinCall &c) { return xorScrambleText(c.text(1), int(c.integer(2) & 0xFF)); });
    alias({"#CODE"}, [](const BuiltinCall &c) {
        return addScrambleText(c.text(1), c.text(2), textToBool(c.text(3)));
    });
    alias({"#PACK_RLE"}, [](const BuiltinCall &c) { return packRleText(c.text(1)); });
    alias({"#UNPACK_RLE"}, [](const BuiltinCall &c) { return unpackRleText(c.text(1)); });
}

void addNumberBuiltins(BuiltinTable &t)
{
    const BuiltinAdder alias{t};
    alias({"#RGB"}, [](const BuiltinCall &c) {
        // Red sits in the low byte, then green, then blue, each cut to 8 bits: #RGB(255, 0, 0) is
        // 255 and #RGB(0, 0, 255) is 16711680.
        return QString::number((c.integer(1) & 0xFF) + (c.integer(2) & 0xFF) * 256 + (c.integer(3) & 0xFF) * 65536);
    });
    alias({"#RANDOM"}, [](const BuiltinCall &c) {
        const int64_t n = c.integer(1);
        // A count of 0 or less gives 0 even with an offset; otherwise the result is 0 .. n - 1
        // plus the optional second argument, so #RANDOM(6, 1) gives 1 to 6.
        if (n <= 0)
            return QStringLiteral("0");
        return QString::number(randomBelow(n) + (c.count() >= 2 ? c.integer(2) : 0));
    });
    alias({"#RND"}, [](const BuiltinCall &c) {
        // One argument gives an integer below it. Two give low .. high - 1, in either order, as
        // number text, and equal bounds give that bound.
        if (c.count() < 2)
            return QString::number(randomBelow(c.integer(1)));
        const int64_t a = c.integer(1), b = c.integer(2);
        const int64_t low = std::min(a, b), high = std::max(a, b);
        return floatResult(double(low + randomBelow(high - low)));
    });
    alias({"#SQRT"}, [](const BuiltinCall &c) {
        const double x = c.number(1);
        if (x < 0)
            throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        return floatResult(std::sqrt(x));
    });
    alias({"#SQR"}, [](const BuiltinCall &c) {
        const double x = c.number(1);
        return floatResult(x * x);
    });
    alias({"#ROUND"}, [](const BuiltinCall &c) {
        const double r = std::nearbyint(c.number(1));   // halves to the even neighbour
        // The negated test also refuses NaN, and values beyond the int64 range raise rather than
        // convert. Worked: 2.5 rounds to 2 and 3.5 to 4.
        if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
            throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        return QString::number(int64_t(r));
    });
    alias({"#POWER"}, [](const BuiltinCall &c) { return floatResult(checkedArithmetic(u'^', c.number(1), c.number(2))); });
    // #SIN and #COS convert the text value with TextToFloat, while #TG and the others use the
    // arithmetic evaluator on the argument.
    alias({"#SIN"}, [](const BuiltinCall &c) { return floatResult(std::sin(TextToFloat(c.text(1)))); });
    alias({"#COS"}, [](const BuiltinCall &c) { return floatResult(std::cos(TextToFloat(c.text(1)))); });
    alias({"#TG"}, [](const BuiltinCall &c) { return floatResult(std::tan(c.number(1))); });
    alias({"#CTG"}, [](const BuiltinCall &c) {
        const double x = c.number(1);
        // Cosine over sine goes through the checked division, so a sine of exactly 0 falls under
        // checkedArithmetic's rules.
        return floatResult(checkedArithmetic(u'/', std::cos(x), std::sin(x)));
    });
    alias({"#LN"}, [](const BuiltinCall &c) { return floatResult(logarithm(c.number(1))); });
    alias({"#LOG"}, [](const BuiltinCall &c) {
        // The base comes first. Both values pass the domain checks, and a base of 1 makes the
        // divisor 0 for checkedArithmetic.
        const double base = c.number(1), x = c.number(2);
        return floatResult(checkedArithmetic(u'/', logarithm(x), logarithm(base)));
    });
    alias({"#LG"}, [](const BuiltinCall &c) { const double x = c.number(1);
        logarithm(x);   // the domain check
        return floatResult(std::log10(x));
    });
    alias({"#MIN"}, [](const BuiltinCall &c) { return floatResult(std::min(c.number(1), c.number(2))); });
    alias({"#MAX"}, [](const BuiltinCall &c) { return floatResult(std::max(c.number(1), c.number(2))); });
    alias({"#SIGN"}, [](const BuiltinCall &c) {
        const double x = c.number(1);
        return floatResult(x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0);
    });
    alias({"#HEX"}, [](const BuiltinCall &c) {
        const int64_t v = c.integer(1);
        // Six digits by default; a negative value gets at least 8 so that its 32-bit form fits:
        // #HEX(-1) is FFFFFFFF and #HEX(255) is 0000FF.
        int64_t digits = c.count() >= 2 ? c.integer(2) : 6;
        if (v < 0)
            digits = std::max<int64_t>(digits, 8);
        return hexText(v, digits);
    });
    alias({"#INT"}, [](const BuiltinCall &c) { return hexToDecimal(c.text(1)); });
}

} // namespace vrl::script
