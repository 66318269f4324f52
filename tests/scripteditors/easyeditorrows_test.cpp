// The event editor's rows stay on their lines through delete, copy, cut, paste and the moves
// (keys, buttons and the rows' menu), through moves with Ctrl and the mouse, and when buttons
// are dragged into the list; a clipboard that refuses changes nothing.
#include "scripteditors/easyeditor.h"

#include "easyeditor_fixture.h"
#include "waits.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using namespace vrl;
using namespace vrl::test;

namespace {

// Joins the lines with " | " into one std::string, so a failed EXPECT_EQ prints both row lists
// readably: {"Close", "Hide"} becomes "Close | Hide".
std::string s(const QStringList &lines)
{
    return lines.join(QStringLiteral(" | ")).toStdString();
}

// Six lines of six sections, so that every row has a caption of its own.
const QStringList kSix{QStringLiteral("Close"),      QStringLiteral("Hide"),    QStringLiteral("WinSleep"),
                       QStringLiteral("FullScreen"), QStringLiteral("RePaint"), QStringLiteral("MciStop")};

// Picks lines of kSix by index, in the order given; six({0, 2, 4, 5}) gives Close, WinSleep,
// RePaint, MciStop, which is the list expected after rows 1 and 3 are deleted.
QStringList six(std::initializer_list<int> order)
{
    QStringList out;
    for (int i : order)
        out << kSix.at(i);
    return out;
}

class EasyEditorRows : public EasyEditorTest {
protected:
    // Every test starts with the editor shown at 680×640, the keyboard in the list L and the six
    // lines of kSix, so rows 0 to 5 hold kSix in order.
    void SetUp() override
    {
        EasyEditorTest::SetUp();
        editor->resize(680, 640);
        showWindow(editor.get());
        editor->L->setFocus();
        fill(kSix);
    }

    // Key clicks go straight to the list L, so the shortcuts are handled as the list receives
    // them.
    void key(int k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(editor->L, Qt::Key(k), modifiers);
    }
    // The key press the list records its shift state from.
    void pressCtrl()
    {
        // As the window system sends it: the state before the key, which Qt turns into Ctrl.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        // The release follows at once, yet the Ctrl cases of the later drags still move rows, so
        // the recorded Ctrl state must outlast the key itself.
        QApplication::sendEvent(editor->L, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QApplication::sendEvent(editor->L, &release);
    }
    // Press on one place of the list, drag, release on another.
    void drag(QPoint from, QPoint to)
    {
        // Events go to the viewport, where the tree view takes its mouse input; two moves with the
        // left button held, first to the midpoint and then to the target, come between press and
        // release as a real drag delivers them.
        QWidget *viewport = editor->L->viewport();
        sendMouse(viewport, QEvent::MouseButtonPress, from);
        sendMouse(viewport, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseMove, to, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, to);
    }
    // A point 20 pixels below the last row's rectangle, where no item lies.
    QPoint belowTheRows() const
    {
        const QRect last = editor->L->visualItemRect(row(editor->L->topLevelItemCount() - 1));
        return {20, last.bottom() + 20};
    }
    void click(const char *name)
    {
        // The page holding the button is made current first, so the click lands on a button that
        // is visible, as a user's would.
        editor->PageControl2->setCurrentWidget(button(name)->parentWidget());
        QTest::mouseClick(button(name), Qt::LeftButton);
    }
    QString clipboard() const { return QApplication::clipboard()->text(); }
};

} // namespace

// A row added below a list longer than the window comes into view, wherever it is added.
TEST_F(EasyEditorRows, ANewRowIsScrolledIntoView)
{
    // Forty lines cycling through kSix make the list longer than the viewport, so row 39 is out of
    // view once the list is scrolled to the top.
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << kSix.at(i % kSix.size());
    // A row counts as shown only when its whole rectangle lies inside the viewport; an empty
    // rectangle never counts.
    const auto shown = [this](int index) {
        const QRect area = editor->L->viewport()->rect();
        const QRect r = editor->L->visualItemRect(row(index));
        return !r.isEmpty() && area.contains(r);
    };
    fill(many);
    editor->L->scrollToTop();
    ASSERT_FALSE(shown(39));
    // The button appends a 41st row, which must be scrolled into view although the top was shown.
    click("SpeedButton15");
    ASSERT_EQ(editor->L->topLevelItemCount(), 41);
    EXPECT_TRUE(shown(40));
    // A condition from the code editor at the bottom, the brace on its line.
    editor->L->scrollToTop();
    // Index -1 appends at the end; the new row is index 41.
    editor->InsertCommand(QStringLiteral("IF ($n == 3) {"), false, true, -1);
    EXPECT_TRUE(shown(41));
    saveScreenshot(editor.get(), QStringLiteral("easyeditor_new_row_at_the_bottom.png"));
    // Inserted far down while the top is shown, and replaced there.
    editor->L->scrollToTop();
    // Each call is preceded by a scroll to the top, so the check proves that the call itself
    // brings the row it touched into view.
    editor->InsertCommand(QStringLiteral("Hide"), false, true, 35);
    EXPECT_TRUE(shown(35));
    editor->L->scrollToTop();
    editor->InsertCommand(QStringLiteral("Close"), true, true, 38);
    EXPECT_TRUE(shown(38));
}

TEST_F(EasyEditorRows, DeleteCopyCutAndPasteKeepEveryRowOnItsLine)
{
    // A null clipboardAfter skips the clipboard check; the paste cases use it.
    struct Case {
        const char *what;
        QList<int> selected;
        const char *clipboardBefore;
        std::function<void()> act;
        QStringList lines;
        QList<int> selectedAfter;
        const char *clipboardAfter;
    };
    // Worked cases: copy writes each line with "\r\n" in row order even when rows are selected as
    // {2, 0}; the Ctrl+V clipboard loses its empty and blank lines, splits on a lone "\n" too and
    // drops the trailing ";", so x=1, y=2 and z=3 go before row 2 and rows 2 to 4 end up selected.
    const Case cases[] = {
        {"Delete key, two rows; the item index stays", {1, 3}, "", [this] { key(Qt::Key_Delete); },
         six({0, 2, 4, 5}), {1}, ""},
        {"delete button, the last row", {5}, "", [this] { QTest::mouseClick(button("SpeedButton3"), Qt::LeftButton); },
         six({0, 1, 2, 3, 4}), {}, ""},
        {"copy button", {2, 0}, "", [this] { QTest::mouseClick(button("SpeedButton5"), Qt::LeftButton); },
         kSix, {0, 2}, "Close\r\nWinSleep\r\n"},
        {"copy without a selection keeps the clipboard", {}, "kept", [this] { key(Qt::Key_C, Qt::ControlModifier); },
         kSix, {}, "kept"},
        {"Ctrl+X", {0, 2}, "", [this] { key(Qt::Key_X, Qt::ControlModifier); }, six({1, 3, 4, 5}), {0},
         "Close\r\nWinSleep\r\n"},
        {"Ctrl+V: three lines before row 2 in their order, selected", {2}, "x=1\r\n\r\n  \r\ny=2\nz=3;",
         [this] { key(Qt::Key_V, Qt::ControlModifier); },
         {"Close", "Hide", "x=1", "y=2", "z=3", "WinSleep", "FullScreen", "RePaint", "MciStop"}, {2, 3, 4}, nullptr},
        {"paste button with two rows selected: before the first", {4, 1}, "Close\r\n",
         [this] { QTest::mouseClick(button("SpeedButton17"), Qt::LeftButton); },
         {"Close", "Close", "Hide", "WinSleep", "FullScreen", "RePaint", "MciStop"}, {1}, nullptr},
        {"paste menu without a selection appends", {}, "Hide\r\nClose\r\n", [this] { menuItem("m_Paste")->trigger(); },
         {"Close", "Hide", "WinSleep", "FullScreen", "RePaint", "MciStop", "Hide", "Close"}, {6, 7}, nullptr},
        {"cut menu", {3}, "", [this] { menuItem("m_Cut")->trigger(); }, six({0, 1, 2, 4, 5}), {3}, "FullScreen\r\n"},
    };
    // Each case refills the rows and sets the clipboard anew, so no case sees what an earlier one
    // left.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fill(kSix);
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboardBefore));
        select(c.selected);
        c.act();
        EXPECT_EQ(s(lines()), s(c.lines));
        // SelectedRows gives ascending indices: the copy case selects {2, 0} and reads back {0,
        // 2}.
        EXPECT_EQ(editor->SelectedRows(), c.selectedAfter);
        if (c.clipboardAfter) {
            EXPECT_EQ(clipboard(), QString::fromUtf8(c.clipboardAfter));
        }
        expectRowsShowLines();
    }
}

TEST_F(EasyEditorRows, UpAndDownMoveTheSelectionOneRow)
{
    struct Case {
        const char *what;
        QList<int> selected;
        const char *item;
        QStringList lines;
        QList<int> selectedAfter;
    };
    // Worked case: moving {1, 2} down lifts row 3 above them, giving 0, 3, 1, 2, 4, 5 with {2, 3}
    // selected; a selection already at the top or bottom edge stays where it is.
    const Case cases[] = {
        {"the first row up does nothing", {0}, "m_Up", kSix, {0}},
        {"a row up", {2}, "m_Up", six({0, 2, 1, 3, 4, 5}), {1}},
        {"two rows up", {2, 3}, "m_Up", six({0, 2, 3, 1, 4, 5}), {1, 2}},
        {"a row down", {2}, "m_Down", six({0, 1, 3, 2, 4, 5}), {3}},
        {"two rows down by one row", {1, 2}, "m_Down", six({0, 3, 1, 2, 4, 5}), {2, 3}},
        {"the second to last row down becomes the last", {4}, "m_Down", six({0, 1, 2, 3, 5, 4}), {5}},
        {"the last row down stays the last", {5}, "m_Down", kSix, {5}},
        {"the last two rows down stay", {4, 5}, "m_Down", kSix, {4, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fill(kSix);
        select(c.selected);
        menuItem(c.item)->trigger();
        EXPECT_EQ(s(lines()), s(c.lines));
        EXPECT_EQ(editor->SelectedRows(), c.selectedAfter);
        expectRowsShowLines();
    }
}

TEST_F(EasyEditorRows, TheRowsMenuOpensOnlyOverASelection)
{
    const QPoint at = rowCentre(1);
    select({});
    // The signal is emitted directly, so the slot decides without a real right click; the menu
    // must stay hidden while nothing is selected.
    emit editor->L->customContextMenuRequested(at);
    EXPECT_FALSE(editor->PopupMenu1->isVisible());
    select({1});
    emit editor->L->customContextMenuRequested(at);
    EXPECT_TRUE(editor->PopupMenu1->isVisible());
    editor->PopupMenu1->hide();
}

TEST_F(EasyEditorRows, AClipboardThatRefusesChangesNothing)
{
    int attempts = 0;
    // The editor writes through ClipboardWrite, here replaced by a function that counts its calls
    // and always refuses.
    editor->ClipboardWrite = [&](const QString &) {
        ++attempts;
        return false;
    };
    // The clipboard is set beforehand, so the check after each command proves that the text was
    // left as it was.
    QApplication::clipboard()->setText(QStringLiteral("Hide\r\n"));
    // Up, down and the Ctrl drag also go through ClipboardWrite, as the attempt count below shows.
    const std::pair<const char *, std::function<void()>> commands[] = {
        {"cut", [this] { key(Qt::Key_X, Qt::ControlModifier); }},
        {"up", [this] { menuItem("m_Up")->trigger(); }},
        {"down", [this] { menuItem("m_Down")->trigger(); }},
        {"Ctrl and the mouse", [this] { pressCtrl(); drag(rowCentre(2), rowCentre(4)); }},
    };
    for (const auto &[what, command] : commands) {
        SCOPED_TRACE(what);
        attempts = 0;
        select({2});
        command();
        // Every command makes ten write attempts before giving up, and then leaves both the rows
        // and the clipboard untouched.
        EXPECT_EQ(attempts, 10);
        EXPECT_EQ(lines(), kSix);
        EXPECT_EQ(clipboard(), QStringLiteral("Hide\r\n"));
        expectRowsShowLines();
    }
}

TEST_F(EasyEditorRows, CtrlAndTheMouseMoveTheSelectedRows)
{
    struct Case {
        const char *what;
        QList<int> selected;
        // Whether pressCtrl runs before the drag.
        bool ctrl;
        int from, to;   // rows; -1 below the last row
        QStringList lines;
        QList<int> selectedAfter;   // not checked when the rows stay
    };
    // Worked cases: row 1 dragged to row 4 goes after it (0, 2, 3, 4, 1, 5), row 4 dragged to row
    // 1 goes before it (0, 4, 1, 2, 3, 5); the last five cases move nothing.
    const Case cases[] = {
        {"a row down goes after the release row", {1}, true, 1, 4, six({0, 2, 3, 4, 1, 5}), {4}},
        {"a row up goes before it", {4}, true, 4, 1, six({0, 4, 1, 2, 3, 5}), {1}},
        {"two rows down", {1, 2}, true, 1, 4, six({0, 3, 4, 1, 2, 5}), {3, 4}},
        {"two rows onto the last row", {1, 2}, true, 1, 5, six({0, 3, 4, 5, 1, 2}), {4, 5}},
        {"two rows up", {3, 4}, true, 4, 0, six({3, 4, 0, 1, 2, 5}), {0, 1}},
        {"released on the pressed row", {2}, true, 2, 2, kSix, {}},
        {"without Ctrl", {1}, false, 1, 4, kSix, {}},
        {"every row selected", {0, 1, 2, 3, 4, 5}, true, 1, 4, kSix, {}},
        {"released below the rows", {1}, true, 1, -1, kSix, {}},
        {"pressed while nothing was selected", {}, true, 1, 4, kSix, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fill(kSix);
        select(c.selected);
        if (c.ctrl)
            pressCtrl();
        drag(rowCentre(c.from), c.to < 0 ? belowTheRows() : rowCentre(c.to));
        EXPECT_EQ(s(lines()), s(c.lines));
        // When the rows stay as they were, the selection is not checked.
        if (c.lines != kSix) {
            EXPECT_EQ(editor->SelectedRows(), c.selectedAfter);
        }
        expectRowsShowLines();
    }
    // The Ctrl of a key press serves one release.
    fill(kSix);
    // A single pressCtrl is followed by two drags: the first one releases on the pressed row and
    // moves nothing, yet it uses up the Ctrl, so the second drag moves nothing either.
    select({1});
    pressCtrl();
    drag(rowCentre(1), rowCentre(1));
    drag(rowCentre(1), rowCentre(3));
    EXPECT_EQ(lines(), kSix);
}

TEST_F(EasyEditorRows, ButtonsDraggedIntoTheListInsertWhereTheyAreDropped)
{
    // The registered dialog's reply becomes its line, and services.object supplies the object, so
    // SpeedButton61 yields "Button_1.Hide".
    addDialog(QStringLiteral("f_CopyFile"));
    replies[QStringLiteral("f_CopyFile")] = QStringLiteral("CopyFile(a,b,tcStream)");
    services.object = QStringLiteral("Button_1");
    // The press sets an override cursor; the release clears it, and because it falls outside the
    // button it arms a drop instead of clicking.
    const auto dragButton = [this](const char *name) {
        QToolButton *b = button(name);
        editor->PageControl2->setCurrentWidget(b->parentWidget());
        sendMouse(b, QEvent::MouseButtonPress, QPoint(5, 5));
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        // Released outside the button: no click, a drop is armed.
        sendMouse(b, QEvent::MouseButtonRelease, QPoint(-40, 200));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    };
    // A plain move with no button held over the list places the armed drop at that point.
    const auto moveOver = [this](QPoint at) { sendMouse(editor->L->viewport(), QEvent::MouseMove, at, Qt::NoButton); };

    struct Case {
        const char *what;
        const char *button;
        int row;   // -1 below the rows
        QStringList lines;
        const char *warning = nullptr;
    };
    // Worked cases: SpeedButton15 over row 2 inserts Close before it, a drop below the rows
    // appends, and b_Include, whose dialog is not installed, changes nothing and shows one warning
    // without any exception reaching the application.
    const Case cases[] = {
        {"a fixed line before the row", "SpeedButton15", 2, {"Close", "Hide", "Close", "WinSleep", "FullScreen", "RePaint", "MciStop"}},
        {"below the rows it is appended", "SpeedButton16", -1, {"Close", "Hide", "WinSleep", "FullScreen", "RePaint", "MciStop", "Hide"}},
        {"a dialog's line", "b_CopyFile", 0, {"CopyFile(a,b,tcStream)", "Close", "Hide", "WinSleep", "FullScreen", "RePaint", "MciStop"}},
        {"an object line", "SpeedButton61", 5, {"Close", "Hide", "WinSleep", "FullScreen", "RePaint", "Button_1.Hide", "MciStop"}},
        {"a dialog that is not installed", "b_Include", 1, kSix,
         "Действие \"f_Include\" не установлено. Дополнительные действия устанавливаются кнопкой \"Другие действия\"."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fill(kSix);
        // Errors and messages are cleared per case, so each check sees only that case's drop.
        caughtErrors().clear();
        messages.clear();
        dragButton(c.button);
        moveOver(c.row < 0 ? belowTheRows() : rowCentre(c.row));
        // One drop per release.
        moveOver(rowCentre(0));
        EXPECT_EQ(s(lines()), s(c.lines));
        EXPECT_EQ(messages, c.warning ? QStringList{QString::fromUtf8(c.warning)} : QStringList());
        EXPECT_TRUE(caughtErrors().isEmpty());
        expectRowsShowLines();
    }

    // 100 ms after the release the drop is gone.
    fill(kSix);
    dragButton("SpeedButton15");
    // The release starts DropTimer; once it stops, a move over the list adds nothing.
    EXPECT_TRUE(editor->DropTimer->isActive());
    test::waitUntil([this] { return !editor->DropTimer->isActive(); }, "the armed drop's timer");
    moveOver(rowCentre(1));
    EXPECT_EQ(lines(), kSix);
    // A click appends once; moving over the list afterwards adds nothing.
    click("SpeedButton15");
    moveOver(rowCentre(1));
    EXPECT_EQ(lines(), six({0, 1, 2, 3, 4, 5, 0}));
}
