/*
 * Tests for the design surface TForm2, driven through fake services, fake objects, a WindowMouse
 * and QTest key clicks. The SurfaceTest fixture builds a 480 x 320 surface with two labels and an
 * edit, registers them with SizeCtrl1 and turns it on. The tests then check the order of
 * components, selection by click and band, moving and sizing on the grid, the context menu and its
 * commands, z-order, creation mode, shortcuts, grid dots and the font helpers. SoundFiles adds a
 * temporary project folder and checks which sound copies CommitDeleted removes. DesignGridSize,
 * SelectedObjectIndex, ClipboardFromCut and PastedObjects are globals that every test shares, so
 * the fixture resets them around each test.
 */
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "designer_fixture.h"
#include "surface_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// Every test gets a fresh surface holding three user objects at known rectangles. Because they are
// created in the order a, b, c, they take component places 6, 7 and 8, right after the surface's
// six own components.
class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These globals outlive a test, so they are reset before the surface is built; otherwise a
        // grid step or cut flag left by an earlier test would change this one.
        SelectedObjectIndex = 0;
        DesignGridSize = 1;
        ClipboardFromCut = false;
        // The surface and the services point at each other. services is a member, so it exists
        // before the surface that is handed its address.
        surface = new TForm2(&services);
        services.surface = surface;
        surface->resize(480, 320);
        a = new FakeLabel(QStringLiteral("Label_1"), QRect(40, 40, 80, 40), surface);
        b = new FakeEdit(QStringLiteral("Edit_1"), QRect(200, 40, 120, 24), surface);
        c = new FakeLabel(QStringLiteral("Label_2"), QRect(40, 160, 96, 48), surface);
        showWindow(surface);
        surface->Timer1Timer(); // the grid step reaches the grips
        // Registration runs after a, b and c exist; the registration test expects exactly these
        // three to be registered.
        surface->RegisterDesignObjects(surface, surface->SizeCtrl1);
        surface->SizeCtrl1->SetActive(true);
        // The mouse is made last, once the window is shown and the grips are active.
        mouse = std::make_unique<WindowMouse>(surface);
    }
    void TearDown() override
    {
        // The mouse goes before the surface it acts on is deleted.
        mouse.reset();
        // a, b and c are not deleted here, because they were created with the surface as parent.
        delete surface;
        // PastedObjects is global; clearing it keeps pointers into this surface from reaching the
        // next test.
        PastedObjects.clear();
    }

    // Setting DesignGridSize alone is not enough, since the step reaches the grips only through
    // Timer1Timer. Every grid change in these tests therefore goes through here.
    void setGrid(int step)
    {
        DesignGridSize = step;
        surface->Timer1Timer();
    }

    FakeServices services;
    TForm2 *surface = nullptr;
    FakeLabel *a = nullptr;
    FakeEdit *b = nullptr;
    FakeLabel *c = nullptr;
    std::unique_ptr<WindowMouse> mouse;
};

TEST_F(SurfaceTest, OwnComponentsComeFirstWithTag13)
{
    const QStringList own = {"LAB", "___Sel", "___txt", "Timer1", "Pop", "SizeCtrl1"};
    ASSERT_EQ(SurfaceOwnComponentCount, own.size());
    // Six own components plus the three user objects give 9.
    ASSERT_EQ(surface->ComponentCount(), own.size() + 3);
    for (int i = 0; i < own.size(); ++i) {
        EXPECT_EQ(surface->Components(i)->objectName(), own[i]);
        EXPECT_EQ(surface->Components(i)->property("Tag").toInt(), 13);
    }
    // a is the first user object, so its place equals the own count, 6. c is third, at 8.
    EXPECT_EQ(surface->ComponentIndex(a), 6);
    EXPECT_EQ(surface->ComponentIndex(c), 8);
    // Selecting makes grips and frames on the surface; they are not components.
    surface->AddControl(a);
    surface->AddControl(b);
    EXPECT_EQ(surface->ComponentCount(), own.size() + 3);
    // ObjectList reports only user objects, in component order.
    surface->ObjectList();
    EXPECT_EQ(services.objectList, QStringList({"Label_1", "Edit_1", "Label_2"}));
    // Windows parented to the surface (dialogs, menus) are not components.
    auto *dialog = new QWidget(surface, Qt::Dialog);
    EXPECT_EQ(surface->ComponentIndex(dialog), -1);
    delete dialog;
    // A deleted object leaves the list at once.
    delete b;
    b = nullptr;
    // Deleting b drops the count to 8 and moves c up from 8 to 7.
    EXPECT_EQ(surface->ComponentCount(), own.size() + 2);
    EXPECT_EQ(surface->ComponentIndex(c), 7);
}

TEST_F(SurfaceTest, ComponentPlacesCountOnAsObjectsComeAndGo)
{
    const int first = SurfaceOwnComponentCount;
    auto *d = new FakeLabel(QStringLiteral("Label_3"), QRect(300, 160, 40, 40), surface);
    // d is the fourth user object, at first + 3 = 9.
    EXPECT_EQ(surface->ComponentIndex(d), first + 3);
    // Selecting makes and frees the grips' widgets: no component moves.
    surface->AddControl(a);
    surface->AddControl(d);
    surface->ClearCTRL();
    // One from the middle goes: the later ones move up.
    delete b;
    b = nullptr;
    // With b gone, a, c and d close up to first, first + 1 and first + 2.
    EXPECT_EQ(surface->ComponentIndex(a), first);
    EXPECT_EQ(surface->ComponentIndex(c), first + 1);
    EXPECT_EQ(surface->ComponentIndex(d), first + 2);
    EXPECT_EQ(surface->Components(first + 2), d);
    // The last goes, and a new one takes its place.
    delete d;
    // Deleting the last object, d, leaves first + 2 = 8 components.
    EXPECT_EQ(surface->ComponentCount(), first + 2);
    auto *e = new FakeEdit(QStringLiteral("Edit_2"), QRect(300, 40, 60, 24), surface);
    EXPECT_EQ(surface->ComponentIndex(e), first + 2);
    e->show();
    surface->AddControl(e);
    EXPECT_EQ(surface->CurrentObject(), e);
    // One given to another parent leaves the list.
    QWidget elsewhere;
    // a now belongs to the stack widget elsewhere, which deletes it when the test body ends; the
    // surface no longer owns it.
    a->setParent(&elsewhere);
    EXPECT_EQ(surface->ComponentIndex(a), -1);
    // a left from the front, so e moves from first + 2 to first + 1.
    EXPECT_EQ(surface->ComponentIndex(e), first + 1);
    surface->ObjectList();
    EXPECT_EQ(services.objectList, QStringList({"Label_2", "Edit_2"}));
}

TEST_F(SurfaceTest, RegisterDesignObjectsTakesOnlyUserObjects)
{
    // The edit's inner widgets and the surface's own widgets carry no Tag 0.
    EXPECT_EQ(surface->SizeCtrl1->RegisteredCount(), 3);
    auto *locked = new FakeLabel(QStringLiteral("Label_3"), QRect(300, 200, 40, 20), surface);
    locked->m_tag = 5;
    // Registrations are dropped before the second pass, so the count reflects that pass alone:
    // still 3, because locked's Tag 5 keeps it out.
    surface->SizeCtrl1->DropRegistrations();
    surface->RegisterDesignObjects(surface, surface->SizeCtrl1);
    EXPECT_EQ(surface->SizeCtrl1->RegisteredCount(), 3);
    EXPECT_EQ(surface->SizeCtrl1->RegisteredIndex(locked), -1);
}

TEST_F(SurfaceTest, ClickOnAnObjectMakesItCurrent)
{
    mouse->click(mouse->at(a, {10, 10}));
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList{"Label_1"});
    // 6 is a's component place, so SelectedObjectIndex records where the current object sits among
    // the components.
    EXPECT_EQ(SelectedObjectIndex, 6);
    EXPECT_TRUE(services.log.contains("Mouse down event of SizeControls"));
    EXPECT_TRUE(services.calls.contains("SetProp"));
    EXPECT_TRUE(services.calls.contains("FocusInspector"));

    services.log.clear();
    // (400, 280) is empty: a covers x 40..120, b ends at x 320 and y 64, and c ends at y 208.
    mouse->click(QPoint(400, 280));
    EXPECT_TRUE(surface->SelectedObjectNames().isEmpty());
    // With nothing selected the index falls back to 0.
    EXPECT_EQ(SelectedObjectIndex, 0);
    EXPECT_EQ(services.log, QStringList({"Mouse down of form2...", "On click of form2...", "Mouse up of form2..."}));
    // The saved filter holds the selection that was active before the click, written as Label_1,.
    EXPECT_EQ(services.savedFilters.last(), "Label_1,");
    EXPECT_TRUE(services.calls.contains("Frm_Panel_Show"));
}

TEST_F(SurfaceTest, BandSelectsWhatItReaches)
{
    // From the empty corner across the two labels' middles; the edit is not reached.
    mouse->drag(QPoint(20, 20), QPoint(100, 200));
    // The band covers x 20..100 and y 20..200, so it holds a's left middle (40, 60) and c's left
    // middle (40, 184). b starts at x 200, so nothing of it is reached.
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList({"Label_1", "Label_2"}));
    // When several objects are picked, the index is that of c, the last of them.
    EXPECT_EQ(SelectedObjectIndex, surface->ComponentIndex(c));
    EXPECT_FALSE(surface->Sel->isVisible());
    // After the release the band is hidden and reset to an empty BandRect.
    EXPECT_EQ(surface->SelBand(), BandRect{});
    // Drawn from right to left the same band picks the same.
    mouse->drag(QPoint(100, 200), QPoint(20, 20));
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList({"Label_1", "Label_2"}));
    // The band is shown while it is dragged.
    mouse->press(QPoint(190, 30));
    mouse->move(QPoint(260, 90));
    EXPECT_TRUE(surface->Sel->isVisible());
    // BandRect is x, y, width, height: a press at (190, 30) and the mouse at (260, 90) give 70 x
    // 60.
    EXPECT_EQ(surface->SelBand(), (BandRect{190, 30, 70, 60}));
    mouse->release(QPoint(260, 90));
    // The band 190..260 x 30..90 holds b's top-left corner (200, 40), so b alone is picked.
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList{"Edit_1"});
}

// A surface built with null services must still select, run MenuItem8Click and delete objects.
TEST(SurfaceAlone, WorksWithoutServices)
{
    TForm2 surface(nullptr);
    surface.resize(200, 120);
    auto *o = new FakeLabel(QStringLiteral("Label_1"), QRect(10, 10, 40, 20), &surface);
    showWindow(&surface);
    WindowMouse mouse(&surface);
    mouse.drag(QPoint(5, 5), QPoint(60, 40));
    EXPECT_EQ(surface.SelectedObjectNames(), QStringList{"Label_1"});
    surface.MenuItem8Click();
    surface.DelControl(o);
    // MenuItem8 writes the bare name; compare the @-prefixed entries MenuItem9 writes in
    // ZOrderCommandsKeepTheComponentOrder.
    EXPECT_EQ(surface.ZOrderList, QStringList{"Label_1"});
}

TEST(BandPick, StrictTests)
{
    const QRect object(100, 100, 40, 20); // centre (120, 110)
    // The cases show the rule: an object is picked when a band corner lies strictly inside it, or
    // when its centre or an edge middle lies inside the band. Touching an edge does not count.
    const struct { BandRect band; bool picked; const char *why; } cases[] = {
        {{90, 90, 20, 15}, true, "band corner inside the object"},
        {{110, 105, 20, 10}, true, "centre inside the band"},
        {{90, 105, 15, 10}, true, "left middle inside"},
        {{135, 105, 10, 10}, true, "right middle inside"},
        {{115, 95, 10, 10}, true, "top middle inside"},
        {{90, 90, 10, 10}, false, "touches the corner only"},
        {{90, 90, 10, 40}, false, "edge at the object's left: strict"},
        {{100, 90, 5, 10}, false, "corner on the object's edge"},
        {{200, 200, -120, -95}, true, "negative sizes are normalised"},
        {{0, 0, 0, 0}, false, "no band"},
    };
    // Example: {200, 200, -120, -95} normalises to x 80..200, y 105..200, which holds the centre
    // (120, 110), so it picks. The zero band picks nothing.
    for (const auto &tc : cases)
        EXPECT_EQ(bandPicks(object, tc.band), tc.picked) << tc.why;
}

TEST_F(SurfaceTest, ShiftAddsToTheSelectionAndDragsMoveAll)
{
    mouse->click(mouse->at(a, {5, 5}));
    // Shift adds c to the selection instead of replacing a.
    mouse->click(mouse->at(c, {5, 5}), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList({"Label_1", "Label_2"}));
    // The drag moves by (20, 10) on grid 1, and every selected object takes that same offset: a
    // 40,40 to 60,50 and c 40,160 to 60,170.
    mouse->drag(mouse->at(a, {5, 5}), mouse->at(a, {25, 15}));
    EXPECT_EQ(a->pos(), QPoint(60, 50));
    EXPECT_EQ(c->pos(), QPoint(60, 170));
}

TEST_F(SurfaceTest, MovingAndSizingOnAndOffTheGrid)
{
    // A grip of -1 drags the body. In the cases, grip 5 moves the right and bottom edges, grip 1
    // the left and top, and grip 7 the left and bottom. Example: on grid 8, grip 1 by (-9, -9)
    // takes 31 to 32, and the width grows from 80 to 88.
    const struct { int grid; int grip; QPoint delta; QRect expected; } cases[] = {
        {1, -1, {13, 5}, QRect(53, 45, 80, 40)},
        {8, -1, {13, 5}, QRect(48, 40, 80, 40)},   // 13 -> 8 while dragging; 48 + 4 = 52 -> 48
        {1, 5, {7, 3}, QRect(40, 40, 87, 43)},
        {8, 5, {13, 9}, QRect(40, 40, 88, 48)},    // 8, 8 while dragging; 88 + 4 -> 88, 48 + 4 -> 48
        {8, 1, {-9, -9}, QRect(32, 32, 88, 48)},
        {1, 7, {-5, 6}, QRect(35, 40, 85, 46)},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.grid << " grip " << tc.grip);
        // Each case restores a's geometry and the selection so that cases do not build on one
        // another.
        a->setGeometry(40, 40, 80, 40);
        setGrid(tc.grid);
        surface->ClearCTRL();
        surface->AddControl(a);
        // A grip's centre is taken from SizeCtrl1's grip widget for a, so the press lands on that
        // grip.
        const QPoint from = tc.grip < 0 ? mouse->at(a, {10, 10})
                                        : surface->SizeCtrl1->Grip(a, tc.grip)->geometry().center();
        mouse->drag(from, from + tc.delta);
        EXPECT_EQ(a->geometry(), tc.expected);
    }
}

TEST_F(SurfaceTest, StatusBarFollowsTheDrag)
{
    a->m_fixMove = true;
    surface->AddControl(a);
    mouse->press(mouse->at(a, {10, 10}));
    mouse->move(mouse->at(a, {15, 17}));
    // The status line shows the new place while the button is still down: a (40, 40) plus (5, 7)
    // gives X 45, Y 47.
    EXPECT_EQ(services.status0, "Name: Label_1   X: 45   Y: 47   W: 80   H: 40   Visible: Show    FixMove: True");
    mouse->release(mouse->at(a, {15, 17}));
    const QPoint grip = surface->SizeCtrl1->Grip(a, 5)->geometry().center();
    mouse->press(grip);
    mouse->move(grip + QPoint(4, 6));
    // Dragging grip 5 by (4, 6) changes only the size, 80 x 40 to 84 x 46, and leaves X and Y
    // where the first drag put them.
    EXPECT_EQ(services.status0, "Name: Label_1   X: 45   Y: 47   W: 84   H: 46   Visible: Show    FixMove: True");
    mouse->release(grip + QPoint(4, 6));
}

TEST_F(SurfaceTest, ArrowsMoveAndSizeTheWayTheyPoint)
{
    // Right and Down go to the next grid line, Left and Up to the one before, one pixel without
    // a grid; Shift sizes the same way. The keys reach the surface, which has the keyboard.
    const struct {
        int grid;
        QRect from;
        int key;
        bool shift;
        QRect to;
    } cases[] = {
        {10, {356, 272, 75, 25}, Qt::Key_Right, false, {360, 272, 75, 25}},
        {10, {356, 272, 75, 25}, Qt::Key_Left, false, {350, 272, 75, 25}},
        {10, {356, 272, 75, 25}, Qt::Key_Down, false, {356, 280, 75, 25}},
        {10, {356, 272, 75, 25}, Qt::Key_Up, false, {356, 270, 75, 25}},
        {10, {356, 272, 75, 25}, Qt::Key_Right, true, {356, 272, 80, 25}},
        {10, {356, 272, 75, 25}, Qt::Key_Left, true, {356, 272, 70, 25}},
        {10, {356, 272, 75, 25}, Qt::Key_Down, true, {356, 272, 75, 30}},
        {10, {356, 272, 75, 25}, Qt::Key_Up, true, {356, 272, 75, 20}},
        {10, {350, 270, 80, 30}, Qt::Key_Right, false, {360, 270, 80, 30}},
        {10, {350, 270, 80, 30}, Qt::Key_Left, false, {340, 270, 80, 30}},
        {10, {350, 270, 80, 30}, Qt::Key_Down, false, {350, 280, 80, 30}},
        {10, {350, 270, 80, 30}, Qt::Key_Up, false, {350, 260, 80, 30}},
        {10, {350, 270, 80, 30}, Qt::Key_Right, true, {350, 270, 90, 30}},
        {10, {350, 270, 80, 30}, Qt::Key_Up, true, {350, 270, 80, 20}},
        {10, {350, 270, 10, 10}, Qt::Key_Left, true, {350, 270, 10, 10}},   // one step is the least
        {10, {-3, -12, 40, 20}, Qt::Key_Right, false, {0, -12, 40, 20}},    // beyond the form's corner
        {10, {-3, -12, 40, 20}, Qt::Key_Up, false, {-3, -20, 40, 20}},
        {5, {356, 272, 75, 23}, Qt::Key_Right, false, {360, 272, 75, 23}},
        {5, {356, 272, 75, 23}, Qt::Key_Left, false, {355, 272, 75, 23}},
        {5, {355, 270, 75, 23}, Qt::Key_Down, false, {355, 275, 75, 23}},
        {5, {356, 272, 75, 23}, Qt::Key_Down, true, {356, 272, 75, 25}},
        {5, {356, 272, 75, 23}, Qt::Key_Up, true, {356, 272, 75, 20}},
        {1, {356, 272, 75, 25}, Qt::Key_Right, false, {357, 272, 75, 25}},
        {1, {356, 272, 75, 25}, Qt::Key_Up, false, {356, 271, 75, 25}},
        {1, {356, 272, 75, 25}, Qt::Key_Left, true, {356, 272, 74, 25}},
        {1, {356, 272, 1, 25}, Qt::Key_Left, true, {356, 272, 1, 25}},
        {0, {356, 272, 75, 25}, Qt::Key_Left, false, {355, 272, 75, 25}},
        {0, {356, 272, 75, 25}, Qt::Key_Down, false, {356, 273, 75, 25}},
        {0, {356, 272, 75, 25}, Qt::Key_Right, true, {356, 272, 76, 25}},
        {0, {356, 272, 75, 25}, Qt::Key_Down, true, {356, 272, 75, 26}},
    };
    surface->resize(640, 480);
    for (const auto &tc : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << tc.grid << " key " << tc.key << (tc.shift ? " shift" : "")
                                        << " from " << tc.from.x() << "," << tc.from.y());
        setGrid(tc.grid);
        a->setGeometry(tc.from);
        surface->ClearCTRL();
        surface->AddControl(a);
        // Cleared so the check below sees only the text this key press produced.
        services.status0.clear();
        // The key goes to the surface, not to a; the surface applies it to the selection.
        QTest::keyClick(surface, Qt::Key(tc.key), tc.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(a->geometry(), tc.to);
        // The status bar tells where the keys left the object.
        EXPECT_TRUE(services.status0.startsWith(QStringLiteral("Name: Label_1   X: %1   Y: %2   W: %3   H: %4")
                                                    .arg(tc.to.x()).arg(tc.to.y()).arg(tc.to.width()).arg(tc.to.height())))
            << services.status0.toStdString();
    }
    // Every selected object moves.
    setGrid(8);
    a->setGeometry(40, 40, 80, 40);
    surface->ClearCTRL();
    surface->AddControl(a);
    surface->AddControl(c);
    // On grid 8, Left takes both a and c from x 40 to 32.
    QTest::keyClick(surface, Qt::Key_Left);
    EXPECT_EQ(a->pos(), QPoint(32, 40));
    EXPECT_EQ(c->pos(), QPoint(32, 160));
}

TEST_F(SurfaceTest, ContextMenuShowsWhatTheCurrentObjectHas)
{
    // always holds entries that show whatever is current; forObject holds entries that show only
    // when an object is current.
    const QList<QAction *> always = {surface->MenuItem3, surface->MenuItem2, surface->N7, surface->N6, surface->N8};
    const QList<QAction *> forObject = {surface->MenuItem1, surface->MenuItem4, surface->MenuItem6, surface->N1,
                                        surface->MenuItem7, surface->MenuItem8, surface->MenuItem9, surface->N9,
                                        surface->N4, surface->N2};
    // Right button on the empty surface: nothing current.
    mouse->press(QPoint(400, 280), Qt::RightButton);
    EXPECT_TRUE(surface->Pop->isVisible());
    for (QAction *act : always)
        EXPECT_TRUE(act->isVisible()) << act->objectName().toStdString();
    for (QAction *act : forObject)
        EXPECT_FALSE(act->isVisible()) << act->objectName().toStdString();
    // These three stay hidden on the empty surface.
    for (QAction *act : {surface->runn, surface->CTRLZ1, surface->SelectAll1})
        EXPECT_FALSE(act->isVisible());
    surface->Pop->hide();
    mouse->release(QPoint(400, 280), Qt::RightButton);

    // Right button on the selected edit: no FixMove, AVisible False.
    b->m_aVisible = false;
    mouse->click(mouse->at(b, {5, 5}));
    mouse->press(mouse->at(b, {5, 5}), Qt::RightButton);
    ASSERT_TRUE(surface->Pop->isVisible());
    for (QAction *act : forObject)
        EXPECT_TRUE(act->isVisible()) << act->objectName().toStdString();
    // N2's check follows the current object's AVisible, so it is enabled but unchecked here. N4 is
    // disabled for the edit.
    EXPECT_TRUE(surface->N2->isEnabled());
    EXPECT_FALSE(surface->N2->isChecked());
    EXPECT_FALSE(surface->N4->isEnabled());
    surface->Pop->hide();
}

TEST_F(SurfaceTest, VisibilityAndFixedMovingCommands)
{
    a->m_fixMove = false;
    c->m_fixMove = true;
    surface->AddControl(c);
    surface->AddControl(a); // a is current
    surface->PopPopup();
    // N2 starts checked, reflecting a's AVisible as true.
    EXPECT_TRUE(surface->N2->isChecked());
    // a's FixMove was false, so N4 sets it to true on every selected object, c included.
    surface->N4->trigger();
    EXPECT_TRUE(a->m_fixMove);
    EXPECT_TRUE(c->m_fixMove) << "every selected object takes the negation of the current one";
    surface->N2->trigger();
    EXPECT_FALSE(a->m_aVisible);
    EXPECT_FALSE(c->m_aVisible);
    // PopPopup reads the current object again, so N2's check now shows a's AVisible as false.
    surface->PopPopup();
    EXPECT_FALSE(surface->N2->isChecked());
    surface->N2->trigger();
    EXPECT_TRUE(a->m_aVisible);
}

TEST_F(SurfaceTest, TextAndAnchorCommands)
{
    surface->AddControl(b);
    surface->AddControl(a);
    services.textAccepted = true;
    services.textResult = QStringLiteral("Hello\nworld");
    // MenuItem1 opens the services' text editor with the current object's text and writes the
    // result to every selected object.
    surface->MenuItem1->trigger();
    EXPECT_EQ(services.lastEditedText, "Label_1") << "the current object's Caption is offered";
    EXPECT_EQ(a->text(), "Hello\nworld");
    EXPECT_EQ(b->text(), "Hello\nworld") << "the edit takes it as Text";

    services.anchorsResult = QStringLiteral("akLeft,akTop");
    // The anchors editor opens for b, the first object added. The result, wrapped in brackets, is
    // written to a as well.
    surface->N1->trigger();
    EXPECT_TRUE(services.calls.contains("EditAnchors:Edit_1")) << "the first selected object";
    EXPECT_EQ(a->m_anchors, "[akLeft,akTop]");
}

TEST_F(SurfaceTest, ClipboardCommands)
{
    surface->AddControl(a);
    // MenuItem2 copies, which leaves ClipboardFromCut false.
    surface->MenuItem2->trigger();
    EXPECT_FALSE(ClipboardFromCut);
    EXPECT_TRUE(services.calls.contains("ClipboardCopy:Label_1"));
    setGrid(8);
    surface->N6->trigger();
    // After a copy, a paste is offset by the grid step, 8 here.
    EXPECT_EQ(services.pasteOffset, 8);
    ASSERT_EQ(PastedObjects.size(), 1);
    // The pasted object adds a fourth name to the object list.
    EXPECT_EQ(services.objectList.size(), 4);

    surface->ClearCTRL();
    surface->AddControl(c);
    // N7 cuts: it marks the clipboard as coming from a cut, sets the paste counter to -1, and
    // copies before it deletes.
    surface->N7->trigger();
    EXPECT_TRUE(ClipboardFromCut);
    EXPECT_EQ(services.pasteCounter, -1);
    EXPECT_EQ(services.calls.mid(services.calls.size() - 2), QStringList({"CopyObjects", "DeleteObjects"}));
    // The cut deleted c, so the fixture pointer is cleared and nothing touches it again.
    c = nullptr;
    EXPECT_EQ(surface->FindComponent(QStringLiteral("Label_2")), nullptr);
    surface->N6->trigger();
    EXPECT_EQ(services.pasteOffset, 0) << "paste after cut keeps the old place";

    surface->MenuItem4->trigger();
    surface->MenuItem6->trigger();
    EXPECT_TRUE(services.calls.contains("FontDialog"));
    EXPECT_TRUE(services.calls.contains("SoundDialog"));
}

TEST_F(SurfaceTest, ZOrderCommandsKeepTheComponentOrder)
{
    // The lambda lists the user components' names in component order, skipping the surface's own
    // components.
    const auto order = [this] {
        QStringList names;
        for (int i = SurfaceOwnComponentCount; i < surface->ComponentCount(); ++i)
            names << surface->Components(i)->objectName();
        return names;
    };
    const QStringList before = order();
    surface->AddControl(a);
    surface->MenuItem8->trigger();
    surface->MenuItem8->trigger();
    surface->ClearCTRL();
    surface->AddControl(c);
    surface->AddControl(b);
    surface->MenuItem9->trigger();
    // Two MenuItem8 runs on a log Label_1 twice. MenuItem9 on c and b logs each name with a
    // leading @, in the order they were added.
    EXPECT_EQ(surface->ZOrderList, QStringList({"Label_1", "Label_1", "@Label_2", "@Edit_1"}));
    EXPECT_EQ(order(), before);
    // The stacking did change, and the same objects are selected again.
    EXPECT_LT(surface->children().indexOf(b), surface->children().indexOf(a));
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList({"Edit_1", "Label_2"}));
    // The objects are still registered with SizeCtrl1 after the restacking.
    EXPECT_EQ(surface->SizeCtrl1->RegisteredCount(), 3);
    // Clicks still find the objects.
    mouse->click(mouse->at(a, {5, 5}));
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList{"Label_1"});
}

TEST_F(SurfaceTest, CreationModeMakesObjectsWhereTheUserPoints)
{
    // With pointerDown false a class is chosen, so presses create objects instead of selecting.
    services.pointerDown = false;
    setGrid(8);
    mouse->press(QPoint(203, 121));
    mouse->move(QPoint(250, 170));
    // The band's start snaps down to grid 8: (203, 121) becomes (200, 120).
    EXPECT_EQ(surface->SelBand(), (BandRect{200, 120, 40, 48}));
    mouse->release(QPoint(250, 170));
    // The object is created at the release point, (250, 170), with no snapping.
    EXPECT_EQ(services.created, QList<QPoint>{QPoint(250, 170)});
    // A click on an object while a class is chosen makes an object where the click landed, in
    // the form's coordinates; it selects nothing.
    mouse->click(mouse->at(a, {5, 7}));
    // a sits at (40, 40), so the click at (5, 7) inside it creates at (45, 47).
    EXPECT_EQ(services.created.last(), a->pos() + QPoint(5, 7));
    EXPECT_TRUE(surface->SelectedObjectNames().isEmpty());
}

TEST_F(SurfaceTest, ShortcutsFollowTheSurface)
{
    QAction del, copy;
    services.shortcuts = {{&del, QKeySequence(Qt::Key_Delete)}, {&copy, QKeySequence(Qt::CTRL | Qt::Key_C)}};
    // SetActionNull empties the shortcuts of every action the services list.
    surface->SetActionNull();
    EXPECT_TRUE(del.shortcut().isEmpty());
    EXPECT_TRUE(copy.shortcut().isEmpty());
    // Moving the mouse over the surface restores each action's own key sequence and records the
    // position in SurfaceMousePos.
    mouse->move(QPoint(300, 250)); // the mouse over the surface gives them back
    EXPECT_EQ(del.shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(copy.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(SurfaceMousePos, QPoint(300, 250));
}

TEST_F(SurfaceTest, GridDotsFromStepFive)
{
    const auto dotAt = [this](QPoint p) {
        const QImage img = surface->grab().toImage();
        // The image is grabbed afresh at each check, so it reflects the grid set just before.
        return img.pixelColor(p) == QColor(0x80, 0x80, 0x80);
    };
    for (int step : {1, 2, 3, 4}) {
        setGrid(step);
        // Below step 5 no dot is drawn, even at a point on the grid such as (4s, 4s).
        EXPECT_FALSE(dotAt(QPoint(4 * step, 4 * step))) << step;
    }
    setGrid(5);
    // With step 5 a grey dot sits at (300, 250), where both coordinates are multiples of 5, and
    // none sits one pixel to the right.
    EXPECT_TRUE(dotAt(QPoint(300, 250)));
    EXPECT_FALSE(dotAt(QPoint(301, 250)));
}

TEST_F(SurfaceTest, ProjectFolderInTheStatusBar)
{
    // The literal holds doubled backslashes, C:\\VRL\\Project\. The status shows them collapsed to
    // single ones, with a leading space.
    services.projectDir = QStringLiteral("C:\\\\VRL\\\\Project\\");
    surface->Timer1Timer();
    EXPECT_EQ(services.status1, " C:\\VRL\\Project\\");
}

TEST_F(SurfaceTest, FontCommands)
{
    QFont small = a->font();
    small.setPointSize(2);
    small.setBold(true);
    a->setFont(small);
    QFont plain = b->font();
    plain.setBold(false);
    b->setFont(plain);
    // A name with no object is skipped without error.
    const QStringList names = {"Label_1", "Edit_1", "NoSuchObject"};
    FontSizeDown(names, surface);
    FontSizeDown(names, surface);
    // The size starts at 2, and two steps down stop at 1.
    EXPECT_EQ(a->font().pointSize(), 1) << "sizes stop at 1";
    FontSizeUp(names, surface);
    EXPECT_EQ(a->font().pointSize(), 2);
    FontToggleBold(names, surface);
    EXPECT_FALSE(a->font().bold());
    // Bold is flipped per object: a goes from bold to plain and b from plain to bold.
    EXPECT_TRUE(b->font().bold()) << "each object toggles its own style";
    FontToggleItalic(names, surface);
    FontToggleUnderline(names, surface);
    FontToggleStrikeOut(names, surface);
    EXPECT_TRUE(a->font().italic() && a->font().underline() && a->font().strikeOut());
    FontSetColor(names, surface, clRed);
    // The colour is written to the WindowText role of the object's palette.
    EXPECT_EQ(a->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// A temporary project whose Res/Sounds holds copies named after objects and properties, user
// sounds that are not, and keep.wav outside Res.
class SoundFiles : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        ASSERT_TRUE(project.isValid());
        // The project path ends in a slash, so other paths can be appended to it directly.
        services.projectDir = project.path() + u'/';
        QDir(project.path()).mkpath(QStringLiteral("Res/Sounds/Sub"));
        for (const char *name : {"Res/Sounds/Label_1_MusicDown.wav", "Res/Sounds/Label_1_MusicMove2.wav",
                                 "Res/Sounds/Label_2_MusicDown.wav", "Res/Sounds/click.wav", "Res/a.wav", "keep.wav"}) {
            QFile f(project.filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    // exists takes a path from the project root; inRes returns an absolute path under Res.
    bool exists(const char *name) const { return QFile::exists(project.filePath(QLatin1String(name))); }
    QString inRes(const char *name) const { return project.filePath(QStringLiteral("Res/") + QLatin1String(name)); }

    QTemporaryDir project;
};

TEST_F(SoundFiles, OnlyTheSoundDialogsOwnCopyGoesAndOnlyAtTheSave)
{
    // A value may be an absolute path or a path relative to Res with backslashes; both count as
    // this object's copy.
    a->m_musicDown = inRes("Sounds/Label_1_MusicDown.wav");
    a->m_musicMove = QStringLiteral("Sounds\\Label_1_MusicMove2.wav"); // stored form, a later copy
    // The user's sounds: added with "Ресурсы → Добавить звук", or put into Res by hand.
    c->m_musicDown = QStringLiteral("Sounds\\click.wav");
    c->m_musicMove = inRes("a.wav");
    surface->AddControl(a);
    surface->AddControl(c);
    // MenuItem3 deletes the selection. The files stay in place until CommitDeleted runs.
    surface->MenuItem3->trigger();
    // The copies stay until the form is saved without the object.
    EXPECT_TRUE(exists("Res/Sounds/Label_1_MusicDown.wav"));
    surface->CommitDeleted();
    EXPECT_FALSE(exists("Res/Sounds/Label_1_MusicDown.wav"));
    EXPECT_FALSE(exists("Res/Sounds/Label_1_MusicMove2.wav"));
    // click.wav and a.wav do not carry the object and property names, so they survive.
    EXPECT_TRUE(exists("Res/Sounds/click.wav"));
    EXPECT_TRUE(exists("Res/a.wav"));
}

TEST_F(SoundFiles, ANameLikeAnotherObjectsCopyIsNotThisObjectsOwn)
{
    const struct {
        const char *object;
        const char *property;
        const char *value;
    } cases[] = {
        {"Label_2", "MusicDown", "Sounds\\Label_1_MusicDown.wav"},   // a paste of Label_1 keeps its value
        {"Label_1", "MusicMove", "Sounds\\Label_1_MusicDown.wav"},   // the other property's copy
        {"Label", "MusicDown", "Sounds\\Label_1_MusicDown.wav"},
        {"Label_1", "MusicDown", "Sounds\\Sub\\Label_1_MusicDown.wav"},
        {"Label_1", "MusicDown", "Label_1_MusicDown.wav"},
        {"Label_1", "MusicDown", "Sounds\\Label_1_MusicDownX.wav"},
        {"Label_1", "MusicDown", "Sounds\\Label_1_MusicDown"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // The files are recreated on every pass, so each case starts from files that exist.
        for (const char *name : {"Res/Sounds/Sub/Label_1_MusicDown.wav", "Res/Label_1_MusicDown.wav",
                                 "Res/Sounds/Label_1_MusicDownX.wav", "Res/Sounds/Label_1_MusicDown"}) {
            QFile f(project.filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        auto *o = new FakeLabel(QLatin1String(c.object), QRect(5, 5, 10, 10), surface);
        o->setProperty(c.property, QLatin1String(c.value));
        surface->DelControl(o);
        delete o;
        surface->CommitDeleted();
        // The value is mapped to a path under Res by turning its backslashes into slashes.
        EXPECT_TRUE(QFileInfo::exists(project.filePath(QStringLiteral("Res/") + QString::fromLatin1(c.value).replace(u'\\', u'/'))));
    }
    // The case of the name is the file system's.
    auto *o = new FakeLabel(QStringLiteral("Label_2"), QRect(5, 5, 10, 10), surface);
    o->m_musicDown = QStringLiteral("sounds\\label_2_musicdown.wav");
    // After the renames, the folder and file on disk use the same lower-case spelling as the
    // value, so the match holds and the file is deleted.
    QFile::rename(inRes("Sounds"), inRes("sounds"));
    QFile::rename(inRes("sounds/Label_2_MusicDown.wav"), inRes("sounds/label_2_musicdown.wav"));
    surface->DelControl(o);
    delete o;
    surface->CommitDeleted();
    EXPECT_FALSE(exists("Res/sounds/label_2_musicdown.wav"));
}

TEST_F(SoundFiles, ACopyTheProjectStillUsesStays)
{
    a->m_musicDown = inRes("Sounds/Label_1_MusicDown.wav");
    a->m_musicMove = inRes("Sounds/Label_1_MusicMove2.wav");
    c->m_musicDown = inRes("Sounds/Label_2_MusicDown.wav");
    // Another object of the form takes Label_1's copy before the save; another form or the
    // clipboard names Label_1_MusicMove2.wav.
    b->setProperty("Text", QStringLiteral("`$ResDir$\\Sounds\\Label_1_MusicDown.wav`"));
    services.namedElsewhere = {QStringLiteral("Sounds\\Label_1_MusicMove2.wav")};
    surface->AddControl(a);
    surface->MenuItem3->trigger();
    surface->CommitDeleted();
    EXPECT_TRUE(exists("Res/Sounds/Label_1_MusicDown.wav"));
    EXPECT_TRUE(exists("Res/Sounds/Label_1_MusicMove2.wav"));
    // A form left unsaved keeps its copies; a cut never deletes.
    surface->AddControl(c);
    surface->MenuItem3->trigger();
    // Forget drops the pending deletions, as for a form that is never saved.
    surface->Deleted.Forget();
    surface->CommitDeleted();
    EXPECT_TRUE(exists("Res/Sounds/Label_2_MusicDown.wav"));
    auto *d = new FakeLabel(QStringLiteral("Label_2"), QRect(5, 5, 10, 10), surface);
    d->m_musicDown = inRes("Sounds/Label_2_MusicDown.wav");
    surface->AddControl(d);
    // N7 cuts d; a cut leaves its sound in place even after CommitDeleted.
    surface->N7->trigger();
    surface->CommitDeleted();
    EXPECT_TRUE(exists("Res/Sounds/Label_2_MusicDown.wav"));
    // Names that would leave Res, or name the folder itself, delete nothing.
    for (const QString &bad : {QStringLiteral(".."), QStringLiteral("."), QStringLiteral(""), QStringLiteral("..\\keep.wav"),
                               project.filePath(QStringLiteral("keep.wav")), QStringLiteral("Sounds/../../keep.wav")}) {
        auto *o = new FakeLabel(QStringLiteral("Temp"), QRect(5, 5, 10, 10), surface);
        o->m_musicDown = bad;
        surface->DelControl(o);
        delete o;
        surface->CommitDeleted();
        EXPECT_TRUE(exists("keep.wav")) << bad.toStdString();
        EXPECT_TRUE(QDir(project.filePath(QStringLiteral("Res"))).exists());
    }
    // Nothing goes through a link: a Sounds folder that leads out of the project keeps what
    // it leads to.
    QTemporaryDir elsewhere;
    QFile outside(elsewhere.filePath(QStringLiteral("Label_3_MusicDown.wav")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    ASSERT_TRUE(QDir(inRes("Sounds")).removeRecursively());
    // Sounds becomes a link to a folder outside the project; the file it leads to must survive the
    // commit.
    ASSERT_TRUE(QFile::link(elsewhere.path(), inRes("Sounds")));
    auto *linked = new FakeLabel(QStringLiteral("Label_3"), QRect(5, 5, 10, 10), surface);
    linked->m_musicDown = QStringLiteral("Sounds\\Label_3_MusicDown.wav");
    surface->DelControl(linked);
    delete linked;
    surface->CommitDeleted();
    EXPECT_TRUE(outside.exists());
}

TEST_F(SurfaceTest, ScreenshotOfThreeSelectedObjects)
{
    setGrid(8);
    // The band x 20..330, y 20..200 holds all of b, which spans x 200..320, as well as the two
    // labels' left middles.
    mouse->drag(QPoint(20, 20), QPoint(330, 200));
    ASSERT_EQ(surface->SelectedObjectNames().size(), 3);
    // saveScreenshot writes the grabbed surface and returns the path it wrote.
    const QString path = saveScreenshot(surface, QStringLiteral("surface_three_selected.png"));
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
