/*
 * Checks conversions between text and numbers. It covers integer parsing in decimal and $-hex, the
 * EConvertError messages of failed conversions, a general float-to-text format and dot-only float
 * parsing. It also covers integer text, plain integers, rewriting integer text in place, and a
 * seeded random comparison with the C library. Most tests loop over a table of cases and add the
 * input to any failure message.
 */
#include "text/exceptions.h"
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace vrl;

// Hex text wraps into 32 bits: $FFFFFFFF reads as -1 and $100000000 fails, while decimal
// 2147483648 fails. Leading spaces and signs are accepted, but trailing spaces, "0x" and a bare
// "$" or "-" are not.
TEST(Numbers, StrToIntAcceptsDecimalAndDollarHex)
{
    struct Case {
        const char *text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0}, {"42", 42}, {"-42", -42}, {"+7", 7}, {"  12", 12},
        {"$FF", 255}, {"$ff", 255}, {"-$10", -16}, {"$FFFFFFFF", -1}, {"$7FFFFFFF", 2147483647},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt}, {"$100000000", std::nullopt},
        {"", std::nullopt}, {" ", std::nullopt}, {"12 ", std::nullopt}, {"1.5", std::nullopt},
        {"0x10", std::nullopt}, {"$", std::nullopt}, {"-", std::nullopt}, {"abc", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tryStrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(strToIntDef(QStringLiteral("x"), 5), 5);
    EXPECT_EQ(tryStrToInt64(QStringLiteral("9223372036854775807")), INT64_MAX);
    EXPECT_EQ(tryStrToInt64(QStringLiteral("$FFFFFFFFFFFFFFFF")), -1);
}

TEST(Numbers, StrToIntRaisesTheConversionError)
{
    try {
        strToInt(QStringLiteral("12a"));
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' is not a valid integer value"));
    }
}

// Up to 15 significant digits, rounded: 1/3 gives fifteen 3s, 2/3 ends in 7, and 0.1+0.2 shows as
// 0.3. Exponent form, with no plus sign or padding, appears below 1e-4 and once the integer part
// needs more than 15 digits. Thus 123456789012345 stays plain but 1e15 is 1E15.
TEST(Numbers, FloatToStrGeneralFormat)
{
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {0, "0"}, {1, "1"}, {-1, "-1"}, {0.1, "0.1"}, {1.5, "1.5"}, {-2.25, "-2.25"},
        {100, "100"}, {1e-4, "0.0001"}, {1e-5, "1E-5"}, {1.5e20, "1.5E20"}, {1e15, "1E15"},
        {123456789012345.0, "123456789012345"}, {123456789012345678.0, "1.23456789012346E17"},
        {1.0 / 3.0, "0.333333333333333"}, {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"}, {-3.5e-7, "-3.5E-7"}, {12.5e-3, "0.0125"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(floatToStr(c.value), QString::fromLatin1(c.text)) << c.text;
}

// Only a dot marks decimals, so "1,5" fails. Spaces around the number pass here, unlike integer
// parsing. 1E400 overflows to no value, while 1e-400 underflows to 0.
TEST(Numbers, StrToFloatWithDotOnly)
{
    struct Case {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"1", 1}, {"-1.5", -1.5}, {" 2.5 ", 2.5}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000},
        {"1.5E+2", 150}, {"-2e-2", -0.02}, {"1E400", std::nullopt}, {"1e-400", 0},
        {"1,5", std::nullopt}, {"", std::nullopt}, {"e5", std::nullopt}, {"1e", std::nullopt},
        {"abc", std::nullopt}, {".", std::nullopt}, {"1.2.3", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tryStrToFloat(QString::fromLatin1(c.text)), c.value) << c.text;
    try {
        strToFloat(QStringLiteral("x1"));
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'x1' is not a valid floating point value"));
    }
}

TEST(Numbers, IntegerTextAndPlainIntegers)
{
    // integerText must match QString::number, down to both int64 extremes.
    for (const int64_t v : {int64_t(0), int64_t(7), int64_t(-7), int64_t(1234567890123), INT64_MAX, INT64_MIN})
        EXPECT_EQ(integerText(v), QString::number(v)) << v;
    struct Case {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"0", 0}, {"42", 42}, {"-42", -42}, {"+7", 7}, {"999999999999999", 999999999999999.0},
        {"1000000000000000", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {" 1", std::nullopt},
        {"1.5", std::nullopt}, {"1e3", std::nullopt}, {"1,5", std::nullopt}, {"٣", std::nullopt},
    };
    // plainInteger takes an optional sign and at most 15 ASCII digits with nothing else. 16 digits
    // fail, as do spaces, decimals, exponents and the Arabic-Indic digit three.
    for (const Case &c : cases)
        EXPECT_EQ(plainInteger(QString::fromUtf8(c.text)), c.value) << c.text;
}

// A counter's text is rewritten in its own buffer only when no other text shares it.
TEST(Numbers, SetIntegerTextLeavesSharedTextsAlone)
{
    QString text = integerText(123456);
    const QChar *buffer = text.constData();
    setIntegerText(text, 123457);
    EXPECT_EQ(text, "123457");
    EXPECT_EQ(text.constData(), buffer);   // written in place
    // The copy shares the buffer, so the next write must leave it alone, and copy keeps 123457.
    const QString copy = text;
    setIntegerText(text, -98765);
    EXPECT_EQ(text, "-98765");
    EXPECT_EQ(copy, "123457");
    setIntegerText(text, 1234567);   // longer than the room it had
    EXPECT_EQ(text, "1234567");
    // Values of every length and sign must come out as QString::number writes them, whatever
    // buffer the text holds from before.
    for (const int64_t v : {int64_t(0), int64_t(1023), int64_t(1024), int64_t(-1), INT64_MAX, INT64_MIN}) {
        setIntegerText(text, v);
        EXPECT_EQ(text, QString::number(v)) << v;
    }
    // A text with no buffer yet still gets the digits.
    QString empty;
    setIntegerText(empty, 5000);
    EXPECT_EQ(empty, "5000");
}

// Whole numbers and short decimals take a quicker road through both conversions; seeded
// random texts and values must come out exactly as the C library converts them.
TEST(Numbers, QuickConversionsAgreeWithTheCLibrary)
{
    // The fixed seed draws the same cases on every run, so a failure repeats.
    std::mt19937_64 random(20240521);
    for (int n = 0; n < 20000; ++n) {
        const int digits = 1 + int(random() % 15);
        std::string text = random() % 3 == 0 ? "-" : "";
        // point ranges from -1 to digits, and only 0..digits-1 meet d. For example, digits 3 and
        // point 1 give a text like "4.27", point 0 gives ".427", and -1 or 3 give no dot.
        const int point = int(random() % size_t(digits + 2)) - 1;   // -1: no point
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += char('0' + random() % 10);
        }
        SCOPED_TRACE(text);
        const auto parsed = tryStrToFloat(QString::fromStdString(text));
        ASSERT_TRUE(parsed.has_value());
        // Exact equality: the quicker path must round to the same double as strtod.
        EXPECT_EQ(*parsed, std::strtod(text.c_str(), nullptr));

        // The value is a whole number under about 1e15 in magnitude, so it needs no more than 15
        // digits.
        const double whole = std::trunc(double(int64_t(random() % 2000000000000000ULL) - 1000000000000000LL));
        char expected[64];
        // %.0f writes all digits without an exponent, the form floatToStr must give for these
        // values.
        std::snprintf(expected, sizeof expected, "%.0f", whole);
        EXPECT_EQ(floatToStr(whole), whole == 0 ? QStringLiteral("0") : QString::fromLatin1(expected));
    }
}
