/*
 * Checks the string helpers. Trimming treats every code up to 32 as a blank, splitting breaks
 * lines on CRLF, LF or CR, and joining ends each line with CRLF.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

using namespace vrl;

TEST(Strings, TrimRemovesCodesUpTo32)
{
    // Codes 1 and 31 are trimmed like tab, CR, LF and space, and a text of blanks only trims to
    // empty.
    const QString text = QString::fromUtf16(u"\t\r\n \x01" u"a b\x1F ");
    EXPECT_EQ(trim(text), QStringLiteral("a b"));
    EXPECT_EQ(trimLeft(text), QString::fromUtf16(u"a b\x1F "));
    EXPECT_EQ(trimRight(text), QString::fromUtf16(u"\t\r\n \x01" u"a b"));
    EXPECT_EQ(trim(QStringLiteral("   ")), QString());
}

// A closing line break adds no empty line, so "a\r\n" is one line and "\n" one empty line. CRLF is
// a single break, but "\n\n" leaves an empty line between.
TEST(Strings, SplitLinesOnEveryLineBreak)
{
    struct Case {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(Strings, JoinLinesEndsEveryLine)
{
    EXPECT_EQ(joinLines({}), QString());
    EXPECT_EQ(joinLines({"a", "", "b"}), QStringLiteral("a\r\n\r\nb\r\n"));
    // Because every line ends in CRLF, splitting the joined text gives back the original list.
    EXPECT_EQ(splitLines(joinLines({"x", "y"})), QStringList({"x", "y"}));
}
