// Character-set numbers and the code pages their texts are read in.
#include "text/charsets.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace vrl;

// The table's rows pair a character-set number with the code page codePageOfCharSet must name.
// Numbers 204 and 1 share windows-1251.
TEST(CharSets, TextsDecodeInTheirCodePage)
{
    struct Case {
        int charSet;
        const char *codePage;
        QString text;
    };
    const Case cases[] = {
        {204, "windows-1251", QStringLiteral("Ёлка и ёж")},
        {1, "windows-1251", QStringLiteral("Привет")},
        {0, "windows-1252", QStringLiteral("Fermé à clé")},
        {161, "windows-1253", QStringLiteral("Καλημέρα")},
        {238, "windows-1250", QStringLiteral("Zażółć")},
        {162, "windows-1254", QStringLiteral("Şişli")},
        {128, "windows-31j", QStringLiteral("日本語")},
        {255, "IBM866", QStringLiteral("Досовский")},
    };
    // Each text is encoded in its expected page with QStringEncoder, so decodeCharSetText must
    // return the original text. The number after << names the failing set in the message.
    for (const Case &c : cases) {
        EXPECT_EQ(codePageOfCharSet(c.charSet), QLatin1String(c.codePage)) << c.charSet;
        QStringEncoder encoder(c.codePage);
        EXPECT_EQ(decodeCharSetText(encoder.encode(c.text), c.charSet), c.text) << c.charSet;
    }
}

// Numbers outside the table fall back to windows-1251, including negative ones and 999. A correct
// decode of Cyrillic bytes shows this.
TEST(CharSets, UnknownSetsReadAsWindows1251)
{
    const QByteArray cyrillic = QStringEncoder("windows-1251").encode(QStringLiteral("Текст"));
    for (int charSet : {2, 3, 130, 999, -1})
        EXPECT_EQ(decodeCharSetText(cyrillic, charSet), QStringLiteral("Текст")) << charSet;
}
