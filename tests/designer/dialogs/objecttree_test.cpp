// The object tree window (layout, selection, popup, rename, docking and freeing, its config.ini
// section) and the quick replace (texts, objects, the memo's formatting, all forms).
#include "common/klvedittext.h"
#include "common/modalhook.h"
#include "designer/dialogs/fastchange.h"
#include "designer/dialogs/objecttree.h"
#include "designer/project/quickreplace.h"
#include "designer/shell/startup.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "designer_fixture.h"
#include "inspector_fixture.h"
#include "objects/qprogressbar.h"
#include "platform/inifile.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QWindow>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

class ObjectTree : public InspectorTest {
protected:
    // Runs the base setup, then opens the inspector for Form1; the ASSERT in SetUp stops the test
    // before its body if no window was made.
    void SetUp() override
    {
        InspectorTest::SetUp();
        ShowObjectInspector(Form1);
        ASSERT_TRUE(ObjectInspector);
        showWindow(ObjectInspector);
    }
    void TearDown() override
    {
        // Each active popup is closed in turn until none is left, so a menu left open by a failing
        // check does not reach the base teardown or the next test.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        InspectorTest::TearDown();
    }

    QTreeWidget *tree() const { return ObjectInspector->TreeView1; }
    QTreeWidgetItem *node(const QString &text) const
    {
        // MatchRecursive also searches below the root, and value(0) gives nullptr when no node has
        // this exact text.
        const QList<QTreeWidgetItem *> found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }
    // The centre of the node's rectangle in viewport coordinates, which is where the mouse events
    // must go.
    QPoint at(const QString &text) const { return tree()->visualItemRect(node(text)).center(); }
    void clickNode(const QString &text, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, mods, at(text));
        // Lets the tree's selection change reach the surface before the caller checks it.
        QApplication::processEvents();
    }
    // Lists the root and its direct children only, each as "text:image", for example "Button1:1";
    // deeper nodes do not appear.
    QStringList nodes() const
    {
        QStringList out;
        QTreeWidgetItem *root = tree()->topLevelItem(0);
        out << root->text(0) + u':' + QString::number(ObjectTreeNodeImage(root));
        for (int i = 0; i < root->childCount(); ++i)
            out << root->child(i)->text(0) + u':' + QString::number(ObjectTreeNodeImage(root->child(i)));
        return out;
    }
    // The right button on a node: the surface's menu opens, and Esc closes it.
    void rightClick(const QString &text)
    {
        // The menu is checked while the button is still down, so it must open on the press and not
        // on the release.
        QTest::mousePress(tree()->viewport(), Qt::RightButton, {}, at(text));
        EXPECT_EQ(QApplication::activePopupWidget(), surface->Pop);
        QTest::mouseRelease(tree()->viewport(), Qt::RightButton, {}, at(text));
        // Esc goes to the menu itself; the next check proves that no popup is left.
        QTest::keyClick(surface->Pop, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    QStringList selectedOnSurface() const { return surface->SelectedObjectNames(); }
};

// Creates the objects in the order the tree is expected to list them, then checks the tree's look,
// its updates on deletion and which nodes can be edited.
TEST_F(ObjectTree, ListsTheFormsObjectsInComponentOrderAndFollowsTheSurface)
{
    make(QStringLiteral("TVLNButton"), QStringLiteral("Button1"));
    make(QStringLiteral("TVLNLabel"), QStringLiteral("Label1"));
    make(QStringLiteral("TVLNMemo"), QStringLiteral("Memo1"));
    make(QStringLiteral("TVLNTimer"), QStringLiteral("Timer2"));
    make(QStringLiteral("TVLNSkinBtn"), QStringLiteral("Skin1"));
    // The root is the form with image 0; each child carries the number that the tree gives its
    // type.
    EXPECT_EQ(nodes(), (QStringList{"MainForm:0", "Button1:1", "Label1:3", "Memo1:7", "Timer2:13", "Skin1:15"}));
    EXPECT_TRUE(tree()->topLevelItem(0)->isExpanded());
    EXPECT_EQ(tree()->indentation(), 25);
    EXPECT_EQ(tree()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(ObjectInspector->List->currentText(), QStringLiteral("MainForm"));
    // Objects that go are gone from the tree as well.
    select({QStringLiteral("Memo1")});
    // Deletes the selection, which is only Memo1 after the select call.
    Form1->a_DelObjClick();
    EXPECT_FALSE(nodes().contains(QStringLiteral("Memo1:7")));
    // Only object nodes can be edited in place; the form's root cannot.
    EXPECT_FALSE(tree()->topLevelItem(0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(node(QStringLiteral("Label1"))->flags() & Qt::ItemIsEditable);
    // A fixed size, so the screenshot does not depend on the window's earlier size.
    ObjectInspector->resize(220, 300);
    saveScreenshot(ObjectInspector, QStringLiteral("../dialogs/objecttree.png"));
}

// Checks that clicks in the tree select on the surface, and how the right button treats one
// selected node and several.
TEST_F(ObjectTree, ClicksSelectOnTheSurfaceAndTheRightButtonKeepsASelectionOfSeveral)
{
    make(QStringLiteral("TVLNButton"), QStringLiteral("Button1"));
    make(QStringLiteral("TVLNLabel"), QStringLiteral("Label1"));
    make(QStringLiteral("TVLNEdit"), QStringLiteral("Edit1"));

    clickNode(QStringLiteral("Label1"));
    EXPECT_EQ(selectedOnSurface(), QStringList{QStringLiteral("Label1")});
    // The global node name follows the last node clicked, and the main window's name field shows
    // the same object.
    EXPECT_EQ(ObjectTreeNodeName, QStringLiteral("Label1"));
    EXPECT_EQ(surface->CurrentObject(), object(QStringLiteral("Label1")));
    EXPECT_EQ(Form1->o_name->text(), QStringLiteral("Label1"));
    // Ctrl adds Button1 without dropping Label1.
    clickNode(QStringLiteral("Button1"), Qt::ControlModifier);
    // The surface takes the nodes in the order they were selected; the focused one is current.
    EXPECT_EQ(selectedOnSurface(), (QStringList{"Label1", "Button1"}));
    EXPECT_EQ(surface->CurrentObject(), object(QStringLiteral("Button1")));

    // Several selected: the right button only opens the surface's menu.
    rightClick(QStringLiteral("Edit1"));
    // Edit1, under the mouse, is neither added to the tree's selection nor selected on the
    // surface.
    EXPECT_EQ(tree()->selectedItems().size(), 2);
    EXPECT_EQ(selectedOnSurface(), (QStringList{"Label1", "Button1"}));

    // One selected: the node under the mouse is selected alone, on the surface too.
    clickNode(QStringLiteral("Edit1"));
    ASSERT_EQ(selectedOnSurface(), QStringList{QStringLiteral("Edit1")});
    rightClick(QStringLiteral("Label1"));
    EXPECT_EQ(tree()->selectedItems(), QList<QTreeWidgetItem *>{node(QStringLiteral("Label1"))});
    EXPECT_EQ(selectedOnSurface(), QStringList{QStringLiteral("Label1")});
    EXPECT_EQ(surface->CurrentObject(), object(QStringLiteral("Label1")));
}

// Each typed name is tried as an inline rename of Label1; only the last one is expected to be
// taken.
TEST_F(ObjectTree, RenamingANodeFollowsTheMainWindowsRules)
{
    make(QStringLiteral("TVLNButton"), QStringLiteral("Button1"));
    make(QStringLiteral("TVLNLabel"), QStringLiteral("Label1"));
    struct Case {
        const char *typed;
        bool accepted;
    };
    // The accepted name comes last: the refused ones are tried on Label1.
    const Case cases[] = {{"1st", false}, {"bUTTON1", false}, {"Имя", false}, {"Title_2", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The collectors are cleared so each case counts only its own messages and errors.
        errors.clear();
        messages.clear();
        const QString old = QStringLiteral("Label1");
        // A click on a node already selected would start an edit of its own.
        clickNode(QStringLiteral("Button1"));
        clickNode(old);
        // Opens the editor directly; the QLineEdit it makes is a child of the viewport.
        tree()->editItem(node(old));
        auto *editor = tree()->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // Select all so the typed text replaces the old name instead of being added to it.
        editor->selectAll();
        for (QChar ch : QString::fromUtf8(c.typed))
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        // Return commits the editor, and that starts the rename.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        const QString now = QString::fromUtf8(c.typed);
        // A refused name is the user's mistake, never the error dialog.
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        if (c.accepted) {
            EXPECT_TRUE(messages.isEmpty());
            // The new name must resolve to the same widget through the fixture and through the
            // surface, and must show in the node, in the global name and in the main window's
            // list.
            EXPECT_EQ(object(now), surface->FindComponent(now));
            EXPECT_NE(object(now), nullptr);
            EXPECT_EQ(node(now)->text(0), now);
            EXPECT_EQ(ObjectTreeNodeName, now);
            EXPECT_GE(Form1->box->findText(now), 0);
        } else {
            // Said why, and nothing changed.
            EXPECT_EQ(messages.size(), 1);
            EXPECT_NE(node(old), nullptr);
            EXPECT_NE(object(old), nullptr);
            // Guards against the case-only variant of Button1 renaming the other object.
            EXPECT_EQ(object(QStringLiteral("Button1"))->objectName(), QStringLiteral("Button1"));
            EXPECT_EQ(ObjectTreeNodeName, old);
        }
    }
}

// A rename made in the main window's name field must reach the tree, where the node keeps its
// place and its image 7.
TEST_F(ObjectTree, ARenameInTheInspectorsNameFieldShowsInTheTree)
{
    make(QStringLiteral("TVLNButton"), QStringLiteral("Button1"));
    make(QStringLiteral("TVLNMemo"), QStringLiteral("Memo_1"));
    select({QStringLiteral("Memo_1")});
    Form1->o_name->setText(QStringLiteral("Notes"));
    QTest::keyClick(Form1->o_name, Qt::Key_Return);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(Form1->box->currentText(), QStringLiteral("Notes"));
    EXPECT_EQ(nodes(), (QStringList{"MainForm:0", "Button1:1", "Notes:7"}));
}

// A floating close only hides the window, while a docked close frees it; the menu action N59
// brings the window back in both cases.
TEST_F(ObjectTree, ThePinDocksKeepingTheSizeAndADockedCloseFreesTheWindow)
{
    TObjectInspector *window = ObjectInspector;
    EXPECT_TRUE(window->isWindow());
    // Floating, a close only hides it.
    window->close();
    // Runs any pending deleteLater now, so a deletion would already show in the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ObjectInspector, window);
    EXPECT_FALSE(window->isVisible());
    Form1->findChild<QAction *>(QStringLiteral("N59"))->trigger();
    EXPECT_TRUE(window->isVisible());

    window->resize(230, 280);
    // The pin button docks the window into the main window's Workspace at its floating size.
    click(window->SpeedButton1);
    EXPECT_FALSE(window->IsPinned());
    EXPECT_FALSE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), Form1->Workspace);
    EXPECT_EQ(window->size(), QSize(230, 280));
    EXPECT_TRUE(window->DockCaption->isVisible());
    saveScreenshot(Form1, QStringLiteral("../dialogs/objecttree-docked.png"));

    click(window->DockClose);
    // After the deferred delete, the global pointer reads null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ObjectInspector);
    // The window made again starts pinned and floating, with the current form already in its tree.
    Form1->findChild<QAction *>(QStringLiteral("N59"))->trigger();
    ASSERT_TRUE(ObjectInspector);
    EXPECT_TRUE(ObjectInspector->IsPinned());
    EXPECT_TRUE(ObjectInspector->isWindow());
    EXPECT_TRUE(ObjectInspector->isVisible());
    EXPECT_EQ(ObjectInspector->TreeView1->topLevelItem(0)->text(0), QStringLiteral("MainForm"));
}

// Checks the window's flags and its transient parent, both as first made and after a dock and
// undock.
TEST_F(ObjectTree, FloatingItStaysWithTheMainWindowAndUnderItsDialogs)
{
    // A tool window of the main window, which the window manager keeps above that window;
    // no stay-on-top hint, which would lift it over every dialog too.
    TObjectInspector *window = ObjectInspector;
    // The second pass docks and pins again, so the flags must come back as they were when the
    // window was made.
    for (bool redocked : {false, true}) {
        SCOPED_TRACE(redocked ? "pinned again after docking" : "as made");
        if (redocked) {
            click(window->SpeedButton1);
            ASSERT_FALSE(window->isWindow());
            click(window->SpeedButton1);
        }
        ASSERT_TRUE(window->isWindow());
        EXPECT_EQ(window->windowType(), Qt::Tool);
        EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_FALSE(window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        // The native window's transient parent is the main window's native window.
        EXPECT_EQ(window->windowHandle()->transientParent(), Form1->windowHandle());
    }
    // Its caption has room for the whole title.
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The width must cover the title in bold plus 48 pixels; a title 120 pixels wide needs a width
    // of at least 168.
    EXPECT_GE(window->width(), QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 3 * 16);
}

// Checks that the floating window's frame and its inside come back unchanged after a restart.
TEST_F(ObjectTree, ComesBackWhereItWasAfterARestart)
{
    // The window's frame has a border here as under a window manager: x and y name where the
    // frame was, w and h the inside, and the next start puts both back.
    TObjectInspector *window = ObjectInspector;
    window->move(300, 200);
    window->resize(300, 340);
    QApplication::processEvents();
    // Both rectangles are taken once; the second run then checks that a position saved from a
    // restored window does not drift by the border.
    const QRect frame = window->frameGeometry(), inside = window->geometry();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Each run closes the main window with the No answer, frees the forms and starts again
        // from config.ini.
        ASSERT_TRUE(closeWith(QMessageBox::No));
        shutdownForms();
        ASSERT_TRUE(start());
        ASSERT_TRUE(ObjectInspector);
        showWindow(ObjectInspector);
        EXPECT_EQ(ObjectInspector->frameGeometry(), frame);
        EXPECT_EQ(ObjectInspector->geometry(), inside);
    }
}

// Brought back at start, floating, docked or placed for the first time, the tree shows the
// form on the surface at once, before any project is opened.
TEST_F(ObjectTree, RestoredAtStartItShowsTheFormBeforeAProjectOpens)
{
    // Three [ObjInspector] sections: floating with style=3, docked with style=0 and an inner
    // geometry, and none at all.
    const QStringList sections[] = {
        {QStringLiteral("[ObjInspector]"), QStringLiteral("style=3"), QStringLiteral("Visible=1")},
        {QStringLiteral("[ObjInspector]"), QStringLiteral("style=0"), QStringLiteral("Visible=1"), QStringLiteral("x=10"),
         QStringLiteral("y=12"), QStringLiteral("w=150"), QStringLiteral("h=210")},
        {},
    };
    for (const QStringList &section : sections) {
        SCOPED_TRACE(section.join(u' ').toStdString());
        ASSERT_TRUE(closeWith(QMessageBox::No));
        shutdownForms();
        // The [main] lines come first and the case's section is appended after them.
        writeLines(QStringLiteral("config.ini"), QStringList{QStringLiteral("[main]"), QStringLiteral("temples=0"),
                                                             QStringLiteral("tips=0"), QStringLiteral("state=0")}
                                                     + section);
        ASSERT_TRUE(start());
        ASSERT_TRUE(ObjectInspector);
        EXPECT_TRUE(ObjectInspector->isVisible());
        // No project is open, so the only top-level node is the form on the surface, with image 0
        // and no children.
        ASSERT_EQ(tree()->topLevelItemCount(), 1);
        EXPECT_FALSE(Form1->CurrentFormName().isEmpty());
        EXPECT_EQ(nodes(), QStringList{Form1->CurrentFormName() + QStringLiteral(":0")});
        EXPECT_TRUE(tree()->topLevelItem(0)->isExpanded());
        // The screenshot is taken only in the case with no section.
        if (section.isEmpty())
            saveScreenshot(ObjectInspector, QStringLiteral("object-tree-at-start.png"));
    }
}

// Each case writes an ini file, builds the window from it, then writes the window's state back and
// checks what is left afterwards.
TEST_F(ObjectTree, ConfigSectionDecidesHowTheWindowStarts)
{
    struct Case {
        const char *name;
        QStringList section;   // without its header; empty: no section
        bool exists, visible, pinned;
    };
    const Case cases[] = {
        {"no section: shown", {}, true, true, true},
        {"docked and closed: freed", {"style=0", "Visible=0"}, false, false, false},
        {"on top and closed: hidden", {"style=3", "Visible=0"}, true, false, true},
        {"docked and open", {"style=0", "Visible=1", "x=10", "y=12", "w=150", "h=210"}, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Frees the window from the earlier case so ReadObjectInspectorConfig starts with none.
        delete ObjectInspector;
        QStringList lines{QStringLiteral("[main]")};
        if (!c.section.isEmpty())
            lines << QStringLiteral("[ObjInspector]") << c.section;
        writeLines(QStringLiteral("case.ini"), lines);
        ReadObjectInspectorConfig(IniFile(path(QStringLiteral("case.ini"))), Form1);
        // Only the docked and closed case leaves no window at all.
        ASSERT_EQ(bool(ObjectInspector), c.exists);
        if (!c.exists)
            continue;
        EXPECT_EQ(ObjectInspector->isVisible(), c.visible);
        EXPECT_EQ(ObjectInspector->IsPinned(), c.pinned);
        // With w=150, x, y, w and h are taken as the inner geometry of the docked window.
        if (c.section.contains(QStringLiteral("w=150"))) {
            EXPECT_EQ(ObjectInspector->geometry(), QRect(10, 12, 150, 210));
        }

        // At exit the window's state is written back and the window closed.
        IniFile out(path(QStringLiteral("out.ini")));
        // The section is erased so every value read below comes from this one write.
        out.eraseSection(QStringLiteral("ObjInspector"));
        const QRect geometry = ObjectInspector->geometry();
        WriteObjectInspectorConfig(out);
        const QString s = QStringLiteral("ObjInspector");
        // The default is the opposite of the expected value and the other defaults are -1, so a
        // key that was never written fails its check.
        EXPECT_EQ(out.readBool(s, QStringLiteral("Visible"), !c.visible), c.visible);
        // A pinned window is written as style 3, a docked one as style 0.
        EXPECT_EQ(out.readInteger(s, QStringLiteral("style"), -1), c.pinned ? 3 : 0);
        EXPECT_EQ(out.readInteger(s, QStringLiteral("w"), -1), geometry.width());
        EXPECT_EQ(out.readInteger(s, QStringLiteral("h"), -1), geometry.height());
        // The write closes the window; after the deferred delete only a pinned window is still
        // there.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(bool(ObjectInspector), c.pinned);
    }
    IniFile none(path(QStringLiteral("none.ini")));
    delete ObjectInspector;
    // With no window at all, Visible is written as 0.
    WriteObjectInspectorConfig(none);
    EXPECT_EQ(none.readInteger(QStringLiteral("ObjInspector"), QStringLiteral("Visible"), -1), 0);
}

// At the first start the tree goes beside the inspector column, below the bars; the window
// system gives the main window its maximised size only after it is shown, and the tree then
// takes its place again, off the form's corner.
TEST_F(ObjectTree, WithoutASectionItGoesBesideTheInspectorColumnOfTheShownWindow)
{
    delete ObjectInspector;
    // Only a [main] section, so the window is placed as at a first start.
    writeLines(QStringLiteral("first.ini"), {QStringLiteral("[main]")});
    Form1->resize(600, 400);
    ReadObjectInspectorConfig(IniFile(path(QStringLiteral("first.ini"))), Form1);
    ASSERT_TRUE(ObjectInspector);
    const auto besideTheColumn = [] {
        const QRect area = Form1->ObjectTreeArea();
        // The right edge sits 15 pixels inside the area's right edge; for an area spanning x 0 to
        // 399, right()+1 is 400 and the edge falls at 385.
        EXPECT_EQ(ObjectInspector->x() + ObjectInspector->width(), area.right() + 1 - 15);
        // The window's top is 50 pixels below the top of the area.
        EXPECT_EQ(ObjectInspector->y(), area.top() + 50);
    };
    besideTheColumn();
    // Stands in for the main window's later maximised size; once the events are processed the
    // window must follow the larger area.
    Form1->resize(1200, 800);
    QApplication::processEvents();
    besideTheColumn();
    // It has really moved: the bound is where its right edge would sit in a 600-pixel-wide window.
    EXPECT_GT(ObjectInspector->x(), 600 - 15 - ObjectInspector->width());

    // Once placed, later changes of the main window leave it where it is.
    const QPoint placed = ObjectInspector->pos();
    // After the first placement, a later resize must leave the position as it is.
    Form1->resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(ObjectInspector->pos(), placed);
}

// Choosing a form in the inspector's list switches the surface to it, and choosing the first form
// again brings its objects back.
TEST_F(ObjectTree, ChoosingAFormInTheListOpensIt)
{
    make(QStringLiteral("TVLNLabel"), QStringLiteral("Label1"));
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("About")});
    Form1->SwitchToForm(0);
    // The list is refilled by hand after the form names change; it must then hold both forms.
    ObjectInspector->RefreshTree();
    ASSERT_EQ(ObjectInspector->List->count(), 2);
    chooseEntry(ObjectInspector->List, QStringLiteral("About"));
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("About"));
    // About has no objects, so only its root is shown.
    EXPECT_EQ(nodes(), QStringList{QStringLiteral("About:0")});
    EXPECT_EQ(ObjectInspector->List->currentText(), QStringLiteral("About"));
    chooseEntry(ObjectInspector->List, QStringLiteral("MainForm"));
    EXPECT_EQ(nodes(), (QStringList{"MainForm:0", "Label1:3"}));
}

// --- quick replace ------------------------------------------------------------------------------

TEST(QuickReplaceText, FirstMatchWithoutCaseEveryMatchWithIt)
{
    // Without matchCase only the first match changes, found in any case; with matchCase every
    // match of that exact case changes, as "an" in "banana" becomes "bANANa".
    struct Case {
        const char *text, *find, *replacement;
        bool matchCase;
        const char *result;
    };
    // The replacement is put in as written and never takes the case of the match ("ПРИВЕТ" becomes
    // "пока"); an empty or too long search string leaves the text as it was.
    const Case cases[] = {
        {"Alpha", "a", "b", false, "blpha"},
        {"Alpha", "a", "b", true, "Alphb"},
        {"banana", "an", "AN", true, "bANANa"},
        {"Ёлка и ёж", "ё", "е", false, "елка и ёж"},
        {"ПРИВЕТ", "привет", "пока", false, "пока"},
        {"text", "", "x", false, "text"},
        {"text", "", "x", true, "text"},
        {"abc", "abcd", "x", false, "abc"},
    };
    // On failure, the text and the search string are printed to show which case failed.
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceInText(QString::fromUtf8(c.text), QString::fromUtf8(c.find), QString::fromUtf8(c.replacement),
                                c.matchCase),
                  QString::fromUtf8(c.result))
            << c.text << " / " << c.find;
}

// The Image and the Shape have no text, and the Edit's text still holds an "a".
TEST_F(ObjectTree, ReplaceInObjectsLeavesObjectsWithoutTextAndKeepsTheMemosFormatting)
{
    make(QStringLiteral("TVLNLabel"), QStringLiteral("Label1"))->setProperty("Caption", QStringLiteral("Alpha"));
    make(QStringLiteral("TVLNImage"), QStringLiteral("Image1"));
    make(QStringLiteral("TVLNShape"), QStringLiteral("Shape1"));
    make(QStringLiteral("TVLNEdit"), QStringLiteral("Edit1"))->setProperty("Text", QStringLiteral("no match"));
    auto *memo = qobject_cast<QTextEdit *>(make(QStringLiteral("TVLNMemo"), QStringLiteral("Memo1")));
    ASSERT_NE(memo, nullptr);
    // The memo's HTML gives runs of plain, bold and italic text, which a replace must keep.
    memo->setHtml(QStringLiteral("<p>Plain <b>alpha</b> and <i>ALPHA</i></p>"));

    // Gives each changed object with its new text; objects without text, such as Image1 and
    // Shape1, are left out.
    const QList<ReplacedObject> changed = ReplaceInObjects(QStringLiteral("a"), QStringLiteral("b"), *surface, false);
    QStringList names;
    for (const ReplacedObject &o : changed)
        names << o.object + u'=' + o.text;
    // In the memo, the first "a" to match is in "Plain"; its text comes back ending in CRLF.
    EXPECT_EQ(names, (QStringList{"Label1=blpha", "Edit1=no mbtch", "Memo1=Plbin alpha and ALPHA\r\n"}));
    EXPECT_EQ(object(QStringLiteral("Label1"))->property("Caption").toString(), QStringLiteral("blpha"));

    const QList<ReplacedObject> words =
        ReplaceInObjects(QStringLiteral("ALPHA"), QStringLiteral("omega"), *surface, true);
    // With matchCase only the memo holds "ALPHA".
    EXPECT_EQ(words.size(), 1);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Plbin alpha and omega"));
    // The bold word and the italic replacement keep their formats.
    QTextCursor cursor(memo->document());
    // The char format at a position is the one of the character before it: position 8 reads the
    // "l" of the bold "alpha" (6 to 10), and position 3 reads the plain "b".
    cursor.setPosition(8);
    EXPECT_TRUE(cursor.charFormat().font().bold());
    cursor.setPosition(memo->toPlainText().size());
    EXPECT_TRUE(cursor.charFormat().font().italic());
    cursor.setPosition(3);
    EXPECT_FALSE(cursor.charFormat().font().bold());
}

// Adds three forms and a driver for the quick replace dialog, run through the main window's N16
// action.
class QuickReplace : public ObjectTree {
protected:
    // Three forms with one object each; the second is selected at the end.
    void makeForms()
    {
        Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("Second"), QStringLiteral("Third")});
        Form1->SwitchToForm(0);
        make(QStringLiteral("TVLNLabel"), QStringLiteral("Label1"))->setProperty("Caption", QStringLiteral("Alpha one"));
        Form1->SwitchToForm(1);
        make(QStringLiteral("TVLNLabel"), QStringLiteral("Label2"))->setProperty("Caption", QStringLiteral("alpha two alpha"));
        Form1->SwitchToForm(2);
        make(QStringLiteral("TVLNButton"), QStringLiteral("Button3"))->setProperty("Caption", QStringLiteral("ALPHA three"));
        Form1->SwitchToForm(1);
    }
    void replace(const QString &find, const QString &with, bool allForms, const std::function<void(TFastChange &)> &after = {})
    {
        // modalHook is called with the dialog that is about to run modally; dialogs of any other
        // type are left alone.
        modalHook = [&](QDialog &dialog) {
            auto *d = qobject_cast<TFastChange *>(&dialog);
            if (!d)
                return;
            d->Edit1->setText(find);
            d->Edit2->setText(with);
            // Clicked only when its state differs, so the box ends equal to allForms whatever its
            // state at the start.
            if (d->CheckBox2->isChecked() != allForms)
                click(d->CheckBox2);
            click(d->Button1);
            // The dialog stays open.
            EXPECT_TRUE(d->isVisible());
            if (after)
                after(*d);
            click(d->Button2);
        };
        // The dialog runs and closes inside this call, which is why the lambda can capture the
        // arguments by reference; the hook is reset so later dialogs are not affected.
        Form1->findChild<QAction *>(QStringLiteral("N16"))->trigger();
        modalHook = nullptr;
    }
};

// Replacing in all forms writes each form's file and brings the surface back to Second, which was
// shown before.
TEST_F(QuickReplace, AllFormsAreReplacedInAndSavedAndTheSurfaceEndsOnTheFormSelectedBefore)
{
    makeForms();
    replace(QStringLiteral("alpha"), QStringLiteral("omega"), true, [](TFastChange &d) {
        EXPECT_FALSE(d.PROG->isVisible());
        // With three forms, the progress bar is left at a maximum of 2 and a position of 2, and it
        // is hidden.
        EXPECT_EQ(d.PROG->maximum(), 2);
        EXPECT_EQ(d.PROG->position(), 2);
        EXPECT_TRUE(d.Button1->isEnabled());
        EXPECT_FALSE(Form1->Panel5->isVisible());
        // The progress bar as it shows while the forms are replaced in.
        d.PROG->show();
        d.PROG->setPosition(1);
        QApplication::processEvents();
        saveScreenshot(&d, QStringLiteral("../dialogs/fastchange.png"));
        d.PROG->hide();
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm.vnf")).contains("Caption=\"omega one\""));
    // The shown form's result is read from Second.vnb and the others from .vnf; in each caption
    // only the first match changes.
    EXPECT_TRUE(read(QStringLiteral("Project/Second.vnb")).contains("Caption=\"omega two alpha\""));
    EXPECT_TRUE(read(QStringLiteral("Project/Third.vnf")).contains("Caption=\"omega three\""));
    // The shown form and both form lists are back on Second, and the tree shows its object.
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("Second"));
    EXPECT_EQ(Form1->ListBox1->currentRow(), 1);
    EXPECT_EQ(Form1->ListForm->currentIndex(), 1);
    ASSERT_NE(object(QStringLiteral("Label2")), nullptr);
    EXPECT_EQ(object(QStringLiteral("Label2"))->property("Caption").toString(), QStringLiteral("omega two alpha"));
    EXPECT_EQ(nodes(), (QStringList{"Second:0", "Label2:3"}));
    // A later switch saves the form shown under its own name.
    Form1->SwitchToForm(0);
    EXPECT_TRUE(read(QStringLiteral("Project/Second.vnf")).contains("Name=\"Label2\""));
    EXPECT_FALSE(read(QStringLiteral("Project/Second.vnf")).contains("Name=\"Label1\""));
}

// A replace in the current form only changes the live object; the form's file changes only when
// the form is switched away from.
TEST_F(QuickReplace, CurrentFormOnlyChangesTheSurfaceUntilTheNextSave)
{
    makeForms();
    const QByteArray third = read(QStringLiteral("Project/Third.vnf"));
    select({QStringLiteral("Label2")});
    // The search is in capitals and matchCase is off, so the first "alpha" in Label2's caption is
    // replaced.
    replace(QStringLiteral("ALPHA"), QStringLiteral("beta"), false);
    EXPECT_EQ(object(QStringLiteral("Label2"))->property("Caption").toString(), QStringLiteral("beta two alpha"));
    // The inspector shows the new caption.
    EXPECT_EQ(control<TKLVEditText>(QStringLiteral("lab_Caption"))->getText(), QStringLiteral("beta two alpha"));
    EXPECT_TRUE(read(QStringLiteral("Project/Second.vnf")).contains("Caption=\"alpha two alpha\""));
    // The other forms' files stay the same byte for byte.
    EXPECT_EQ(read(QStringLiteral("Project/Third.vnf")), third);
    Form1->SwitchToForm(0);
    EXPECT_TRUE(read(QStringLiteral("Project/Second.vnf")).contains("Caption=\"beta two alpha\""));
}

// The dialog's size after the progress bar has run must equal its size before the run.
TEST_F(QuickReplace, TheDialogKeepsItsSizeWhenTheProgressBarHasRun)
{
    makeForms();
    QSize before, after;
    modalHook = [&](QDialog &dialog) {
        auto *d = qobject_cast<TFastChange *>(&dialog);
        if (!d)
            return;
        // Lets the dialog finish its layout before its first size is read.
        QApplication::processEvents();
        before = d->size();
        QTest::keyClicks(d->Edit1, QStringLiteral("alpha"));
        QTest::keyClicks(d->Edit2, QStringLiteral("omega"));
        // One click turns on all forms; the check on Third.vnf below proves that it did.
        click(d->CheckBox2);
        click(d->Button1);
        QApplication::processEvents();
        after = d->size();
        saveScreenshot(d, QStringLiteral("../dialogs/fastchange-after-replace.png"));
        click(d->Button2);
    };
    Form1->findChild<QAction *>(QStringLiteral("N16"))->trigger();
    modalHook = nullptr;
    EXPECT_TRUE(read(QStringLiteral("Project/Third.vnf")).contains("Caption=\"omega three\""));
    EXPECT_EQ(after, before);
}

// With one form, the replace reloads that form: the old Label1 widget is gone and a new one holds
// the new caption.
TEST_F(QuickReplace, AProjectOfOneFormEndsOnItReloaded)
{
    make(QStringLiteral("TVLNLabel"), QStringLiteral("Label1"))->setProperty("Caption", QStringLiteral("Alpha"));
    const QPointer<QWidget> before = object(QStringLiteral("Label1"));
    replace(QStringLiteral("a"), QStringLiteral("b"), true, [](TFastChange &d) {
        // The progress bar's maximum and position are both 0 for a single form.
        EXPECT_EQ(d.PROG->maximum(), 0);
        EXPECT_EQ(d.PROG->position(), 0);
    });
    ASSERT_NE(object(QStringLiteral("Label1")), nullptr);
    // The QPointer reads null, so the widget from before the replace was destroyed.
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(object(QStringLiteral("Label1"))->property("Caption").toString(), QStringLiteral("blpha"));
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("MainForm"));
}

} // namespace
