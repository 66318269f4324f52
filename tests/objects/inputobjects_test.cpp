// Edits with their input filters, list boxes, combo boxes and memos, driven by simulated input.
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "objects/vlnbrowser.h"
#include "objects/vlncombo.h"
#include "objects/vlnedit.h"
#include "objects/vlnlist.h"
#include "objects/vlnmemo.h"
#include "objects_fixture.h"
#include "waits.h"
#include "text/cp1251.h"

using namespace vrl;

namespace {

// Types each character as a key press carrying that text.
void typeText(QWidget *w, const QString &keys)
{
    // Characters up to 127 get the key code QTest maps them to; any other character, such as a
    // Cyrillic letter, gets key code 0, so the filter sees it only as the event's text.
    for (QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : 0,
                        Qt::NoModifier, QString(c));
        // sendEvent delivers at once without the event loop, so the edit's text is final when the
        // loop ends.
        QCoreApplication::sendEvent(w, &press);
        // The release repeats the press's key and text, so the pair matches as a real keystroke
        // would.
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &release);
    }
}

// Types the keys into an edit with that filter, starting from the text.
QString typed(int filter, const QString &start, const QString &keys)
{
    // A fresh edit for each call, so no filter, text or caret carries from one case to the next.
    TVLNEdit edit;
    edit.putFilter(filter);
    edit.setText(start);
    // Keys are inserted at the caret, so this puts them after the start text, which is how the
    // cases' results read.
    edit.setCursorPosition(int(start.size()));
    typeText(&edit, keys);
    return edit.text();
}

// Swaps the default locale for its lifetime and restores the saved one in the destructor, so later
// tests see the old default even when an ASSERT leaves the test early.
class LocaleGuard {
public:
    // m_old is built from the default before setDefault replaces it; the member order makes that
    // capture happen first.
    explicit LocaleGuard(const QLocale &l) : m_old(QLocale()) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

} // namespace

TEST(EditFilter, TypedCharactersFollowTheFilter)
{
    struct Case { int filter; const char *start; const char *keys; const char *result; };
    // Each row is filter, start text, keys typed after it, and the exact text expected; for
    // example {1, "", "-12a3", "-123"} keeps the leading minus and digits and drops the letter,
    // while {1, "5", "-", "5"} refuses a minus once a digit stands before the caret.
    const Case cases[] = {
        {0, "", "a-1,@", "a-1,@"},
        {1, "", "-", "-"},          {1, "-", "-", "-"},        {1, "5", "-", "5"},
        {1, "", "-12a3", "-123"},   {2, "", "-1a2", "12"},     {3, "", "5", ""},
        {3, "", "-12", "-12"},      {3, "-1", "-", "-1"},      {4, "", ".", ""},
        {4, "", "-1.5", "-1.5"},    {4, "1.5", ".", "1.5"},    {5, "", "-1.5", "1.5"},
        {6, "", "1", ""},           {6, "", "-1.25", "-1.25"}, {9, "", "ab 1Cd", "ab Cd"},
        {10, "", "@", ""},          {10, "", ".", ""},         {10, "", "a@b.c", "a@b.c"},
        {10, "a@b", "@", "a@b"},    {10, "", "a!#b", "ab"},    {11, "", "a_1-b", "a_1b"},
        {13, "", "any-thing!", "any-thing!"},   // above 12: no filter
    };
    // The message names the filter and the keys, so a failing row can be found in the table.
    for (const Case &c : cases)
        EXPECT_EQ(typed(c.filter, c.start, c.keys), c.result)
            << "filter " << c.filter << " keys " << c.keys;
}

TEST(EditFilter, LettersCyrillicWithoutYo)
{
    // Filter 7 keeps the Latin a, the Cyrillic Ж and the space, and drops the digit and both forms
    // of Ё.
    EXPECT_EQ(typed(7, "", QString::fromUtf8("aЖ 1Ёё")), QString::fromUtf8("aЖ "));
    // Filter 8 keeps only the lower-case Cyrillic letters and the space from this input: Ё and the
    // Latin a go.
    EXPECT_EQ(typed(8, "", QString::fromUtf8("Ёжa ик")), QString::fromUtf8("ж ик"));
    // Filter 11 keeps the digit and drops every Cyrillic letter.
    EXPECT_EQ(typed(11, "", QString::fromUtf8("пароль1")), "1");
}

TEST(EditFilter, BackspaceAndEnter)
{
    TVLNEdit edit;
    edit.putFilter(1);
    typeText(&edit, "-12");
    // Under filter 1 Backspace still deletes the character before the caret: "-12" becomes "-1".
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "-1");
    // Filter 2 swallows Backspace typed as a character.
    edit.putFilter(2);
    edit.setText("12");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12");
    // A filter drops the character where the caret stands, not at the end.
    edit.putFilter(1);
    edit.setText("12");
    // The caret at 0 makes the minus a leading sign, which filter 1 accepts; at the end of "12" it
    // would be dropped, as the table's {1, "5", "-", "5"} shows.
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, '-');
    EXPECT_EQ(edit.text(), "-12");
}

TEST(EditFilter, CommaSeparatorWhereTheLocaleUsesIt)
{
    LocaleGuard russian(QLocale(QLocale::Russian, QLocale::Russia));
    // decimalSeparator follows the default locale the guard has just set.
    EXPECT_EQ(TVLNEdit::decimalSeparator(), u',');
    EXPECT_EQ(typed(4, "", ","), "");
    EXPECT_EQ(typed(4, "", "1,5"), "1,5");
    EXPECT_EQ(typed(4, "1,5", ","), "1,5");
    // With a comma separator the full stop is an ordinary refused character, so "1.5" types as
    // "15".
    EXPECT_EQ(typed(4, "", "1.5"), "15");
}

TEST(EditFilter, RefilterCleansProgramText)
{
    struct Case { int filter; const char *text; const char *result; };
    // Each row is filter, text set by the program and the text after refilter; {14, "a1", "a1"}
    // shows a filter above 12 leaves the text alone.
    const Case cases[] = {{1, "-1-2a", "-12"}, {2, "a1b2", "12"},     {3, "1-2", "2"},
                          {4, "-1.2.3", "-1.2.3"}, {5, "-1.5", "1.5"}, {6, "1.5", ".5"},
                          {9, "ab 12", "ab "}, {10, "_a@b.c!", "a@b.c"}, {11, "a b_1", "ab_1"},
                          {14, "a1", "a1"}};
    for (const Case &c : cases) {
        TVLNEdit edit;
        edit.putFilter(c.filter);
        edit.setText(c.text);
        // setText does not filter by itself; refilter is what cleans the text, so without this
        // call the text would stay as set.
        edit.refilter();
        EXPECT_EQ(edit.text(), c.result) << "filter " << c.filter;
    }
    // The edit's own timer does it by itself.
    TVLNEdit edit;
    edit.putFilter(2);
    edit.setText("a1b2");
    // waitUntil keeps checking until the condition holds or it gives up; the second argument
    // describes what is awaited in its failure report.
    EXPECT_TRUE(vrl::test::waitUntil([&] { return edit.text() == "12"; }, "the filter's timer to refilter the text"))
        << edit.text().toStdString();
}

TEST(EditFilter, PasswordMaskFollowsFilter12)
{
    TVLNEdit edit;
    edit.setText("secret");
    edit.putFilter(12);
    // The mask changes only when refilter runs, not when putFilter is called.
    edit.refilter();
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit.property("PasswordChar").toString(), "*");
    edit.putFilter(11);
    edit.refilter();
    EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);
    edit.putFilter(12);
    edit.refilter();
    edit.putFilter(0);
    edit.refilter();
    // The mask set by filter 12 above stays, because filter 0 was applied last.
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password) << "filter 0 leaves the mask as it is";
    // An empty text is never examined, so the mask does not change.
    TVLNEdit empty;
    empty.putFilter(12);
    empty.refilter();
    EXPECT_EQ(empty.echoMode(), QLineEdit::Normal);
}

TEST(ListObject, SelectAndItemsText)
{
    TVLNList list;
    // Items are separated by CR LF, and the Cyrillic item must come through unchanged.
    list.setProperty("ItemsText", QString::fromUtf8("Alpha\r\nБета\r\nGamma"));
    EXPECT_EQ(list.property("Items").toStringList(), (QStringList{"Alpha", QString::fromUtf8("Бета"), "Gamma"}));
    // Reading ItemsText back gives every item followed by CR LF, the last one included.
    EXPECT_EQ(list.property("ItemsText").toString(), QString::fromUtf8("Alpha\r\nБета\r\nGamma\r\n"));
    EXPECT_EQ(list.property("ItemIndex").toInt(), -1);
    EXPECT_EQ(list.property("Select").toString(), "");
    // Select matches an item ignoring case, Cyrillic letters too, and reads back in the item's own
    // spelling.
    list.setProperty("Select", QString::fromUtf8("бЕТА"));
    EXPECT_EQ(list.property("ItemIndex").toInt(), 1);
    EXPECT_EQ(list.property("Select").toString(), QString::fromUtf8("Бета"));
    // A text matching no item clears the selection: ItemIndex -1 and an empty Select.
    list.setProperty("Select", "Delta");
    EXPECT_EQ(list.property("ItemIndex").toInt(), -1);
    EXPECT_EQ(list.property("Select").toString(), "");
    // Turning Sorted on reorders the existing items; the Cyrillic item sorts after the Latin ones.
    list.setProperty("Sorted", true);
    EXPECT_EQ(list.property("Items").toStringList(), (QStringList{"Alpha", "Gamma", QString::fromUtf8("Бета")}));
    list.setProperty("Items", QStringList{"b", "C", "a"});
    // Sorting ignores case, so "C" comes after "b".
    EXPECT_EQ(list.property("Items").toStringList(), (QStringList{"a", "b", "C"}));
}

TEST(ComboObject, ItemsTextAndTextStyle)
{
    TVLNCombo editable;
    // TextStyle on sets the drop-down style, and its edit part then shows the first item once
    // items arrive.
    editable.setProperty("TextStyle", true);
    EXPECT_EQ(editable.property("Style").toInt(), int(vcl::csDropDown));
    editable.setProperty("ItemsText", "one\r\ntwo");
    EXPECT_EQ(editable.property("Text").toString(), "one");

    TVLNCombo list;
    list.setProperty("ItemsText", "one\r\ntwo");
    EXPECT_EQ(list.property("Text").toString(), "") << "a drop-down list keeps its edit part";
    EXPECT_EQ(list.property("ItemIndex").toInt(), -1);
    list.setProperty("ItemIndex", 1);
    EXPECT_EQ(list.property("Text").toString(), "two");
    // Setting Text on the list style selects the item matching it ignoring case, here index 0.
    list.setProperty("Text", "ONE");
    EXPECT_EQ(list.property("ItemIndex").toInt(), 0);
    // Switching TextStyle on keeps the selected item's text, "one", in the edit part.
    list.setProperty("TextStyle", true);
    EXPECT_EQ(list.property("Text").toString(), "one");
    // In the editable style Text takes any string, not only an item.
    list.setProperty("Text", "free text");
    EXPECT_EQ(list.property("Text").toString(), "free text");
}

TEST(MemoObject, FileNameLoadsRichAndPlainText)
{
    const QString folder = test::scratchFolder("memo");
    QDir().mkpath(folder + "/sub");
    {
        QFile f(folder + "/sub/doc.rtf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 normal \\b bold\\b0\\par second\\par}");
    }
    {
        QFile f(folder + "/plain.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The plain file is written in code page 1251, and its brace text only looks like RTF.
        f.write(toCp1251(QString::fromUtf8("Строка\r\n{\\b no}")));
    }
    TVLNMemo memo;
    // In C++ this literal is folder followed by \\sub\\\\doc.rtf; ResFile below reads
    // folder\sub\doc.rtf, each run of backslashes collapsed to one.
    const QString doubled = folder + "\\\\sub\\\\\\\\doc.rtf";
    memo.setProperty("FileName", doubled);
    EXPECT_EQ(memo.property("ResFile").toString(), folder + "\\sub\\doc.rtf");
    EXPECT_EQ(memo.property("Lines").toStringList(), (QStringList{"normal bold", "second"}));
    const QTextBlock first = memo.document()->begin();
    QTextCursor c(first);
    // In "normal bold" the word bold fills indices 7 to 10, so position 9 falls inside it
    // whichever side the format is read from.
    c.setPosition(first.position() + 9);
    EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);

    // A file that does not exist changes neither the name nor the lines.
    memo.setProperty("FileName", folder + "/missing.rtf");
    EXPECT_EQ(memo.property("FileName").toString(), folder + "\\sub\\doc.rtf");
    EXPECT_EQ(memo.property("Lines").toStringList(), (QStringList{"normal bold", "second"}));

    // A .txt resource is read as code page 1251 plain text, so the RTF-like second line stays
    // literal.
    memo.setProperty("ResFile", folder + "/plain.txt");
    EXPECT_EQ(memo.property("Lines").toStringList(), (QStringList{QString::fromUtf8("Строка"), "{\\b no}"}));
}

TEST(MemoObject, RichTextSurvivesACopy)
{
    TVLNMemo a;
    a.setRichText("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                  "\\qc\\f0\\fs28\\cf1\\i red italic\\par\\ql\\ul under\\par}");
    TVLNMemo b;
    // richText written out and read back in must give the same rich text, not only the same words.
    b.setRichText(a.richText());
    EXPECT_EQ(b.richText(), a.richText());
    EXPECT_EQ(b.property("Lines").toStringList(), (QStringList{"red italic", "under"}));
    // The mask keeps only the horizontal part of the alignment; \qc makes the first paragraph
    // centred.
    EXPECT_EQ(b.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

namespace {

// WCAG contrast ratio of two colours (1 to 21).
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        // Converts one sRGB channel from 0 to 1 into linear light: small values are divided by
        // 12.92, the rest go through the power curve.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        // Green weighs most and blue least: white gives 1, black gives 0.
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter luminance goes on top, so the order of the arguments does not matter; white on
    // black gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(BrowserObject, PlaceholderCaptionReadsOnItsGround)
{
    QWidget form;
    // The form is the parent and deletes the browser with itself.
    auto *browser = new TVLNBrowser(&form);
    form.resize(320, 260);
    // The look the constructor gives: size, caption, font and its white colour.
    EXPECT_EQ(browser->geometry(), QRect(20, 20, 275, 225));
    EXPECT_EQ(browser->property("Caption").toString(), "Web Browser");
    EXPECT_EQ(browser->fontColor(), clWhite);
    EXPECT_EQ(browser->property("Font").value<QFont>().pointSize(), 18);
    // The caption stands out from what the placeholder paints behind it.
    const QImage shot = browser->grab().toImage();
    // A pixel at mid width eight rows from the top is taken as the ground the caption stands on.
    const QColor ground = shot.pixelColor(browser->width() / 2, 8);
    // The test asks for a ratio of at least 4.5 between the caption colour and that ground.
    EXPECT_GE(contrast(toQColor(browser->fontColor()), ground), 4.5) << ground.name().toStdString();
    EXPECT_TRUE(shot.save(test::screenshotFolder() + "/TVLNBrowser-placeholder.png"));
}
