/*
 * Checks conversion between QString and windows-1251 bytes: one byte per character, round trips,
 * and '?' for characters outside the page.
 */
#include "text/cp1251.h"

#include <gtest/gtest.h>

using namespace vrl;

TEST(Cp1251, CyrillicRoundTrip)
{
    const QString text = QStringLiteral("Привет, Ёжик! №5 — «да»");
    const QByteArray bytes = toCp1251(text);
    // №, the dash and «» are all in the page, so the byte count equals the character count.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(uchar(bytes.at(0)), 0xCF); // П
    EXPECT_EQ(uchar(bytes.at(8)), 0xA8); // Ё
    EXPECT_EQ(fromCp1251(bytes), text);
}

TEST(Cp1251, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 byte values must come back unchanged, so no two bytes decode to the same character.
    EXPECT_EQ(toCp1251(fromCp1251(all)), all);
}

TEST(Cp1251, CharactersOutsideThePage)
{
    EXPECT_TRUE(isCp1251Encodable(QStringLiteral("abc АБВ €")));
    EXPECT_FALSE(isCp1251Encodable(QStringLiteral("日本")));
    EXPECT_EQ(toCp1251(QStringLiteral("a日b")), QByteArray("a?b"));
}
