// vrltool editors: the rules of the property-editor fields from the command line.
#include "text/cp1251.h"

#include "vrltool_fixture.h"

#include <gtest/gtest.h>

TEST(EditorsTool, Rules)
{
    // Each case pairs the arguments after "editors" with the exact standard output. hexcolor
    // accepts "$0000FF" but gives 0 for lowercase "$00ff00" and a bare "$". colortext prints a
    // color's name when it has one and otherwise eight hex digits, so "$80FF" becomes "$000080FF".
    // icon picks an index from the extension, so "MP3" in capitals still counts.
    struct Case { QStringList args; const char *out; } cases[] = {
        {{"hexcolor", "$0000FF"}, "1\n"},
        {{"hexcolor", "$00ff00"}, "0\n"},
        {{"hexcolor", "$"}, "0\n"},
        {{"contrast", "$0000FF"}, "white\n"},
        {{"contrast", "65280"}, "black\n"},
        {{"contrast", "-16777201"}, "black\n"},   // clBtnFace by its absolute value
        {{"colortext", "255"}, "clRed\n"},
        {{"colortext", "$80FF"}, "$000080FF\n"},
        {{"colortext", "-16777201"}, "clBtnFace\n"},
        {{"colortext", "536870911"}, "clNone\n"},
        {{"icon", "song.MP3"}, "Mp3Index\n"},
        {{"icon", "clip.mpg"}, "VideoIndex\n"},
        {{"icon", "photo.jpeg"}, "PicIndex\n"},
        {{"icon", "Folder"}, "DirIndex\n"},
        {{"icon", "data.xyz"}, "EmptyIndex\n"},
    };
    for (const Case &c : cases) {
        const VrltoolResult r = runVrltool(QStringList{"editors"} + c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out.toStdString(), c.out) << c.args.join(' ').toStdString();
    }
}

TEST(EditorsTool, EscapeReadsWindows1251)
{
    // The input mixes a CR LF pair, a lone LF and a lone CR. A pair becomes {#13}{#10}, and each
    // lone LF or CR becomes {#13}.
    const QByteArray input = vrl::toCp1251(QStringLiteral("Привет\r\nмир\nи\rвсё"));
    const VrltoolResult r = runVrltool({"editors", "escape"}, input);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, vrl::toCp1251(QStringLiteral("Привет{#13}{#10}мир{#13}и{#13}всё\n")));
}

TEST(EditorsTool, RefusalsAndUsage)
{
    // A value that cannot be read fails with exit code 1. A wrong argument count, an unknown or
    // missing action is a usage error with exit code 2. Every refusal prints nothing to standard
    // output and something to standard error.
    struct Case { QStringList args; int code; } cases[] = {
        {{"contrast", "red"}, 1},
        {{"colortext", "$XYZ"}, 1},
        {{"colortext"}, 2},
        {{"icon", "a", "b"}, 2},
        {{"escape", "extra"}, 2},
        {{"paint"}, 2},
        {{}, 2},
    };
    for (const Case &c : cases) {
        const VrltoolResult r = runVrltool(QStringList{"editors"} + c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.args.join(' ').toStdString();
    }
}
