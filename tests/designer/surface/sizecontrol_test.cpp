/*
 * Drives a TSizeCtrl over a shown form through a WindowMouse and QTest key clicks, then checks
 * selection, control geometry, grip state, cursors and the On* callbacks. The fixture builds a
 * 400x300 form with a button, an edit and a list, shows it, makes the grips active and registers
 * the three controls in that order, so their registration indices are 0, 1 and 2. Most tests
 * select through clicks or SelectObject, drag or press keys, and compare exact rectangles.
 * Table-driven tests reset the geometry and selection on each row and tag failures with
 * SCOPED_TRACE.
 */
#include "designer/surface/sizecontrol.h"
#include "designer_fixture.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::cursors;
using vrl::test::WindowMouse;

namespace {

class GripsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form is a raw pointer deleted in TearDown; the controls are its children and go with
        // it.
        form = new QWidget;
        form->resize(400, 300);
        a = new QPushButton(QStringLiteral("A"), form);
        a->setGeometry(100, 100, 80, 60);
        b = new QLineEdit(form);
        b->setGeometry(240, 40, 100, 24);
        c = new QListWidget(form);
        c->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        c->setGeometry(20, 180, 120, 90);
        // The form is shown before registering because AddRegistration refuses hidden controls
        // with -1.
        vrl::test::showWindow(form);
        grips = new TSizeCtrl(form);
        // Registration order sets the Tab order and the indices the tests expect: a is 0, b is 1,
        // c is 2.
        grips->SetActive(true);
        for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(b), static_cast<QWidget *>(c)})
            grips->AddRegistration(w);
        mouse = std::make_unique<WindowMouse>(form);
    }
    void TearDown() override
    {
        // The mouse helper was built on the form, so it is released first while the form still
        // exists.
        mouse.reset();
        delete form;
    }

    // Returns the grip's geometry centre, which the tests pass straight to the mouse as a press
    // point; a missing grip records a failure and yields a null point so the row can go on.
    QPoint gripCentre(QWidget *target, int index)
    {
        TSizeBtn *g = grips->Grip(target, index);
        EXPECT_NE(g, nullptr);
        return g ? g->geometry().center() : QPoint();
    }

    QWidget *form = nullptr;
    QPushButton *a = nullptr;
    QLineEdit *b = nullptr;
    QListWidget *c = nullptr;
    TSizeCtrl *grips = nullptr;
    std::unique_ptr<WindowMouse> mouse;
};

// A QObject that is not a widget is refused in the constructor with an Exception; FAIL only runs
// if construction returns normally.
TEST(GripsCreate, OwnerMustBeAWidget)
{
    QObject plain;
    try {
        TSizeCtrl grips(&plain);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TSizeCtrl.Create: Owner must be a TWinControl"));
    }
}

// Each cursor number must map to its Qt shape; the number is streamed on failure to name the row.
TEST(GripsCursor, NumbersMapToQtCursors)
{
    const struct { int number; Qt::CursorShape shape; } cases[] = {
        {crDefault, Qt::ArrowCursor},       {crHandPoint, Qt::PointingHandCursor}, {crSizeAll, Qt::SizeAllCursor},
        {crSizeWE, Qt::SizeHorCursor},      {crSizeNS, Qt::SizeVerCursor},         {crSizeNWSE, Qt::SizeFDiagCursor},
        {crSizeNESW, Qt::SizeBDiagCursor},  {crIBeam, Qt::IBeamCursor},            {crHourGlass, Qt::WaitCursor},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cursorShape(c.number), c.shape) << c.number;
}

// A hidden control gets -1, re-adding b returns its existing index 1 without adding a fourth
// entry, and SelectObject returns -1 for unregistered widgets such as the form itself.
TEST_F(GripsTest, RegistrationRefusesHiddenControlsAndReusesEntries)
{
    auto *hidden = new QWidget(form);
    hidden->setGeometry(0, 0, 10, 10);
    hidden->hide();
    EXPECT_EQ(grips->AddRegistration(hidden), -1);
    EXPECT_EQ(grips->AddRegistration(b), 1);
    EXPECT_EQ(grips->RegisteredCount(), 3);
    EXPECT_EQ(grips->SelectObject(hidden), -1);
    EXPECT_EQ(grips->SelectObject(form), -1);
    EXPECT_EQ(grips->SelectObject(a), 0);
    EXPECT_EQ(grips->SelectObject(b), 1);
    // Selecting a again returns 0 rather than appending a duplicate target.
    EXPECT_EQ(grips->SelectObject(a), 0) << "an already selected control keeps its index";
}

TEST_F(GripsTest, FirstClickSelectsSecondPressDrags)
{
    // The first click only selects; the geometry check proves a click does not nudge the control.
    mouse->click(mouse->at(a, {10, 10}));
    ASSERT_EQ(grips->TargetCount(), 1);
    EXPECT_EQ(grips->Targets(0), a);
    EXPECT_EQ(a->geometry(), QRect(100, 100, 80, 60));

    // A drag on an unselected control only selects it, nothing moves.
    mouse->drag(mouse->at(b, {5, 5}), mouse->at(b, {25, 15}));
    EXPECT_EQ(grips->Targets(0), b);
    EXPECT_EQ(b->pos(), QPoint(240, 40));

    // b is now selected, so the same drag of (20, 10) moves it from (240, 40) to (260, 50).
    mouse->drag(mouse->at(b, {5, 5}), mouse->at(b, {25, 15}));
    EXPECT_EQ(b->pos(), QPoint(260, 50));
    // After release the control is back in the ready state.
    EXPECT_EQ(grips->State(), scsReady);
    // The grips follow the moved control: grip 1 sits on its top-left corner.
    EXPECT_EQ(grips->Grip(b, 1)->pos(), QPoint(258, 48));
}

// Shift+click on an unselected control adds it to the selection instead of replacing it.
TEST_F(GripsTest, ShiftClickAddsAndRemovesWithoutMoving)
{
    mouse->click(mouse->at(a, {5, 5}));
    mouse->click(mouse->at(b, {5, 5}), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(grips->TargetCount(), 2);
    // Both move together.
    mouse->drag(mouse->at(a, {5, 5}), mouse->at(a, {15, 25}));
    // The drag offset (10, 20) applies to every target: a goes 100,100 to 110,120 and b goes
    // 240,40 to 250,60.
    EXPECT_EQ(a->pos(), QPoint(110, 120));
    EXPECT_EQ(b->pos(), QPoint(250, 60));
    // Shift+press on a selected control removes it, and a drag with it moves nothing.
    mouse->drag(mouse->at(a, {5, 5}), mouse->at(a, {30, 30}), Qt::ShiftModifier);
    EXPECT_EQ(grips->TargetCount(), 1);
    EXPECT_EQ(grips->Targets(0), b);
    EXPECT_EQ(a->pos(), QPoint(110, 120));
    EXPECT_EQ(b->pos(), QPoint(250, 60));
    // A plain click on an unselected control replaces the selection.
    mouse->click(mouse->at(c, {5, 5}));
    EXPECT_EQ(grips->TargetCount(), 1);
    EXPECT_EQ(grips->Targets(0), c);
}

// Each row drags one grip by (10, 7) and shows which edges it owns; grips run clockwise from the
// left edge: 0 left, 1 top-left, 2 top, 3 top-right, 4 right, 5 bottom-right, 6 bottom, 7
// bottom-left. For grip 1, left moves to 110 and top to 107, so the size drops to 70x53.
TEST_F(GripsTest, EachGripResizesItsEdges)
{
    const struct { int grip; QRect expected; } cases[] = {
        {0, QRect(110, 100, 70, 60)}, {1, QRect(110, 107, 70, 53)}, {2, QRect(100, 107, 80, 53)},
        {3, QRect(100, 107, 90, 53)}, {4, QRect(100, 100, 90, 60)}, {5, QRect(100, 100, 90, 67)},
        {6, QRect(100, 100, 80, 67)}, {7, QRect(110, 100, 70, 67)},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.grip);
        // Geometry and selection are reset per row so one row's resize cannot shift the next row's
        // grip positions.
        a->setGeometry(100, 100, 80, 60);
        grips->DeselectAll();
        grips->SelectObject(a);
        const QPoint from = gripCentre(a, tc.grip);
        mouse->drag(from, from + QPoint(10, 7));
        EXPECT_EQ(a->geometry(), tc.expected);
        EXPECT_EQ(grips->State(), scsReady);
    }
}

TEST_F(GripsTest, GridSnapsDragsAtTheEnd)
{
    // Offsets are cut to whole steps while dragging; the end adds half a step and cuts again.
    const struct { int grid; int startLeft; int dx; int expectedLeft; } cases[] = {
        {8, 5, 8, 16},  // ends at 13: 13 + 4 = 17 -> 16
        {8, 3, 8, 8},   // ends at 11: 11 + 4 = 15 -> 8
        {8, 3, 7, 0},   // 7 is cut to 0 steps: 3 + 4 = 7 -> 0
        {1, 3, 7, 10},  // no snapping
        {0, 3, 7, 10},  // a step below 1 counts as 1
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.grid << " " << tc.startLeft << " " << tc.dx);
        grips->DeselectAll();
        grips->setGridSize(tc.grid);
        // The top 96 is a whole number of 8-pixel steps and dy is 0, so the end snap leaves it in
        // place: 96 + 4 = 100, cut back to 96.
        a->setGeometry(tc.startLeft, 96, 80, 64);
        grips->SelectObject(a);
        mouse->drag(mouse->at(a, {10, 10}), mouse->at(a, {10 + tc.dx, 10}));
        EXPECT_EQ(a->x(), tc.expectedLeft);
    }
}

// Press at a's (10, 10), which is form point (110, 110), then move by (20, 10) without releasing,
// to see the state mid-drag.
TEST_F(GripsTest, DraggingShowsFocusRectsAndClampsToTheParent)
{
    mouse->click(mouse->at(a, {10, 10}));
    mouse->press(mouse->at(a, {10, 10}));
    mouse->move(mouse->at(a, {30, 20}));
    EXPECT_EQ(grips->State(), scsMoving);
    ASSERT_EQ(grips->FocusRects().size(), 1);
    // The focus rect shows where a would land: its 80x60 rectangle shifted by (20, 10).
    EXPECT_EQ(grips->FocusRects().front(), QRect(120, 110, 80, 60));
    EXPECT_FALSE(grips->Grip(a, 0)->isVisible()) << "grips hide while dragging";
    EXPECT_EQ(a->pos(), QPoint(100, 100)) << "the control moves only at the end";
    // Far outside the form: the pointer is held at the form's last column and row.
    mouse->move(QPoint(1000, 1000));
    // The pointer is held at form point (399, 299), so the offset is (399 - 110, 299 - 110) =
    // (289, 189) and the rect's top-left becomes (389, 289).
    EXPECT_EQ(grips->FocusRects().front().topLeft(), QPoint(100 + 399 - 110, 100 + 299 - 110));
    mouse->release(QPoint(1000, 1000));
    // The release applies the clamped offset, so a ends at (389, 289), reaching past the form's
    // right and bottom edges; only the pointer is held inside the form, not the control.
    EXPECT_EQ(a->pos(), QPoint(389, 289));
    EXPECT_TRUE(grips->Grip(a, 0)->isVisible());
    EXPECT_TRUE(grips->FocusRects().isEmpty());
}

// Each row drags a grip far outside and checks where the held pointer leaves the edges: grip 4
// stops at the form's right edge (100 + 300 = 400), grip 0 stops one pixel short of a's right edge
// (179 + 1 = 180), grip 6 stops at the bottom (100 + 200 = 300), and grip 1 stops at (0, 0) while
// right and bottom stay at 180 and 160.
TEST_F(GripsTest, SizingHoldsThePointerInsideTheAllowedRectangle)
{
    // Grip 4 may reach the parent's right edge; grip 0 may not pass the control's own right edge.
    const struct { int grip; QPoint to; QRect expected; } cases[] = {
        {4, QPoint(1000, 130), QRect(100, 100, 300, 60)},
        {0, QPoint(1000, 130), QRect(179, 100, 1, 60)},
        {6, QPoint(140, 1000), QRect(100, 100, 80, 200)},
        {1, QPoint(-50, -50), QRect(0, 0, 180, 160)},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.grip);
        a->setGeometry(100, 100, 80, 60);
        grips->DeselectAll();
        grips->SelectObject(a);
        mouse->drag(gripCentre(a, tc.grip), tc.to);
        EXPECT_EQ(a->geometry(), tc.expected);
    }
}

// Escape mid-drag returns to ready at once, the later release moves nothing, OnEndSizeMove still
// fires exactly once with the moving state, and the selection is kept.
TEST_F(GripsTest, EscapeCancelsTheDragAndStillEnds)
{
    QList<TSCState> ends;
    grips->OnEndSizeMove = [&](TSizeCtrl *, TSCState s) { ends.append(s); };
    mouse->click(mouse->at(a, {10, 10}));
    mouse->press(mouse->at(a, {10, 10}));
    mouse->move(mouse->at(a, {40, 40}));
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_EQ(grips->State(), scsReady);
    mouse->release(mouse->at(a, {40, 40}));
    EXPECT_EQ(a->pos(), QPoint(100, 100));
    EXPECT_EQ(ends, QList<TSCState>{scsMoving});
    EXPECT_EQ(grips->TargetCount(), 1);
    // Esc with nothing dragged empties the selection.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_EQ(grips->TargetCount(), 0);
}

// The trace records start as 100 + state and end as 200 + state, with each during call adding dx
// and dy.
TEST_F(GripsTest, EventsReportTheDrag)
{
    QList<int> trace;
    grips->OnStartSizeMove = [&](TSizeCtrl *, TSCState s) { trace << 100 + s; };
    grips->OnDuringSizeMove = [&](TSizeCtrl *, int dx, int dy, TSCState) { trace << dx << dy; };
    grips->OnEndSizeMove = [&](TSizeCtrl *, TSCState s) { trace << 200 + s; };
    grips->setGridSize(8);
    grips->SelectObject(a);
    mouse->press(mouse->at(a, {10, 10}));
    mouse->move(mouse->at(a, {29, 13}));
    mouse->release(mouse->at(a, {29, 13}));
    // One move of (19, 3) on an 8-pixel grid reports whole steps only: 19 cuts to 16, 3 cuts to 0;
    // 101 and 201 are the start and end of this body drag.
    EXPECT_EQ(trace, (QList<int>{101, 16, 0, 201}));
}

// Plain arrows move by one grid step; Shift+arrows size the right or bottom edge by one step, so
// Shift+Right widens 80 to 88 and Shift+Up shortens 64 to 56.
TEST_F(GripsTest, KeyboardMovesAndSizesOnTheGrid)
{
    grips->setGridSize(8);
    a->setGeometry(16, 24, 80, 64);
    grips->SelectObject(a);
    const struct { int key; Qt::KeyboardModifiers mods; QRect expected; } steps[] = {
        {Qt::Key_Right, {}, QRect(24, 24, 80, 64)},   // each arrow takes a whole step its way
        {Qt::Key_Left, {}, QRect(16, 24, 80, 64)},
        {Qt::Key_Down, {}, QRect(16, 32, 80, 64)},
        {Qt::Key_Up, {}, QRect(16, 24, 80, 64)},
        {Qt::Key_Right, Qt::ShiftModifier, QRect(16, 24, 88, 64)},
        {Qt::Key_Left, Qt::ShiftModifier, QRect(16, 24, 80, 64)},
        {Qt::Key_Up, Qt::ShiftModifier, QRect(16, 24, 80, 56)},
    };
    for (const auto &s : steps) {
        QTest::keyClick(form, Qt::Key(s.key), s.mods);
        EXPECT_EQ(a->geometry(), s.expected) << s.key << " " << int(s.mods);
    }
    // With a step of 1, Right moves x from 16 to 17 and Shift+Down grows the height from 56 to 57;
    // grip 1 follows at (15, 22), two pixels up and left of the new corner.
    grips->setGridSize(1);
    QTest::keyClick(form, Qt::Key_Right);
    QTest::keyClick(form, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(a->geometry(), QRect(17, 24, 80, 57));
    EXPECT_EQ(grips->Grip(a, 1)->pos(), QPoint(15, 22));
}

// Keys sent to a registered control go to the grips: Left moves b one pixel, the default step, and
// the typed letters never reach the edit.
TEST_F(GripsTest, KeysReachTheGripsThroughARegisteredControl)
{
    grips->SelectObject(b);
    QTest::keyClick(b, Qt::Key_Left);
    QTest::keyClicks(b, QStringLiteral("xyz"));
    EXPECT_EQ(b->pos(), QPoint(239, 40));
    EXPECT_TRUE(b->text().isEmpty()) << "typing does not reach the edit while designing";
}

// Tab from c, the last registration, wraps to a; Backtab goes back; with nothing selected Tab
// starts at the first registration.
TEST_F(GripsTest, TabWalksTheRegisteredControlsAndWraps)
{
    grips->SelectObject(c);
    QTest::keyClick(form, Qt::Key_Tab);
    EXPECT_EQ(grips->Targets(0), a);
    QTest::keyClick(form, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grips->Targets(0), c);
    EXPECT_EQ(grips->TargetCount(), 1);
    grips->DeselectAll();
    QTest::keyClick(form, Qt::Key_Tab);
    EXPECT_EQ(grips->Targets(0), a);
}

// With multi-target resize off, a lone target keeps navy, drag-enabled grips; once two are
// selected every grip is disabled and gray, and neither Shift+arrow nor a grip drag changes a's
// size.
TEST_F(GripsTest, SeveralTargetsWithoutMultiResizeCannotBeSized)
{
    grips->setMultiTargetResize(false);
    grips->SelectObject(a);
    EXPECT_TRUE(grips->Grip(a, 5)->dragEnabled());
    EXPECT_EQ(grips->Grip(a, 5)->color(), clNavy);
    grips->SelectObject(b);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(grips->Grip(a, i)->dragEnabled()) << i;
        EXPECT_EQ(grips->Grip(b, i)->color(), clGray);
    }
    QTest::keyClick(form, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(a->size(), QSize(80, 60));
    const QPoint from = gripCentre(a, 5);
    mouse->drag(from, from + QPoint(20, 20));
    EXPECT_EQ(a->size(), QSize(80, 60));
}

// The Align property is set as a dynamic string; with alTop only grip 6, the bottom, stays
// enabled, and body drags and arrows leave the control in place.
TEST_F(GripsTest, TopAlignedControlSizesOnlyDownAndDoesNotMove)
{
    a->setProperty("Align", QStringLiteral("alTop"));
    grips->SelectObject(a);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(grips->Grip(a, i)->dragEnabled(), i == 6) << i;
    mouse->drag(mouse->at(a, {10, 10}), mouse->at(a, {40, 40}));
    EXPECT_EQ(a->pos(), QPoint(100, 100));
    QTest::keyClick(form, Qt::Key_Left);
    EXPECT_EQ(a->pos(), QPoint(100, 100));
    const QPoint from = gripCentre(a, 6);
    // The bottom grip still works: dragging 12 down grows the height from 60 to 72.
    mouse->drag(from, from + QPoint(0, 12));
    EXPECT_EQ(a->geometry(), QRect(100, 100, 80, 72));
}

// Move-only leaves every grip unable to resize, by mouse or by Shift+arrow.
TEST_F(GripsTest, MoveOnlyDisablesEveryGrip)
{
    grips->setMoveOnly(true);
    grips->SelectObject(a);
    const QPoint from = gripCentre(a, 4);
    mouse->drag(from, from + QPoint(20, 0));
    EXPECT_EQ(a->geometry(), QRect(100, 100, 80, 60));
    QTest::keyClick(form, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(a->size(), QSize(80, 60));
}

// While active the grips take the clicks, so the button emits no clicked signal even on the second
// click, which drags a selected control.
TEST_F(GripsTest, RegisteredControlsDoNotReactWhileDesigning)
{
    QSignalSpy clicked(a, &QPushButton::clicked);
    mouse->click(mouse->at(a, {10, 10}));
    mouse->click(mouse->at(a, {10, 10}));
    EXPECT_EQ(clicked.count(), 0);
    // The list's rows live in its viewport, a child widget: it is taken too.
    c->setCurrentRow(0);
    // The click lands in the list's viewport on row 2; the current row stays 0 and the list itself
    // becomes the target.
    mouse->click(mouse->at(c->viewport(), c->visualItemRect(c->item(2)).center()));
    EXPECT_EQ(c->currentRow(), 0);
    EXPECT_EQ(grips->Targets(0), c);
    // Switched off, the controls work again.
    grips->SetActive(false);
    mouse->click(mouse->at(a, {10, 10}));
    EXPECT_EQ(clicked.count(), 1);
}

// The frame is registered before inner exists; processEvents lets the grips see the added child
// before it is clicked.
TEST_F(GripsTest, ChildrenAddedLaterAreTakenToo)
{
    auto *frame = new QFrame(form);
    frame->setGeometry(200, 150, 150, 100);
    frame->show();
    grips->AddRegistration(frame);
    auto *inner = new QPushButton(QStringLiteral("in"), frame);
    inner->setGeometry(10, 10, 60, 30);
    inner->show();
    QApplication::processEvents();
    QSignalSpy clicked(inner, &QPushButton::clicked);
    mouse->click(mouse->at(inner, {5, 5}));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(grips->Targets(0), frame);
    // A taken child loses focus while designing and gets StrongFocus back, QPushButton's default,
    // when the grips are switched off.
    EXPECT_EQ(inner->focusPolicy(), Qt::NoFocus);
    // Esc on a selected inner control that is registered selects its registered parent.
    grips->AddRegistration(inner);
    grips->DeselectAll();
    grips->SelectObject(inner);
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_EQ(grips->TargetCount(), 1);
    EXPECT_EQ(grips->Targets(0), frame);
    grips->SetActive(false);
    EXPECT_EQ(inner->focusPolicy(), Qt::StrongFocus);
}

// OnKeyDown gets the key by reference; setting it to 0 drops the key, so Left does nothing while
// Right still moves a by one pixel.
TEST_F(GripsTest, KeyDownHandlerMayConsumeKeys)
{
    grips->SelectObject(a);
    grips->OnKeyDown = [](TSizeCtrl *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Left)
            key = 0;
    };
    QTest::keyClick(form, Qt::Key_Left);
    EXPECT_EQ(a->pos(), QPoint(100, 100));
    QTest::keyClick(form, Qt::Key_Right);
    EXPECT_EQ(a->pos(), QPoint(101, 100));
}

// OnTargetChange reports the target count after each change; the list is cleared after the
// selections so it holds only what deletion causes.
TEST_F(GripsTest, DestroyedControlsLeaveNoDanglingEntries)
{
    QList<int> counts;
    grips->OnTargetChange = [&](TSizeCtrl *g) { counts << g->TargetCount(); };
    grips->SelectObject(a);
    grips->SelectObject(b);
    counts.clear();
    // Deleting a selected control removes it from the targets and the registrations and fires one
    // change, with count 1.
    delete a;
    a = nullptr;
    EXPECT_EQ(grips->TargetCount(), 1);
    EXPECT_EQ(grips->Targets(0), b);
    EXPECT_EQ(grips->RegisteredCount(), 2);
    EXPECT_EQ(counts, QList<int>{1});
    // Destroyed in the middle of a drag.
    mouse->press(mouse->at(b, {5, 5}));
    mouse->move(mouse->at(b, {15, 5}));
    ASSERT_EQ(grips->State(), scsMoving);
    // Deleting the dragged control mid-move ends the drag and empties the selection; the stray
    // release afterwards and a fresh click must still work.
    delete b;
    b = nullptr;
    EXPECT_EQ(grips->State(), scsReady);
    EXPECT_EQ(grips->TargetCount(), 0);
    mouse->release(QPoint(300, 60));
    mouse->click(mouse->at(c, {5, 5}));
    EXPECT_EQ(grips->Targets(0), c);
    // c is selected now, so deleting the form in TearDown could call this lambda after the local
    // list it writes to is gone.
    grips->OnTargetChange = nullptr;
}

// A right press opens the popup menu and sets PopupComponent to the pressed control; if it was not
// selected it becomes the only target.
TEST_F(GripsTest, RightClickSelectsTheControlAndOpensTheMenu)
{
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    grips->setPopupMenu(&menu);
    // Not selected: it becomes the only selected control, as with a left click, and the menu
    // opens for it.
    grips->SelectObject(b);
    mouse->press(mouse->at(a, {10, 10}), Qt::RightButton);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(grips->TargetCount(), 1);
    EXPECT_EQ(grips->Targets(0), a);
    EXPECT_EQ(grips->PopupComponent(), a);
    menu.hide();
    mouse->release(mouse->at(a, {10, 10}), Qt::RightButton);
    // Selected with another: the selection stays.
    grips->SelectObject(b);
    mouse->press(mouse->at(a, {10, 10}), Qt::RightButton);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(grips->TargetCount(), 2);
    EXPECT_EQ(grips->PopupComponent(), a);
    menu.hide();
    // A handler may keep the menu closed.
    grips->OnContextPopup = [](TSizeCtrl *, QPoint, bool &handled) { handled = true; };
    mouse->press(mouse->at(a, {10, 10}), Qt::RightButton);
    EXPECT_FALSE(menu.isVisible());
}

// OnMouseDown sees the pressed control and the point in its own coordinates, (7, 9); setting
// handled stops the click from selecting anything.
TEST_F(GripsTest, MouseDownHandlerCanTakeTheClick)
{
    QWidget *seen = nullptr;
    QPoint seenAt;
    grips->OnMouseDown = [&](TSizeCtrl *, QWidget *t, QPoint p, bool &handled) {
        seen = t;
        seenAt = p;
        handled = true;
    };
    mouse->click(mouse->at(a, {7, 9}));
    EXPECT_EQ(seen, a);
    EXPECT_EQ(seenAt, QPoint(7, 9));
    EXPECT_EQ(grips->TargetCount(), 0);
}

// An unselected registered control shows a hand, a selected one the size-all cursor, and the grips
// show their edge or corner cursor; switched off, the control falls back to the arrow.
TEST_F(GripsTest, CursorsShowWhatAClickWouldDo)
{
    EXPECT_EQ(a->cursor().shape(), Qt::PointingHandCursor);
    grips->SelectObject(a);
    EXPECT_EQ(a->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(grips->Grip(a, 0)->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(grips->Grip(a, 1)->cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ(grips->Grip(a, 3)->cursor().shape(), Qt::SizeBDiagCursor);
    grips->SetActive(false);
    EXPECT_EQ(a->cursor().shape(), Qt::ArrowCursor);
}

// The lambdas read the four cursors and an eight-digit mask of drag-enabled grips, in grip order.
TEST_F(GripsTest, CursorsAndGripsFollowEachChangeOfTheSelection)
{
    const auto shapes = [&] {
        return QList<Qt::CursorShape>{a->cursor().shape(), b->cursor().shape(), c->cursor().shape(),
                                      c->viewport()->cursor().shape()};
    };
    const auto enabledGrips = [&](QWidget *target) {
        QString mask;
        for (int i = 0; i < 8; ++i)
            mask += grips->Grip(target, i)->dragEnabled() ? u'1' : u'0';
        return mask;
    };
    using Q = QList<Qt::CursorShape>;
    // A control that may not be moved shows its own cursor: the edit its text cursor.
    const Qt::CursorShape hand = Qt::PointingHandCursor, all = Qt::SizeAllCursor, own = Qt::ArrowCursor,
                          text = Qt::IBeamCursor;
    // b is top-aligned, so once it joins the selection the whole selection can no longer be moved.
    b->setProperty("Align", QStringLiteral("alTop"));
    grips->SelectObject(a);
    EXPECT_EQ(shapes(), (Q{all, hand, hand, hand}));
    // A top-aligned control makes the selection immovable and leaves only the bottom grips.
    grips->SelectObject(b);
    // With b selected, a shows the button's own arrow and b the edit's text cursor, and both keep
    // only grip 6.
    EXPECT_EQ(shapes(), (Q{own, text, hand, hand}));
    EXPECT_EQ(enabledGrips(a), QStringLiteral("00000010"));
    EXPECT_EQ(enabledGrips(b), QStringLiteral("00000010"));
    // The list's inner viewport shows its owner's cursor.
    grips->SelectObject(c);
    // The list's viewport carries the same cursor as the list.
    EXPECT_EQ(shapes(), (Q{own, text, own, own}));
    grips->DeselectObject(b);
    // Without b the selection is movable again and every grip comes back.
    EXPECT_EQ(shapes(), (Q{all, hand, all, all}));
    EXPECT_EQ(enabledGrips(a), QStringLiteral("11111111"));
    EXPECT_EQ(enabledGrips(c), QStringLiteral("11111111"));
    grips->setMultiTargetResize(false);
    // Turning multi-target resize off with two targets disables all of c's grips at once; removing
    // a brings them back.
    EXPECT_EQ(enabledGrips(c), QStringLiteral("00000000"));
    grips->DeselectObject(a);
    EXPECT_EQ(enabledGrips(c), QStringLiteral("11111111"));
    grips->DeselectAll();
    EXPECT_EQ(shapes(), (Q{hand, hand, hand, hand}));
}

// inner is registered itself, so when frame is selected inner keeps its own hand cursor rather
// than taking frame's.
TEST_F(GripsTest, ANestedRegisteredControlKeepsItsOwnCursor)
{
    auto *frame = new QFrame(form);
    frame->setGeometry(200, 150, 150, 100);
    auto *inner = new QPushButton(QStringLiteral("in"), frame);
    inner->setGeometry(10, 10, 60, 30);
    frame->show();
    grips->AddRegistration(inner);
    grips->AddRegistration(frame);
    grips->SelectObject(frame);
    EXPECT_EQ(frame->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(inner->cursor().shape(), Qt::PointingHandCursor);
    grips->DeselectAll();
    grips->SelectObject(inner);
    EXPECT_EQ(frame->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(inner->cursor().shape(), Qt::SizeAllCursor);
}

// Selecting many at once holds the mouse for a moment: it must come back free, and a control
// that held it before keeps it.
TEST_F(GripsTest, ManyGripsLeaveTheMouseAsTheyFoundIt)
{
    {
        // ManyGrips lives only for this scope; the checks after it test what the scope left
        // behind.
        const TSizeCtrl::ManyGrips many(*grips);
        for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(b), static_cast<QWidget *>(c)})
            grips->SelectObject(w);
    }
    // Nothing may hold the mouse afterwards, no helper widget but grips may stay visible over the
    // form, and all 3 x 8 grips must be shown.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    for (const QWidget *child : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && isDesignInternal(child)) {
            EXPECT_TRUE(qobject_cast<const TSizeBtn *>(child)) << "nothing but grips stays over the form";
        }
    }
    ASSERT_EQ(grips->TargetCount(), 3);
    for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(b), static_cast<QWidget *>(c)})
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(grips->Grip(w, i) && grips->Grip(w, i)->isVisible()) << "grip " << i;

    grips->DeselectAll();
    // Here b holds the mouse before the scope, and must still hold it after; it is released so the
    // grab does not outlive the test.
    b->grabMouse();
    {
        const TSizeCtrl::ManyGrips many(*grips);
        grips->SelectObject(a);
    }
    EXPECT_EQ(QWidget::mouseGrabber(), b);
    b->releaseMouse();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// Removing a from the middle moves later entries down by one, in both the target list and the
// registration list.
TEST_F(GripsTest, PlacesCountOnAfterARemovalFromTheMiddle)
{
    grips->SelectObject(a);
    grips->SelectObject(b);
    grips->SelectObject(c);
    grips->DeselectObject(a);
    EXPECT_EQ(grips->TargetIndex(b), 0);
    EXPECT_EQ(grips->TargetIndex(c), 1);
    EXPECT_EQ(grips->TargetIndex(a), -1);
    EXPECT_EQ(grips->Targets(1), c);
    grips->UnregisterObject(b);
    EXPECT_EQ(grips->RegisteredIndex(a), 0);
    EXPECT_EQ(grips->RegisteredIndex(c), 1);
    EXPECT_EQ(grips->RegisteredIndex(b), -1);
    EXPECT_EQ(grips->TargetIndex(c), 0);
    auto *d = new QPushButton(QStringLiteral("D"), form);
    d->setGeometry(300, 200, 40, 30);
    d->show();
    // After b is unregistered there are two registrations, so the new control d gets index 2;
    // deleting a then shifts c to 0 and d to 1.
    EXPECT_EQ(grips->AddRegistration(d), 2);
    delete a;
    a = nullptr;
    EXPECT_EQ(grips->RegisteredIndex(c), 0);
    EXPECT_EQ(grips->RegisteredIndex(d), 1);
    // Tab walks the registrations in their order as it is now.
    grips->DeselectAll();
    grips->SelectObject(c);
    QTest::keyClick(form, Qt::Key_Tab);
    EXPECT_EQ(grips->Targets(0), d);
    QTest::keyClick(form, Qt::Key_Tab);
    EXPECT_EQ(grips->Targets(0), c);
}

// A control that counts how often its alignment is read and its cursor set.
class CountedControl : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int Align READ align)
public:
    // Both counters are owned by the test and must outlive the control.
    CountedControl(QWidget *parent, int *reads, int *cursorSets) : QFrame(parent), m_reads(reads), m_cursorSets(cursorSets) {}
    // Read through the Align property the grips look up; each read is counted, and alNone keeps
    // the control movable.
    int align() const
    {
        ++*m_reads;
        return alNone;
    }

protected:
    // Qt sends CursorChange when the widget's cursor is set or unset, so each change made by the
    // grips is counted.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::CursorChange)
            ++*m_cursorSets;
        return QFrame::event(e);
    }

private:
    int *m_reads;
    int *m_cursorSets;
};

// Each phase may touch each control at most twice, so 60 controls allow 120 reads or cursor
// changes per phase.
TEST(GripsGrowth, RegisteringAndSelectingTouchEachControlAFewTimesNotOncePerOther)
{
    // Work grows with the controls, not with their square or cube: each control's alignment is
    // read when it is selected and its cursor set when it is registered and when selected.
    constexpr int kControls = 60;
    QWidget form;
    form.resize(600, 400);
    int reads = 0, cursorSets = 0;
    QList<QWidget *> controls;
    for (int i = 0; i < kControls; ++i) {
        auto *control = new CountedControl(&form, &reads, &cursorSets);
        // Ten controls per row on a 50-pixel pitch: control 23 sits at (150, 100), and six rows
        // fit in the 600x400 form.
        control->setGeometry(i % 10 * 50, i / 10 * 50, 40, 40);
        controls << control;
    }
    vrl::test::showWindow(&form);
    TSizeCtrl grips(&form);
    grips.SetActive(true);
    // Counts from building and showing the form are dropped so only registration is measured.
    cursorSets = 0;
    for (QWidget *control : controls)
        grips.AddRegistration(control);
    EXPECT_LE(cursorSets, 2 * kControls) << "registering";
    reads = cursorSets = 0;
    for (QWidget *control : controls)
        grips.SelectObject(control);
    EXPECT_EQ(grips.TargetCount(), kControls);
    EXPECT_LE(reads, 2 * kControls) << "selecting";
    EXPECT_LE(cursorSets, 2 * kControls) << "selecting";
    for (QWidget *control : controls)
        EXPECT_EQ(control->cursor().shape(), Qt::SizeAllCursor);
    cursorSets = 0;
    grips.DeselectAll();
    EXPECT_LE(cursorSets, 2 * kControls) << "deselecting";
    // After DeselectAll the controls are unselected again and show the hand.
    EXPECT_EQ(controls.last()->cursor().shape(), Qt::PointingHandCursor);
}

} // namespace

#include "sizecontrol_test.moc"
