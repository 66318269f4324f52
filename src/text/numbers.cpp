/*
 * Converts between texts and numbers by the rules the header describes. Both integer widths share
 * one template parser that builds the magnitude unsigned and applies the sign last, and each width
 * has a throwing, a defaulting and an optional form. Integer texts are written backwards into a
 * stack buffer, and those of 0 to 1023 are built once and shared. floatToStr sends whole numbers
 * straight to integer text and otherwise reshapes a 15-significant-digit scientific print.
 * tryStrToFloat tries an exact short-decimal path first, then checks the grammar by hand before
 * std::from_chars.
 */
#include "text/numbers.h"

#include "text/exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace vrl {
namespace {

// T is the signed result and U the unsigned type of the same width; the magnitude stays in U so
// the negative minimum fits. Only leading spaces are skipped: a trailing space fails as a
// non-digit, and a sign must come before the "$".
template <typename T, typename U>
std::optional<T> parseInteger(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text.at(i) == u'$') {
        hex = true;
        ++i;
    }
    // Empty or blank text, or a sign or "$" with nothing after it, has no digits.
    if (i >= n)
        return std::nullopt;
    U value = 0;
    constexpr int bits = sizeof(U) * 8;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        if (hex) {
            // A set top nibble means the next shift would drop bits: "$FFFFFFFF" fits 32 bits,
            // "$1FFFFFFFF" does not, while leading zeros cost nothing.
            if (value >> (bits - 4))
                return std::nullopt;
            value = (value << 4) | U(digit);
        } else {
            // The ceiling is T's maximum, one more for a negative, and the test is value * 10 +
            // digit > limit rearranged so it cannot wrap. For 32 bits, "-2147483648" ends with
            // 214748364 against (2147483648 - 8) / 10 = 214748364 and passes, while "2147483648"
            // meets 214748363 and fails.
            const U limit = U(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
            if (value > (limit - U(digit)) / 10)
                return std::nullopt;
            value = value * 10 + U(digit);
        }
    }
    // Hexadecimal text wraps into the signed range as the class library does.
    const T result = T(value);
    // Negating in U keeps the minimum whole: "-2147483648" gives INT32_MIN, and "-$10" gives -16.
    return negative ? T(U(0) - U(result)) : result;
}

} // namespace

std::optional<int32_t> tryStrToInt(const QString &text)
{
    return parseInteger<int32_t, uint32_t>(text);
}

int32_t strToInt(const QString &text)
{
    if (auto v = tryStrToInt(text))
        return *v;
    throw EConvertError(invalidIntegerMessage(text));
}

int32_t strToIntDef(const QString &text, int32_t def)
{
    return tryStrToInt(text).value_or(def);
}

std::optional<int64_t> tryStrToInt64(const QString &text)
{
    return parseInteger<int64_t, uint64_t>(text);
}

int64_t strToInt64(const QString &text)
{
    if (auto v = tryStrToInt64(text))
        return *v;
    throw EConvertError(invalidIntegerMessage(text));
}

int64_t strToInt64Def(const QString &text, int64_t def)
{
    return tryStrToInt64(text).value_or(def);
}

namespace {

// The texts of the numbers scripts count with most (indexes, flags, small counters), made
// once: handing out a shared text costs no allocation.
constexpr int kSmallNumbers = 1024;

QString formatInteger(int64_t value);

// A function-local static, so C++ builds it once on first use even across threads; callers index
// it only below kSmallNumbers.
const QString *smallNumberTexts()
{
    static const std::vector<QString> texts = [] {
        std::vector<QString> t;
        t.reserve(kSmallNumbers);
        for (int i = 0; i < kSmallNumbers; ++i)
            t.push_back(formatInteger(i));
        return t;
    }();
    return texts.data();
}

// The digits of a whole number, written backwards from `end`; gives where they start.
char16_t *writeInteger(int64_t value, char16_t *end)
{
    // Negating in unsigned arithmetic gives 2^63 for the int64 minimum, whose magnitude no int64
    // holds; the do-while below still writes "0" for zero.
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    char16_t *p = end;
    do {
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--p = u'-';
    return p;
}

QString formatInteger(int64_t value)
{
    // The longest text, the int64 minimum, takes 19 digits and a sign, so 24 leaves room.
    char16_t digits[24];
    char16_t *end = digits + std::size(digits);
    const char16_t *p = writeInteger(value, end);
    return QString(reinterpret_cast<const QChar *>(p), end - p);
}

} // namespace

QString integerText(int64_t value)
{
    if (value >= 0 && value < kSmallNumbers)
        return smallNumberTexts()[value];
    return formatInteger(value);
}

void setIntegerText(QString &text, int64_t value)
{
    if (value >= 0 && value < kSmallNumbers) {
        text = smallNumberTexts()[value];
        return;
    }
    char16_t digits[24];
    char16_t *end = digits + std::size(digits);
    const char16_t *p = writeInteger(value, end);
    const qsizetype n = end - p;
    // Writing a shared buffer would change every copy, and a short one cannot hold the digits, so
    // either case takes a new string. Otherwise resize stays within capacity, and a counter going
    // from 1024 to 1025 rewrites the same buffer.
    if (!text.isDetached() || text.capacity() < n) {
        text = QString(reinterpret_cast<const QChar *>(p), n);
        return;
    }
    text.resize(n);
    std::copy(p, const_cast<const char16_t *>(end), reinterpret_cast<char16_t *>(text.data()));
}

std::optional<double> plainInteger(const QString &text)
{
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = n > 0 && p[0] == u'-';
    if (n > 0 && (p[0] == u'-' || p[0] == u'+'))
        ++i;
    // Up to 15 digits stays below 10^15 and so under 2^53, where every integer is exact as a
    // double; a lone sign, empty text, blanks or any non-digit give nothing.
    if (i == n || n - i > 15)
        return std::nullopt;
    int64_t v = 0;
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -double(v) : double(v);
}

// NaN fails the equality and infinities fail the bound, so both reach their own checks below; zero
// is left to its literal.
QString floatToStr(double value)
{
    // Whole numbers of up to 15 digits are their own decimal digits: no formatting needed.
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && value != 0)
        return integerText(static_cast<int64_t>(value));
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    char buf[64];
    // %.14e rounds to 15 significant digits, so a carry shows in the exponent: 9.999999999999999
    // prints as 1.00000000000000e+01.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    // buf: d.dddddddddddddde[+-]XX
    std::string digits;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    const int pointPos = exponent + 1; // digits before the decimal point
    // Traces: 0.1 gives digits "1", exponent -1, point position 0 and "0.1"; 1E-5 has point
    // position -4 and 1.5E20 has 21, so both go scientific; 12.5 gives "125" with 2 before the
    // point, "12.5".
    if (pointPos > 15 || pointPos < -3) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    } else if (pointPos <= 0) {
        out += "0.";
        out.append(size_t(-pointPos), '0');
        out += digits;
    } else {
        // This branch covers values whose fraction rounding dropped: 123456789012345.6 becomes
        // "123456789012346", and 100000000000000.1 trims to "1" and is padded back with 14 zeros.
        if (int(digits.size()) <= pointPos) {
            out += digits;
            out.append(size_t(pointPos - int(digits.size())), '0');
        } else {
            out += digits.substr(0, size_t(pointPos));
            out += '.';
            out += digits.substr(size_t(pointPos));
        }
    }
    return QString::fromLatin1(out.c_str());
}

namespace {

// Plain decimals of up to 15 digits ("-12", "0.25", ".5"): the digits make an exact integer
// and one division by an exact power of ten rounds correctly, as the full conversion does.
std::optional<double> shortDecimal(const QString &text)
{
    // Every power here is an exact double, and fraction never exceeds digits, so the index stays
    // in range. Any blank, exponent or second point sends the text to the full path.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (p[i] == u'-' || p[i] == u'+')) {
        negative = p[i] == u'-';
        ++i;
    }
    int64_t mantissa = 0;
    int digits = 0, fraction = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= '0' && c <= '9') {
            // Leading zeros count too, so "0000000000000001" also takes the full path.
            if (++digits > 15)
                return std::nullopt;
            mantissa = mantissa * 10 + (c - '0');
            fraction += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // "0.25" is 25 / 100 and ".5" is 5 / 10; "5." has no fractional digit and stays 5.
    const double v = fraction == 0 ? double(mantissa) : double(mantissa) / kPowers[fraction];
    return negative ? -v : v;
}

} // namespace

// Only spaces are trimmed from the ends, and any non-ASCII character means no number. The
// hand-checked grammar refuses "inf", "nan", "1e" and "1e+" before from_chars sees them.
std::optional<double> tryStrToFloat(const QString &text)
{
    if (const auto quick = shortDecimal(text))
        return quick;
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    std::string s;
    s.reserve(size_t(e - b));
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c > 127)
            return std::nullopt;
        s += char(c);
    }
    // sign? digits* ['.' digits*] [(e|E) sign? digits+], at least one mantissa digit
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const size_t mantissaStart = i;
    int mantissaDigits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const size_t expDigitsStart = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j;
        if (j == expDigitsStart)
            return std::nullopt;
        i = j;
    }
    if (i != s.size())
        return std::nullopt;

    // The sign stays out of body and is applied at the end, since from_chars takes no leading "+".
    std::string body = s.substr(mantissaStart);
    if (body.front() == '.')
        body.insert(body.begin(), '0');
    double v = 0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the double range the text is no number; below it, the value is 0.
        const size_t ePos = body.find_first_of("eE");
        const long exp10 = ePos == std::string::npos ? 0 : std::strtol(body.c_str() + ePos + 1, nullptr, 10);
        // "1e400" is refused, while "1e-400" reads as 0.
        if (exp10 > 0)
            return std::nullopt;
        v = 0;
    } else if (res.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

double strToFloat(const QString &text)
{
    if (auto v = tryStrToFloat(text))
        return *v;
    throw EConvertError(invalidFloatMessage(text));
}

double strToFloatDef(const QString &text, double def)
{
    return tryStrToFloat(text).value_or(def);
}

// Numbers go through tryStrToFloat, so " 2 " is true and "0.0" false; "NAN" is neither word nor
// number and throws.
bool strToBool(const QString &text)
{
    if (text.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto number = tryStrToFloat(text))
        return *number != 0;
    throw EConvertError(u'\'' + text + QStringLiteral("' is not a valid boolean value"));
}

} // namespace vrl
