// What the completion pop-up offers: the word it opens on, when it is cancelled, published
// properties with their kind names, CompList.lst and the display markup.
#include "scripteditors/completionlist.h"
#include "scripteditors/scripthighlighter.h"

#include "editors_fixture.h"
#include "objects/vlnbutton.h"

#include <QFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

// completionContextAt looks only at the text before the cursor. The word is the last segment
// before a dot, or the typed text itself when there is no dot. filterStart is where the typed
// filter begins. In "  Button_1.Ca" (13 characters) the dot is at index 10, so filtering starts at
// 11 and the leading spaces are not part of the word. In "a,Butt" the comma ends the previous
// token, so the word starts at 2.
TEST(CompletionWord, IsTheWordBeforeTheDotOrTheTypedText)
{
    struct Case {
        const char *line;
        int cursor;   // -1: the end of the line
        const char *word;
        int filterStart;
    };
    const Case cases[] = {
        {"Button_1.", -1, "Button_1", 9},
        {"  Button_1.Ca", -1, "Button_1", 11},
        {"Form1.Button_1.Font.", -1, "Font", 20},
        {"x=Label_1.", -1, "Label_1", 10},
        {"Message(Edit_1.", -1, "Edit_1", 15},
        {"Butt", -1, "Butt", 0},
        {"a,Butt", -1, "Butt", 2},
        {"12.", -1, "12", 3},
        {"'abc.", -1, "'abc", 5},
        {"//Button_1.", -1, "//Button_1", 11},
        {"Button_1.Caption", 9, "Button_1", 9},
        {"", -1, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        // -1 stands for the end of the line. With "Button_1.Caption" and cursor 9, the text after
        // the dot is ignored, so the filter starts right after the dot.
        const CompletionContext context = completionContextAt(line, c.cursor < 0 ? int(line.size()) : c.cursor);
        EXPECT_EQ(context.word.toStdString(), c.word);
        EXPECT_EQ(context.filterStart, c.filterStart);
    }
}

// Integers (including padded, $-prefixed and negative ones), a leading quote of either kind and a
// leading "//" all cancel. "1.5", a single "/", a quote inside a word and the empty word do not.
TEST(CompletionWord, NumbersQuotesAndCommentsCancelThePopup)
{
    for (const char *word : {"12", " 7 ", "$1F", "-3", "'abc", "\"abc", "//x"})
        EXPECT_TRUE(completionCancelled(QString::fromUtf8(word))) << word;
    for (const char *word : {"Button_1", "Font", "", "1.5", "/x", "a'b"})
        EXPECT_FALSE(completionCancelled(QString::fromUtf8(word))) << word;
}

// Kinds come back as Pascal-style names. Enabled reports Enum, not a boolean kind.
TEST(CompletionSources, PublishedPropertiesCarryTheirKindNames)
{
    TVLNButton button;
    QHash<QString, QString> kinds;
    QStringList names;
    for (const PublishedProperty &p : publishedProperties(&button)) {
        kinds.insert(p.name, p.kind);
        names << p.name;
    }
    const std::pair<const char *, const char *> expected[] = {
        {"Name", "AnsiString"}, {"Left", "Integer"}, {"Caption", "AnsiString"}, {"Font", "Class"},
        {"Layout", "Enum"}, {"Anchors", "Set"}, {"Enabled", "Enum"}, {"CodeList", "Class"},
        {"Glyph", "Class"}, {"Timer", "Class"},
    };
    for (const auto &[name, kind] : expected)
        EXPECT_EQ(kinds.value(QLatin1String(name)).toStdString(), kind) << name;
    // Qt's own widget properties are not published.
    EXPECT_FALSE(names.contains(QStringLiteral("geometry")));
    EXPECT_FALSE(names.contains(QStringLiteral("objectName")));
    // A null object gives an empty list.
    EXPECT_TRUE(publishedProperties(nullptr).isEmpty());

    QStringList fontNames;
    for (const PublishedProperty &p : fontProperties())
        fontNames << p.name;
    // The font list is fixed and comes back in alphabetical order.
    EXPECT_EQ(fontNames.join(u','), QStringLiteral("Charset,Color,Height,Name,Pitch,Size,Style"));
    EXPECT_TRUE(stringListProperties().isEmpty());

    // The insert text is the bare name. The display wraps it in markup: a coloured "property"
    // prefix, the name in bold black, and the kind in bold gray.
    const QList<CompletionItem> items = propertyItems({{QStringLiteral("Caption"), QStringLiteral("AnsiString")}});
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].insert, QStringLiteral("Caption"));
    EXPECT_EQ(items[0].display, QStringLiteral("\\Color{$00EDB689}property \\Color{clBlack}\\style{+B}Caption\\style{-B} "
                                               "\\Style{+B}\\Color{clGray}AnsiString"));
    // Object items carry no colour commands, only bold around the name.
    EXPECT_EQ(objectItems({QStringLiteral("Button_1")}).value(0).display, QStringLiteral("object \\style{+B}Button_1\\style{-B}"));
}

TEST(CompletionSources, CompListIsATwoListFileWithTags)
{
    // Tags are matched in either case and become lowercase \style and \color commands. [$R]
    // becomes a numeric colour, while the other colour tags become named colours.
    EXPECT_EQ(compListDisplay(QStringLiteral("[b]x[/B] [I]i[/i] [U]u[/U] [$R]r[$b]k[$G]g[$gr]y[$S]s")),
              QStringLiteral("\\style{+B}x\\style{-B} \\style{+I}i\\style{-I} \\style{+U}u\\style{-U} "
                             "\\color{$CC}r\\color{clBlack}k\\color{clGreen}g\\color{clGray}y\\color{clSilver}s"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CompList.lst"));
    // The file is CP1251 with CRLF line ends. Lines pair up as insert then display, so the
    // trailing "Unpaired" line is dropped and two items remain.
    test::writeCp1251(path, QStringLiteral("Message(\r\n[B]Message[/B] — сообщение\r\nClose\r\nclose the program\r\nUnpaired\r\n"));
    const QList<CompletionItem> items = loadCompList(path);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], (CompletionItem{QStringLiteral("Message("), QStringLiteral("\\style{+B}Message\\style{-B} — сообщение")}));
    EXPECT_EQ(items[1].insert, QStringLiteral("Close"));
    // A missing file yields an empty list.
    EXPECT_TRUE(loadCompList(dir.filePath(QStringLiteral("missing.lst"))).isEmpty());
}

// The shipped list offers each declaration of a variable, and offers it as the keyword the
// code editor colours.
TEST(CompletionSources, TheShippedListOffersTheDeclarations)
{
    // The file is taken from the shipped data folder relative to the test data directory.
    const QList<CompletionItem> items = loadCompList(QStringLiteral(VRL_TEST_DATA_DIR "/../../data/Temples/CompList.lst"));
    QStringList offered;
    for (const CompletionItem &item : items)
        offered << item.insert.trimmed();
    for (const char *word : {"Global", "Var", "Static"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(offered.contains(QLatin1String(word)));
        EXPECT_TRUE(isScriptKeyword(QString::fromLatin1(word)));
    }
}

TEST(CompletionMarkup, SplitsTheDisplayIntoStyledRuns)
{
    // A change of colour or style closes the current run. That gives four runs: the prefix, the
    // bold name, the space after \style{-B}, and the bold gray kind. \Color/\color and
    // \Style/\style both take effect.
    const QList<StyledRun> runs = parseCompletionMarkup(
        QStringLiteral("\\Color{$00EDB689}property \\Color{clBlack}\\style{+B}Caption\\style{-B} \\Style{+B}\\Color{clGray}AnsiString"));
    ASSERT_EQ(runs.size(), 4);
    EXPECT_EQ(runs[0].text, QStringLiteral("property "));
    EXPECT_EQ(runs[0].color, QColor(0x89, 0xB6, 0xED));   // $00EDB689 is blue, green, red
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].text, QStringLiteral("Caption"));
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].color, QColor(Qt::black));
    EXPECT_EQ(runs[2].text, QStringLiteral(" "));
    EXPECT_FALSE(runs[2].bold);
    EXPECT_EQ(runs[3].text, QStringLiteral("AnsiString"));
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(runs[3].color, QColor(0x80, 0x80, 0x80));

    // Unknown commands and colours are shown or ignored; text without markup is one plain run.
    const QList<StyledRun> odd = parseCompletionMarkup(QStringLiteral("a\\color{nocolour}b\\x{y}\\style{+I}c"));
    ASSERT_EQ(odd.size(), 2);
    EXPECT_EQ(odd[0].text, QStringLiteral("ab\\x{y}"));
    EXPECT_FALSE(odd[0].color.isValid());
    EXPECT_TRUE(odd[1].italic);
    StyledRun plain;
    plain.text = QStringLiteral("plain");
    // A default-constructed run with only text set must equal the single run, so plain text gets
    // no colour or style flags.
    EXPECT_EQ(parseCompletionMarkup(QStringLiteral("plain")), QList<StyledRun>{plain});
}
