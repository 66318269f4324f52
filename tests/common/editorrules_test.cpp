// The rules behind the editor fields: which typed texts a colour field takes, the contrast
// text colour, the one-line form of multi-line texts and the icon kind of a file.
#include "common/editorcolors.h"
#include "common/escapedtext.h"
#include "common/fileicons.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vrl;

TEST(EditorRules, HexColorText)
{
    struct Case { const char *text; bool hex; } cases[] = {
        {"$0000FF", true}, {"$0", true}, {"$FFFFFFFF", true}, {"$ABCDEF12", true},
        {"$", false},            // too short
        {"$123456789", false},   // ten characters
        {"$00ff00", false},      // lower case letters
        {"0000FF", false}, {"$00G0", false}, {" $00", false}, {"$-1", false}, {"clRed", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsHexColorText(QString::fromLatin1(c.text)), c.hex) << c.text;
}

TEST(EditorRules, ContrastFontColor)
{
    struct Case { TColor color; TColor absolute, asIs; } cases[] = {
        {clBlack, clWhite, clWhite},
        {clWhite, clBlack, clBlack},
        {clRed, clWhite, clWhite},       // average 85
        {clLime, clBlack, clBlack},      // green > 184, red and blue < 55
        {0x36B936, clBlack, clBlack},    // green 185, red and blue 54
        {0x37B937, clWhite, clWhite},    // red and blue 55: neither rule
        {0x7F7F7E, clWhite, clWhite},    // (126 + 127 + 127) / 3 = 126 is not above 126
        {0x7F7F7F, clBlack, clBlack},    // average 127
        {clYellow, clBlack, clBlack},    // average 170
        // A system colour: its bytes count as a number, absolute or as it is.
        {clBtnFace, clBlack, clWhite},   // -16777201 -> 0x00FFFFF1 / 0xFF00000F
        {clNone, clBlack, clBlack},
        {std::numeric_limits<TColor>::min(), clWhite, clWhite},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ContrastFontColor(c.color), c.absolute) << c.color;
        EXPECT_EQ(ContrastFontColorAsIs(c.color), c.asIs) << c.color;
    }
}

TEST(EditorRules, FieldTextEscapes)
{
    struct Case { const char *text, *field, *value; } cases[] = {
        // text -> EscapeFieldText -> FieldTextToValue
        {"a\r\nb", "a{#13}{#10}b", "a\r\nb"},
        {"a\nb", "a{#13}b", "a\rb"},
        {"a\rb", "a{#13}b", "a\rb"},
        {"a\r\n\r\nb\n", "a{#13}{#10}{#13}{#10}b{#13}", "a\r\n\r\nb\r"},
        {"\n\r", "{#13}{#13}", "\r\r"},
        {"#13 and {#13", "#13 and {#13", "#13 and {#13"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const QString field = EscapeFieldText(QString::fromLatin1(c.text));
        EXPECT_EQ(field.toStdString(), c.field);
        EXPECT_EQ(FieldTextToValue(field).toStdString(), c.value) << c.field;
    }
    // A "{#10}" typed on its own is a line feed, never left in the value.
    EXPECT_EQ(FieldTextToValue("a{#10}b{#13}{#10}"), "a\nb\r\n");
    EXPECT_EQ(UnescapeFieldText("a{#13}b{#10}c{#13}{#10}d", "|", "~"), "a|b~c\r\nd");
}

TEST(EditorRules, IconIndexForFile)
{
    struct Case { const char *name; FileIcon icon; } cases[] = {
        // One name for every group, then every name a later group takes over.
        {"a.jpeg", FileIcon::Pic}, {"a.PCX", FileIcon::Pic}, {"a.tif", FileIcon::Pic},
        {"a.tiff", FileIcon::Pic}, {"a.dib", FileIcon::Pic},
        {"a.zip", FileIcon::Zip}, {"a.7z", FileIcon::Zip}, {"a.iso", FileIcon::Zip},
        {"a.txt", FileIcon::Text}, {"a.c", FileIcon::Text}, {"a.php", FileIcon::Text},
        {"a.wav", FileIcon::Sound}, {"a.flv", FileIcon::Sound}, {"a.midi", FileIcon::Sound},
        {"a.exe", FileIcon::App}, {"a.msi", FileIcon::App},
        {"a.gif", FileIcon::Gif}, {"a.bmp", FileIcon::Bmp}, {"a.jpg", FileIcon::Jpg},
        {"a.png", FileIcon::Png},
        {"a.ico", FileIcon::Ico}, {"a.icn", FileIcon::Ico}, {"a.cur", FileIcon::Ico},
        {"a.wmf", FileIcon::Wmf}, {"a.emf", FileIcon::Wmf},
        {"a.mpg", FileIcon::Video}, {"a.mpeg", FileIcon::Video}, {"a.avi", FileIcon::Video},
        {"a.wmv", FileIcon::Video}, {"a.fvl", FileIcon::Video}, {"a.mp4", FileIcon::Video},
        {"song.MP3", FileIcon::Mp3}, {"a.wma", FileIcon::Mp3}, {"a.ogg", FileIcon::Mp3},
        {"a.mp2", FileIcon::Mp3}, {"clip.mp1", FileIcon::Mp3},
        // Entries are whole words: "C" is no part of "DOC"; "GZ" is not "GZIP".
        {"a.doc", FileIcon::Text}, {"a.gz", FileIcon::Empty}, {"a.flac", FileIcon::Empty},
        // The extension is the part after the last dot of the name.
        {"archive.tar.gz", FileIcon::Empty}, {"my.pics/readme", FileIcon::Dir},
        {"Folder", FileIcon::Dir}, {"name.", FileIcon::Dir}, {"", FileIcon::Dir},
        {"sub\\pic.Png", FileIcon::Png},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileIconName(FileIconForName(QString::fromLatin1(c.name))), FileIconName(c.icon)) << c.name;
    EXPECT_EQ(FileIconName(FileIcon::Mp3), "Mp3Index");
    EXPECT_EQ(FileIconName(FileIcon::Empty), "EmptyIndex");
}
