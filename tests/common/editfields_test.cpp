// The compound fields: size and routed properties of the plain field, the colour field typed
// into and chosen from the palette, the text field through the text editor, and the resource
// field's menu.
#include "common/escapedtext.h"
#include "common/klvcolordialog.h"
#include "common/klvcolordialogbtn.h"
#include "common/klvcolorform.h"
#include "common/klvcombocolor.h"
#include "common/klveditbtn.h"
#include "common/klveditcolor.h"
#include "common/klveditfiles.h"
#include "common/klvedittext.h"
#include "common/klvtextdialogfrm.h"
#include "platform/files.h"
#include "text/exceptions.h"

#include "common_fixture.h"

#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// SetUp runs before each test of the suite, so the application exists before any field widget is
// built.
class EditFields : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
};

// Builds a modal answer for the colour palette. Only a TKLVColorForm is acted on: it stores the
// form's preview colour in `offered` when one is given, then clicks the swatch at `index`. `index`
// must lie within Swatches, since at() is used.
ModalHook paletteSwatch(int index, TColor *offered = nullptr)
{
    return [=](QDialog &dialog) {
        if (auto *form = qobject_cast<TKLVColorForm *>(&dialog)) {
            if (offered)
                *offered = form->previewColor();
            // The fixture's mouseClick delivers the click to the widget under the point, so the
            // swatch receives the click through the form's normal mouse handling.
            mouseClick(form->Swatches.at(index));
        }
    };
}

// A field that swallows the character "x" the way a key handler sets the key to 0.
class NoXField : public TKLVEditBtn {
public:
    using TKLVEditBtn::TKLVEditBtn;

protected:
    // The base handler runs first and sees the real key. Clearing the key afterwards to a null
    // QChar is what swallows it: typing "axb" leaves "ab" in the edit.
    void EditKeyPress(QChar &key) override
    {
        TKLVEditBtn::EditKeyPress(key);
        if (key == u'x')
            key = QChar();
    }
};

// Creates every missing parent folder of `path` first, then writes the single character "x" as the
// file's content.
void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFileAtomically(path, "x");
}

// Returns only the top-level action texts, in menu order and as stored, so "&" comes back doubled,
// as in "A&&B.mp3".
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << a->text();
    return out;
}

// Looks at the top-level actions only and needs an exact text match, doubled "&" included. It
// returns nullptr when no action matches.
QAction *actionNamed(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Counts levels of submenus. A menu without submenus gives 0, and Res containing sub containing
// c.txt gives 1. Each submenu adds one to the deepest depth found below it.
int menuDepth(const QMenu *menu)
{
    int deepest = 0;
    for (const QAction *a : menu->actions())
        if (a->menu())
            deepest = qMax(deepest, 1 + menuDepth(a->menu()));
    return deepest;
}

} // namespace

TEST_F(EditFields, PlainFieldSizeAndParts)
{
    TKLVEditBtn field;
    showAndWait(field);
    QLineEdit *edit = field.edit();
    QToolButton *button = field.button();
    const int editHeight = edit->sizeHint().height();
    // The 130-pixel width splits into the 113-pixel edit and the 17-pixel button (113 + 17 = 130).
    // The height is whatever the edit's size hint asks for.
    EXPECT_EQ(field.size(), QSize(130, editHeight));
    EXPECT_EQ(edit->geometry(), QRect(0, 0, 113, editHeight));
    EXPECT_EQ(button->geometry(), QRect(113, 0, 17, editHeight));
    EXPECT_EQ(edit->font().family(), "Verdana");
    EXPECT_TRUE(button->font().bold());
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);

    // The height always returns to the edit's, also after a font change; the width is free.
    field.resize(200, 60);
    // After resize(200, 60) the 60 is dropped and the width is kept. The button stays 17 wide at
    // the right edge: 200 − 17 = 183.
    EXPECT_EQ(field.size(), QSize(200, editHeight));
    EXPECT_EQ(button->geometry(), QRect(183, 0, 17, editHeight));
    QFont big(QStringLiteral("Verdana"));
    big.setPointSize(20);
    // A 20-point font enlarges the edit's size hint, and the field and button heights follow the
    // new hint.
    field.putFont(big);
    EXPECT_GT(field.height(), editHeight);
    EXPECT_EQ(field.height(), edit->sizeHint().height());
    EXPECT_EQ(button->height(), field.height());

    // Properties by name reach the children.
    field.setProperty("Text", QStringLiteral("abc"));
    field.setProperty("Caption", QStringLiteral("..."));
    field.setProperty("ReadOnly", true);
    // Color is passed as the int value of clYellow and comes out as the edit's Base palette
    // colour, pure yellow (255, 255, 0).
    field.setProperty("Color", int(clYellow));
    EXPECT_EQ(edit->text(), "abc");
    EXPECT_EQ(button->text(), "...");
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(field.property("Text").toString(), "abc");
    // Enabled is routed to the edit and the button only, which is why field.isEnabled() stays
    // true.
    field.setProperty("Enabled", false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(field.property("Enabled").toBool());
    EXPECT_TRUE(field.isEnabled()); // the control itself stays enabled
}

TEST_F(EditFields, PlainFieldReportsOnlyTheUser)
{
    NoXField field;
    showAndWait(field);
    QSignalSpy clicked(&field, &TKLVEditBtn::buttonClicked);
    QSignalSpy pressed(&field, &TKLVEditBtn::keyPressed);
    QSignalSpy down(&field, &TKLVEditBtn::keyDown);
    QSignalSpy up(&field, &TKLVEditBtn::keyUp);

    // Setting text and caption from code must emit none of the four signals. Only user input
    // counts.
    field.putText(QStringLiteral("set from code"));
    field.putCaption(QStringLiteral("..."));
    EXPECT_EQ(clicked.size() + pressed.size() + down.size() + up.size(), 0);

    field.edit()->clear();
    // Three keys give three reports of each kind. The swallowed "x" is still reported by
    // keyPressed at index 1. keyUp carries the key code, so the third key-up is Qt::Key_B.
    typeText(field.edit(), QStringLiteral("axb"));
    EXPECT_EQ(field.getText(), "ab"); // the swallowed character never reaches the edit
    EXPECT_EQ(pressed.size(), 3);
    EXPECT_EQ(down.size(), 3);
    EXPECT_EQ(up.size(), 3);
    EXPECT_EQ(pressed.at(1).at(0).value<QChar>(), u'x');
    EXPECT_EQ(up.at(2).at(0).toInt(), int(Qt::Key_B));

    // A direct click on the tool button emits buttonClicked once.
    QTest::mouseClick(field.button(), Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(EditFields, ColorFieldTyping)
{
    TKLVEditColor field;
    showAndWait(field);
    // A new field shows black with white text.
    EXPECT_EQ(field.getText(), "clBlack");
    EXPECT_EQ(field.getColor(), clBlack);
    EXPECT_EQ(field.getFontColor(), clWhite);

    QSignalSpy selected(&field, &TKLVEditColor::colorSelected);
    QSignalSpy up(&field, &TKLVEditBtn::keyUp);
    field.edit()->clear();
    // Each of the seven characters gives a key-up. "$0000FF" is taken as clRed, and the font turns
    // white because the average brightness of 85 is too dark for black text.
    typeText(field.edit(), QStringLiteral("$0000FF"));
    EXPECT_EQ(up.size(), 7);
    ASSERT_FALSE(selected.isEmpty());
    EXPECT_EQ(selected.last().at(0).value<TColor>(), clRed);
    EXPECT_EQ(field.getColor(), clRed);
    EXPECT_EQ(field.getFontColor(), clWhite); // average 85
    EXPECT_EQ(field.getText(), "$0000FF");    // what was typed stays

    // Lower-case digits are not taken: after "$00f" only the key-up is reported.
    field.edit()->clear();
    // "$00" is still an accepted hex text and sets colour 0, which is clBlack. The count is taken
    // after that point.
    typeText(field.edit(), QStringLiteral("$00"));
    const qsizetype before = selected.size();
    // "$00f", "$00ff", "$00ff0" and "$00ff00" are all lower case, so none of them selects a
    // colour. Only the 4 key-ups are added, making 7 + 7 in total.
    typeText(field.edit(), QStringLiteral("ff00"));
    EXPECT_EQ(selected.size(), before);
    EXPECT_EQ(up.size(), 7 + 7);
    EXPECT_EQ(field.getColor(), clBlack);

    // A text that names no colour: Value raises the conversion error.
    field.edit()->setText(QStringLiteral("reddish"));
    // Text set straight into the edit bypasses the field's checks. It only fails when getValue
    // converts it.
    EXPECT_THROW(field.getValue(), EConvertError);
}

TEST_F(EditFields, ColorFieldSetFromCode)
{
    TKLVEditColor field;
    QSignalSpy selected(&field, &TKLVEditColor::colorSelected);
    // The cases run in order on one field, so an ignored text keeps the previous row's result.
    // "$0000FF" is shown by its name, clRed. For 0xE2D0BC the average is (188 + 208 + 226) / 3 =
    // 207, which gives black text.
    struct Case { const char *text; const char *shown; TColor color, font; } cases[] = {
        {"$0000FF", "clRed", clRed, clWhite},
        {"$00E2D0BC", "$00E2D0BC", 0xE2D0BC, clBlack},
        {"clLime", "$00E2D0BC", 0xE2D0BC, clBlack},   // not "$" text: ignored
        {"$00ff00", "$00E2D0BC", 0xE2D0BC, clBlack},  // lower case: ignored
    };
    for (const Case &c : cases) {
        field.setProperty("Text", QString::fromLatin1(c.text));
        EXPECT_EQ(field.getText(), c.shown) << c.text;
        EXPECT_EQ(field.getColor(), c.color) << c.text;
        EXPECT_EQ(field.getFontColor(), c.font) << c.text;
    }
    // putValue with a named colour shows that name. No colorSelected is emitted at any point in
    // this test, because every change comes from code.
    field.putValue(clBtnFace);
    EXPECT_EQ(field.getText(), "clBtnFace");
    EXPECT_EQ(field.getValue(), clBtnFace);
    EXPECT_TRUE(selected.isEmpty());
}

TEST_F(EditFields, ColorFieldPalette)
{
    TKLVEditColor field;
    showAndWait(field);
    field.putValue(clTeal);
    QSignalSpy selected(&field, &TKLVEditColor::colorSelected);
    TColor offered = -1;
    {
        // The answer is scoped, so it is gone before the checks that follow. shown() == 1 proves
        // that exactly one modal window opened.
        const ModalAnswer answer(paletteSwatch(32, &offered)); // clYellow
        QTest::mouseClick(field.button(), Qt::LeftButton);
        EXPECT_EQ(answer.shown(), 1);
    }
    EXPECT_EQ(offered, clTeal); // the palette opens on the field's colour
    EXPECT_EQ(field.getText(), "clYellow");
    EXPECT_EQ(field.getColor(), clYellow);
    // Yellow averages 170, which is bright enough for black text.
    EXPECT_EQ(field.getFontColor(), clBlack);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<TColor>(), clYellow);

    // A click handler that aborts keeps the palette closed.
    QObject::connect(&field, &TKLVEditBtn::buttonClicked, &field, [&] { field.abortButtonClick(); });
    const ModalAnswer answer(paletteSwatch(0));
    QTest::mouseClick(field.button(), Qt::LeftButton);
    EXPECT_EQ(answer.shown(), 0);
    EXPECT_EQ(field.getColor(), clYellow);
}

TEST_F(EditFields, TextFieldEscapeRoundTrip)
{
    TKLVEditText field;
    showAndWait(field);
    // Each CR and LF becomes its own {#13} or {#10} escape. In "price #13" a bare "#13" is not an
    // escape, so it stays as it is.
    SetEditTextEscaped(&field, QStringLiteral("a\r\nb"));
    EXPECT_EQ(field.getText(), "a{#13}{#10}b");
    SetEditTextEscaped(&field, QStringLiteral("price #13"));
    EXPECT_EQ(field.getText(), "price #13");

    QSignalSpy selected(&field, &TKLVEditText::textSelected);
    // In the editor both "{#13}{#10}" and a lone "{#13}" become one line break, giving the three
    // lines "a", "b" and "c".
    field.putText(QStringLiteral("a{#13}{#10}b{#13}c"));
    QString shown;
    {
        const ModalAnswer answer([&](QDialog &dialog) {
            // The static_cast relies on the text dialog being the only modal window this click
            // opens.
            auto &form = static_cast<TKLVTextDialogFrm &>(dialog);
            shown = form.Memo->toPlainText();
            form.Memo->moveCursor(QTextCursor::End);
            QTest::keyClick(form.Memo, Qt::Key_Return);
            QTest::keyClicks(form.Memo, QStringLiteral("d"));
            mouseClick(form.OkBtn);
        });
        QTest::mouseClick(field.button(), Qt::LeftButton);
    }
    EXPECT_EQ(shown, "a\nb\nc"); // three lines in the editor
    // On OK every line break is written back as {#13} alone. textSelected, by contrast, carries
    // "\r\n" between the lines.
    EXPECT_EQ(field.getText(), "a{#13}b{#13}c{#13}d");
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), "a\r\nb\r\nc\r\nd");

    // Cancel leaves the field and says nothing.
    {
        const ModalAnswer answer([](QDialog &dialog) {
            auto &form = static_cast<TKLVTextDialogFrm &>(dialog);
            // The memo is emptied before Cancel, and the field must still keep its previous text.
            form.Memo->clear();
            mouseClick(form.CancelBtn);
        });
        QTest::mouseClick(field.button(), Qt::LeftButton);
    }
    EXPECT_EQ(field.getText(), "a{#13}b{#13}c{#13}d");
    EXPECT_EQ(selected.size(), 1);

    // Typing gives the value with the line breaks decoded; the field keeps its escapes.
    field.putText(QStringLiteral("x{#13}{#10}y{#13}"));
    field.edit()->end(false);
    // Typing "z" emits textSelected a second time. The value decodes "{#13}{#10}" to "\r\n" and a
    // lone "{#13}" to "\r", giving "x\r\ny\rz".
    QTest::keyClick(field.edit(), Qt::Key_Z);
    EXPECT_EQ(field.getText(), "x{#13}{#10}y{#13}z");
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected.at(1).at(0).toString(), "x\r\ny\rz");
}

TEST_F(EditFields, FilesMenu)
{
    QTemporaryDir dir;
    // The trailing "/" matters: the expected signal paths are built as res plus the relative name.
    const QString res = dir.filePath(QStringLiteral("Res/"));
    makeFile(res + QStringLiteral("b.png"));
    makeFile(res + QStringLiteral("A&B.mp3"));
    makeFile(res + QStringLiteral("sub/c.txt"));
    makeFile(res + QStringLiteral("Clip.avi"));
    makeFile(res + QStringLiteral(".hidden.ini"));
    QString deep = res + QStringLiteral("deep");
    // A chain of 20 nested folders, deeper than the menu goes, is used to check the depth limit.
    for (int i = 1; i <= 20; ++i)
        deep += QStringLiteral("/d%1").arg(i);
    makeFile(deep + QStringLiteral("/far.txt"));
    // A link back to the folder itself would never end; links to folders are left out.
    ASSERT_TRUE(QFile::link(res, res + QStringLiteral("loop")));

    TKLVEditFiles field;
    field.ResPath = res;
    QList<QIcon> icons;
    // Eleven icons filled with different reds, so each one can be identified by its cacheKey.
    for (int i = 0; i < 11; ++i) {
        QPixmap p(8, 8);
        p.fill(QColor(i * 20, 0, 0));
        icons << QIcon(p);
    }
    field.ImageList = icons;
    const std::pair<FileIcon, int> indices[] = {
        {FileIcon::Dir, 0}, {FileIcon::App, 1}, {FileIcon::Empty, 2}, {FileIcon::Gif, 3},
        {FileIcon::Bmp, 3}, {FileIcon::Jpg, 3}, {FileIcon::Pic, 4}, {FileIcon::Png, 4},
        {FileIcon::Wmf, 4}, {FileIcon::Ico, 5}, {FileIcon::Sound, 6}, {FileIcon::Video, 7},
        {FileIcon::Mp3, 8}, {FileIcon::Zip, 9}, {FileIcon::Text, 10},
    };
    for (const auto &[kind, index] : indices)
        field.setIconIndex(kind, index);
    // The extension is matched regardless of case: "MP3" maps to Mp3, index 8, and "tiff" maps to
    // Pic, index 4.
    EXPECT_EQ(field.IconIndexForFile(QStringLiteral("x.MP3")), 8);
    EXPECT_EQ(field.IconIndexForFile(QStringLiteral("x.tiff")), 4);

    showAndWait(field);
    QSignalSpy selected(&field, &TKLVEditFiles::fileSelected);
    // The button click builds and shows the menu, and menu() returns it.
    QTest::mouseClick(field.button(), Qt::LeftButton);
    QMenu *menu = field.menu();
    ASSERT_NE(menu, nullptr);
    // Sorted without regard to case; "&" shown as it is; no link.
    EXPECT_EQ(captions(menu), QStringList({".hidden.ini", "A&&B.mp3", "b.png", "Clip.avi", "deep", "sub"}));
    // The 21-level chain under "deep" is cut off, so the deepest nesting of submenus is 1 +
    // MaxDepth.
    EXPECT_EQ(menuDepth(menu), 1 + TKLVEditFiles::MaxDepth);
    EXPECT_EQ(actionNamed(menu, QStringLiteral("A&&B.mp3"))->icon().cacheKey(), icons[8].cacheKey());
    EXPECT_EQ(actionNamed(menu, QStringLiteral("sub"))->icon().cacheKey(), icons[0].cacheKey());
    // The png file gets index 4, the one set for FileIcon::Png, not the Gif/Bmp/Jpg index 3.
    EXPECT_EQ(actionNamed(menu, QStringLiteral("b.png"))->icon().cacheKey(), icons[4].cacheKey());
    saveScreenshot(*menu, QStringLiteral("filesmenu"));

    actionNamed(menu, QStringLiteral("A&&B.mp3"))->trigger();
    // The edit shows the name with a single "&". The full name is relative to ResPath, while
    // fileSelected carries the absolute path.
    EXPECT_EQ(field.getText(), "A&B.mp3");
    EXPECT_EQ(field.getFullName(), "A&B.mp3");
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), res + QStringLiteral("A&B.mp3"));

    actionNamed(actionNamed(menu, QStringLiteral("sub"))->menu(), QStringLiteral("c.txt"))->trigger();
    EXPECT_EQ(field.getText(), "c.txt");
    // The relative full name uses a backslash separator, while the signal's absolute path keeps
    // "/".
    EXPECT_EQ(field.getFullName(), "sub\\c.txt");
    EXPECT_EQ(selected.at(1).at(0).toString(), res + QStringLiteral("sub/c.txt"));
    menu->hide();

    // Every click builds the menu anew: a new file shows at once; the path list grows on.
    const qsizetype offered = field.paths().size();
    makeFile(res + QStringLiteral("new.gif"));
    QTest::mouseClick(field.button(), Qt::LeftButton);
    EXPECT_TRUE(captions(field.menu()).contains(QStringLiteral("new.gif")));
    // The list is not cleared between builds. With N entries after the first build, the rebuild
    // appends N + 1 entries (one new file), giving 2N + 1.
    EXPECT_EQ(field.paths().size(), 2 * offered + 1);
    field.menu()->hide();

    // A double click clears the choice.
    QTest::mouseDClick(field.edit(), Qt::LeftButton);
    EXPECT_EQ(field.getFullName(), "");
    EXPECT_EQ(selected.last().at(0).toString(), "");

    // Selecting from code: doubled separators collapsed, the name shown.
    field.SelectFile(QStringLiteral("/p//Res\\\\pic.png"));
    EXPECT_EQ(selected.last().at(0).toString(), "/p/Res\\pic.png");
    EXPECT_EQ(field.getText(), "pic.png");

    // No folder: an empty menu.
    field.ResPath = dir.filePath(QStringLiteral("missing/"));
    // A ResPath that does not exist produces an empty menu, with no error and no entries.
    QTest::mouseClick(field.button(), Qt::LeftButton);
    EXPECT_TRUE(field.menu()->actions().isEmpty());
    field.menu()->hide();
}

TEST_F(EditFields, Screenshot)
{
    // One field of each kind is placed in a form layout for the saved image. The same layout also
    // checks the height rule under a layout manager.
    QWidget panel;
    panel.setObjectName(QStringLiteral("panel"));
    auto *form = new QFormLayout(&panel);
    auto *plain = new TKLVEditBtn;
    plain->putCaption(QStringLiteral("..."));
    plain->putText(QStringLiteral("C:\\Program Files"));
    auto *color = new TKLVEditColor;
    color->putCaption(QStringLiteral("..."));
    color->putValue(clRed);
    auto *hex = new TKLVEditColor;
    hex->putCaption(QStringLiteral("..."));
    hex->putValue(0xE2D0BC);
    auto *text = new TKLVEditText;
    text->putCaption(QStringLiteral("..."));
    SetEditTextEscaped(text, QStringLiteral("Первая строка\r\nвторая"));
    auto *files = new TKLVEditFiles;
    files->putCaption(QStringLiteral("..."));
    files->SelectFile(QStringLiteral("/p/Res/logo.png"));
    auto *readOnly = new TKLVEditFiles;
    readOnly->putCaption(QStringLiteral("..."));
    readOnly->putReadOnly(true);
    readOnly->putText(QStringLiteral("(PNG Image)"));
    auto *combo = new TKLVComboColor;
    combo->putValue(clGreen);
    auto *button = new TKLVColorDialogBtn;
    button->setText(QStringLiteral("Цвет"));
    button->putSquare(true);
    button->putValue(clBlue);
    button->resize(70, 23);
    form->addRow(QStringLiteral("TKLVEditBtn"), plain);
    form->addRow(QStringLiteral("TKLVEditColor"), color);
    form->addRow(QStringLiteral("TKLVEditColor"), hex);
    form->addRow(QStringLiteral("TKLVEditText"), text);
    form->addRow(QStringLiteral("TKLVEditFiles"), files);
    form->addRow(QStringLiteral("read-only"), readOnly);
    form->addRow(QStringLiteral("TKLVComboColor"), combo);
    form->addRow(QStringLiteral("TKLVColorDialogBtn"), button);
    // The width is fixed at 300 and the height is taken from the layout's size hint.
    panel.resize(300, panel.sizeHint().height());
    showAndWait(panel);
    // In a form layout the fields keep their edit's height.
    EXPECT_EQ(color->height(), color->edit()->sizeHint().height());
    const QImage shot = saveScreenshot(panel, QStringLiteral("editfields"));
    // The field's rectangle is shrunk by 2 pixels on three sides and by 20 on the right, so the
    // 17-pixel button and the frame are excluded. A pure red pixel must remain where clRed was
    // set.
    EXPECT_TRUE(hasColor(shot, color->geometry().adjusted(2, 2, -20, -2), qRgb(255, 0, 0)));
}
