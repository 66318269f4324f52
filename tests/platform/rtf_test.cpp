// The rich-text reader and writer: round trips of every supported attribute, documents from
// other writers, and broken input refused without a crash.
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

#include "platform/rtf.h"
#include "text/exceptions.h"

using namespace vrl;
using namespace vrl::rtf;

namespace {

// Sets every field of a CharFormat by position: font, size in points, colour, then bold, italic,
// underline and strike-out.
CharFormat fmt(const QString &font, double size, QColor color, bool b, bool i, bool u, bool s)
{
    CharFormat f;
    f.fontName = font;
    f.pointSize = size;
    f.color = color;
    f.bold = b;
    f.italic = i;
    f.underline = u;
    f.strikeOut = s;
    return f;
}

// One document that covers each attribute the writer supports: one run per character attribute,
// each alignment, bullets and an empty paragraph.
Document sampleDocument()
{
    Document d;
    Paragraph p1;
    p1.runs = {Run{"Plain ", CharFormat{}},
               Run{"bold", fmt("Verdana", 10, QColor(), true, false, false, false)},
               Run{" italic", fmt("Arial", 12.5, QColor(255, 0, 0), false, true, false, false)},
               Run{" under", fmt("Times New Roman", 14, QColor(0, 128, 0), false, false, true, false)},
               Run{" struck", fmt("Arial", 8, QColor(0, 0, 255), true, true, true, true)}};
    Paragraph p2;
    p2.alignment = Alignment::Center;
    // The backslash, braces and tab are RTF syntax, so the writer must escape them for the text to
    // read back unchanged.
    p2.runs = {Run{QString::fromUtf8("Привет, Ёжик \\ {скобки} \tтаб"), fmt("Verdana", 10, QColor(), false, false, false, false)}};
    Paragraph p3;
    p3.alignment = Alignment::Right;
    // A line separator inside a run is a break within the paragraph, not a new paragraph.
    p3.runs = {Run{QString::fromUtf8("日本 € “quotes” line") + QChar(QChar::LineSeparator) + "break",
                   fmt("Arial", 9, QColor(10, 20, 30), false, false, false, false)}};
    Paragraph empty;
    Paragraph p4;
    p4.alignment = Alignment::Justify;
    p4.bullet = true;
    p4.runs = {Run{"item", CharFormat{}}};
    Paragraph p5;
    p5.bullet = true;
    p5.runs = {Run{"last item", fmt("Arial", 9, QColor(), false, false, false, false)}};
    // The two bulleted paragraphs come last and next to each other, and the text document test
    // relies on this to find one list of two.
    d.paragraphs = {p1, p2, p3, empty, p4, p5};
    return d;
}

void ensureGuiApplication()
{
    if (!QGuiApplication::instance()) {
        // Offscreen lets the test run without a display, unless the caller has already chosen a
        // platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static, because QGuiApplication keeps using argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "platform_tests";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);   // lives until the test program ends
    }
}

} // namespace

TEST(Rtf, WriteThenReadGivesTheSameDocument)
{
    const Document d = sampleDocument();
    const QByteArray data = write(d);
    EXPECT_TRUE(isRtf(data));
    EXPECT_TRUE(data.contains("\\'cf"));     // П as a Windows-1251 byte
    EXPECT_TRUE(data.contains("\\u26085?")); // 日 as a Unicode character
    EXPECT_EQ(read(data), d);
}

TEST(Rtf, RoundTripThroughATextDocument)
{
    ensureGuiApplication();
    const Document d = sampleDocument();
    QTextDocument doc;
    toTextDocument(d, doc);
    // One block per paragraph, the empty one included.
    EXPECT_EQ(doc.blockCount(), 6);
    // The two bulleted paragraphs make one list.
    ASSERT_NE(doc.lastBlock().textList(), nullptr);
    EXPECT_EQ(doc.lastBlock().textList()->count(), 2);
    EXPECT_EQ(fromTextDocument(doc), d);
    QTextDocument again;
    // A second trip through the RTF text, compared only as plain text.
    toTextDocument(read(write(fromTextDocument(doc))), again);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
}

TEST(Rtf, ReadsWhatOtherWritersProduce)
{
    // Shaped like another writer's output: a font table with extra groups, a generator, an info
    // group whose title must not reach the text, and old-style bullet markup with \pntext.
    const QByteArray data =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset204{\\*\\panose 0}Arial;}"
        "{\\f1\\fnil Courier New;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "{\\*\\generator Msftedit 5.41;}{\\info{\\title secret}}\\viewkind4\\uc1\\pard\\qc\\f0\\fs20 "
        "\\'cf\\'f0\\'e8\\b\\'e2\\b0\\'e5\\'f2\\par\r\n"
        "\\pard\\cf1\\f1\\fs24\\ul red\\ulnone  \\u8364\\'80 x{\\i y}z\\line w\\par\r\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-200\\li200 dot\\par\r\n}";
    const Document d = read(data);
    ASSERT_EQ(d.paragraphs.size(), 3);
    EXPECT_TRUE(d.paragraphs[2].bullet);
    EXPECT_FALSE(d.paragraphs[1].bullet);
    EXPECT_EQ(d.paragraphs[2].runs.value(0).text, "dot");
    EXPECT_EQ(d.paragraphs[0].alignment, Alignment::Center);
    EXPECT_EQ(d.plainText(), QString::fromUtf8("Привет\nred € xyz") + QChar(QChar::LineSeparator) + "w\ndot");
    // \b and \b0 around one character split the first paragraph into three runs, and the bold run
    // is the middle one.
    const rtf::Run &bold = d.paragraphs[0].runs[1];
    EXPECT_EQ(bold.text, QString::fromUtf8("в"));
    EXPECT_TRUE(bold.format.bold);
    EXPECT_EQ(bold.format.fontName, "Arial");
    // \fs counts half-points, so \fs20 gives 10.
    EXPECT_EQ(bold.format.pointSize, 10);
    const rtf::Run &red = d.paragraphs[1].runs[0];
    EXPECT_EQ(red.format.color, QColor(255, 0, 0));
    EXPECT_TRUE(red.format.underline);
    EXPECT_EQ(red.format.fontName, "Courier New");
    // \pard drops the centring that \qc set in the first paragraph.
    EXPECT_EQ(d.paragraphs[1].alignment, Alignment::Left);
    EXPECT_TRUE(d.paragraphs[1].runs[2].format.italic);   // the group's italic y
    EXPECT_FALSE(d.paragraphs[1].runs[3].format.italic);  // ends with its group
}

TEST(Rtf, RefusesBrokenInputWithoutCrashing)
{
    const QByteArray good = write(sampleDocument());
    // Empty or non-RTF input, unclosed groups, escapes cut short or with non-hex digits, truncated
    // copies of a good document, nesting past MaxNesting, and a million unmatched braces.
    const QList<QByteArray> broken = {
        "",
        "plain text",
        "{\\rtf1 unfinished",
        "{\\rtf1 {\\b inner} no close",
        "{\\rtf1 \\'4",
        "{\\rtf1 \\",
        "{\\rtf1 \\'zz}",
        good.left(good.size() / 2),
        good.left(good.size() - 3),
        QByteArray("{\\rtf1 ") + QByteArray(MaxNesting + 5, '{') + "x" + QByteArray(MaxNesting + 5, '}') + "}",
        QByteArray("{\\rtf1 ") + QByteArray(1000000, '{'),
    };
    for (const QByteArray &data : broken)
        EXPECT_THROW(read(data), EReadError) << data.left(40).toStdString();
    // Nesting just below the bound is fine.
    const QByteArray deep = "{\\rtf1 " + QByteArray(MaxNesting - 2, '{') + "x" + QByteArray(MaxNesting - 2, '}') + "}";
    // The outer group plus MaxNesting - 2 inner groups makes MaxNesting - 1 levels.
    EXPECT_EQ(read(deep).plainText(), "x");
}

TEST(Rtf, RandomMutationsNeverCrash)
{
    const QByteArray good = write(sampleDocument());
    // A fixed seed makes any failing input come back on every run.
    QRandomGenerator rng(1234);
    for (int round = 0; round < 3000; ++round) {
        QByteArray data = good;
        const int edits = 1 + rng.bounded(8);
        for (int e = 0; e < edits; ++e) {
            const int pos = rng.bounded(int(data.size()));
            switch (rng.bounded(3)) {
            case 0: data[pos] = char(rng.bounded(256)); break;
            case 1: data.remove(pos, 1 + rng.bounded(10)); break;
            // Inserts one of the seven characters of the literal, each a piece of RTF syntax;
            // bounded(7) never reaches the literal's closing zero.
            default: data.insert(pos, "{\\u-5\\'"[rng.bounded(7)]); break;
            }
        }
        // A refusal is fine, and anything that reads must also write back; any other exception or
        // a crash fails the test.
        try {
            const Document d = read(data);
            (void)write(d);
        } catch (const EReadError &) {
        }
    }
}
