/*
 * Checks the case functions against fixed Latin and Cyrillic literals. These cover full upper and
 * lower mapping, an upper case that touches ASCII only, case-blind equality, ordering, search,
 * prefix test and hash. Each test passes literals straight to the functions, and no state is
 * shared between tests.
 */
#include "text/casefold.h"

#include <gtest/gtest.h>

using namespace vrl;

TEST(CaseFold, UpperAndLowerOfTheCodePage)
{
    struct Case {
        const char16_t *lower;
        const char16_t *upper;
    } cases[] = {
        {u"abcxyz", u"ABCXYZ"},
        {u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {u"ђѓєѕіїјљњћќўџґ", u"ЂЃЄЅІЇЈЉЊЋЌЎЏҐ"},
        {u"1-2_ #µ", u"1-2_ #µ"},
    };
    // Each pair is checked both ways, so a letter that maps up but not back fails. The last row of
    // digits, punctuation and µ must come through unchanged.
    for (const Case &c : cases) {
        const QString lower = QString::fromUtf16(c.lower);
        const QString upper = QString::fromUtf16(c.upper);
        EXPECT_EQ(upperCase(lower), upper);
        EXPECT_EQ(lowerCase(upper), lower);
    }
}

TEST(CaseFold, AsciiOnlyUpperLeavesCyrillic)
{
    EXPECT_EQ(upperCaseAscii(QStringLiteral("abc где")), QStringLiteral("ABC где"));
}

TEST(CaseFold, ComparisonAndSearch)
{
    EXPECT_TRUE(sameText(QStringLiteral("Ёлка"), QStringLiteral("ёЛКА")));
    // Ё and Е are different letters here; only case is ignored.
    EXPECT_FALSE(sameText(QStringLiteral("Ёлка"), QStringLiteral("Елка")));
    EXPECT_EQ(compareText(QStringLiteral("abc"), QStringLiteral("ABD")) < 0, true);
    EXPECT_EQ(compareText(QStringLiteral("b"), QStringLiteral("A")) > 0, true);
    // Ordering ignores case, so "ab" equals "AB", while a shorter text that is a prefix of a
    // longer one sorts first.
    EXPECT_EQ(compareText(QStringLiteral("ab"), QStringLiteral("AB")), 0);
    EXPECT_LT(compareText(QStringLiteral("ab"), QStringLiteral("ABC")), 0);
    // The needle comes first: "мир" starts at index 8, after the seven characters of "Привет," and
    // a space.
    EXPECT_EQ(indexOfText(QStringLiteral("МИР"), QStringLiteral("Привет, мир")), 8);
    EXPECT_EQ(indexOfText(QStringLiteral("x"), QStringLiteral("abc")), -1);
    EXPECT_TRUE(startsWithText(QStringLiteral("Section"), QStringLiteral("SEC")));
    EXPECT_EQ(hashText(QStringLiteral("Ключ")), hashText(QStringLiteral("КЛЮЧ")));
}
