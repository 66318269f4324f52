// The surface and the grips with the real design objects.
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "designer_fixture.h"
#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "surface_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// Fixture that builds a design surface with three real design objects (a button, a label and an
// edit), registers them with the grip control SizeCtrl1, and attaches a mouse driver to the
// surface.
class RealObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are globals shared by all tests, so each test resets them. The grid of 8 decides
        // where moved objects land.
        SelectedObjectIndex = 0;
        DesignGridSize = 8;
        surface = new TForm2(&services);
        // The fake services are given the surface back, so that calls through them reach it.
        services.surface = surface;
        surface->resize(520, 340);
        button = make("TVLNButton", "Button_1", QRect(32, 32, 153, 30));
        label = make("TVLNLabel", "Label_1", QRect(32, 112, 120, 24));
        edit = make("TVLNEdit", "Edit_1", QRect(240, 112, 160, 24));
        showWindow(surface);
        surface->Timer1Timer();
        // Registration covers only the objects that exist at this point; a test that adds objects
        // has to register again.
        surface->RegisterDesignObjects(surface, surface->SizeCtrl1);
        surface->SizeCtrl1->SetActive(true);
        // The mouse driver is made after the surface is shown, and TearDown resets it before
        // deleting the surface.
        mouse = std::make_unique<WindowMouse>(surface);
    }
    void TearDown() override
    {
        mouse.reset();
        delete surface;
    }

    QWidget *make(const char *className, const char *name, QRect bounds)
    {
        // Each object is named and takes its own name as Caption, then is placed and shown.
        QWidget *w = createDesignObject(QLatin1String(className), surface);
        EXPECT_NE(w, nullptr) << className;
        w->setObjectName(QLatin1String(name));
        w->setProperty("Caption", QLatin1String(name));
        w->setGeometry(bounds);
        w->show();
        return w;
    }
    // Converts a component index into a section number by subtracting the surface's own
    // components, so the first design object is section 1.
    int section(QWidget *w) const { return surface->ComponentIndex(w) - SurfaceOwnComponentCount + 1; }

    FakeServices services;
    TForm2 *surface = nullptr;
    QWidget *button = nullptr, *label = nullptr, *edit = nullptr;
    std::unique_ptr<WindowMouse> mouse;
};

TEST_F(RealObjects, DesignObjectsAreComponentsAndRegistered)
{
    EXPECT_EQ(section(button), 1);
    EXPECT_EQ(section(label), 2);
    EXPECT_EQ(section(edit), 3);
    EXPECT_EQ(surface->SizeCtrl1->RegisteredCount(), 3) << "the inner widgets of the objects are not";
    surface->ObjectList();
    EXPECT_EQ(services.objectList, QStringList({"Button_1", "Label_1", "Edit_1"}));
}

TEST_F(RealObjects, ObjectsDoNotReactWhileDesigning)
{
    auto *pushButton = qobject_cast<QAbstractButton *>(button);
    ASSERT_NE(pushButton, nullptr);
    QSignalSpy clicked(pushButton, &QAbstractButton::clicked);
    // Two clicks: neither one emits clicked, and the button ends up as the only selection.
    mouse->click(mouse->at(button, {20, 10}));
    mouse->click(mouse->at(button, {20, 10}));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList{"Button_1"});
    auto *line = qobject_cast<QLineEdit *>(edit);
    ASSERT_NE(line, nullptr);
    const QString before = line->text();
    mouse->click(mouse->at(edit, {10, 10}));
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(line->text(), before);
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList{"Edit_1"});
}

TEST_F(RealObjects, CompositeObjectsAreTakenWhole)
{
    // A combo box opens no list, a list changes no row, a memo takes no text.
    QWidget *combo = make("TVLNCombo", "Combo_1", QRect(32, 200, 140, 24));
    QWidget *list = make("TVLNList", "List_1", QRect(200, 180, 120, 80));
    QWidget *memo = make("TVLNMemo", "Memo_1", QRect(340, 180, 140, 80));
    auto *box = qobject_cast<QComboBox *>(combo);
    auto *rows = qobject_cast<QListWidget *>(list);
    auto *text = qobject_cast<QTextEdit *>(memo);
    ASSERT_TRUE(box && rows && text);
    box->addItems({QStringLiteral("a"), QStringLiteral("b")});
    rows->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    rows->setCurrentRow(0);
    surface->RegisterDesignObjects(surface, surface->SizeCtrl1);
    // 6 is the fixture's three objects plus the three added here, which are only counted after
    // registering again.
    EXPECT_EQ(surface->SizeCtrl1->RegisteredCount(), 6);
    // Done twice, so that a click on an object that is already selected also stays away from its
    // widget.
    for (int i = 0; i < 2; ++i) {
        // (130,12) lies near the right end of the 140-pixel combo.
        mouse->click(mouse->at(combo, {130, 12}));
        mouse->click(mouse->at(rows->viewport(), rows->visualItemRect(rows->item(2)).center()));
        mouse->click(mouse->at(text->viewport(), {10, 10}));
    }
    QTest::keyClicks(text->viewport(), QStringLiteral("xyz"));
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(rows->currentRow(), 0);
    EXPECT_FALSE(text->toPlainText().contains(QStringLiteral("xyz")));
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList{"Memo_1"});
}

TEST_F(RealObjects, MovingAndZOrderKeepTheSections)
{
    surface->AddControl(label);
    // The drag moves by (20,16). From (32,112) the unsnapped place would be (52,128); with the
    // grid of 8 the label lands at (48,128), and its Left property follows.
    mouse->drag(mouse->at(label, {10, 10}), mouse->at(label, {30, 26}));
    EXPECT_EQ(label->pos(), QPoint(48, 128));
    EXPECT_EQ(label->property("Left").toInt(), 48);
    // After the z-order commands, ZOrderList holds the new order, while the sections below keep
    // the order of creation.
    surface->MenuItem9Click();
    surface->ClearCTRL();
    surface->AddControl(button);
    surface->MenuItem8Click();
    EXPECT_EQ(surface->ZOrderList, QStringList({"@Label_1", "Button_1"}));
    EXPECT_EQ(section(button), 1);
    EXPECT_EQ(section(label), 2);
    EXPECT_EQ(section(edit), 3);
}

TEST_F(RealObjects, FontCommandsOnDesignObjects)
{
    // The objects are found by name on the surface; both get red.
    FontSetColor({"Label_1", "Button_1"}, surface, clRed);
    EXPECT_EQ(asDesignObject(label)->fontColor(), clRed);
    EXPECT_EQ(asDesignObject(button)->fontColor(), clRed);
    const int size = label->property("Font").value<QFont>().pointSize();
    FontSizeUp({"Label_1"}, surface);
    EXPECT_EQ(label->property("Font").value<QFont>().pointSize(), size + 1);
    EXPECT_EQ(asDesignObject(label)->fontColor(), clRed) << "a size change keeps the colour";
}

TEST_F(RealObjects, ScreenshotOfThreeSelectedDesignObjects)
{
    // The rubber band from (16,16) to (420,150) encloses all three objects: the button
    // (32,32)-(185,62), the label up to (152,136) and the edit (240,112)-(400,136).
    mouse->drag(QPoint(16, 16), QPoint(420, 150));
    ASSERT_EQ(surface->SelectedObjectNames().size(), 3);
    const QString path = saveScreenshot(surface, QStringLiteral("surface_three_design_objects.png"));
    EXPECT_TRUE(QFile::exists(path));
    // While the three are dragged their frames follow the mouse; the grips wait.
    mouse->press(mouse->at(label, {10, 10}));
    mouse->move(mouse->at(label, {60, 130}));
    // One focus frame per dragged object while the button is held.
    EXPECT_EQ(surface->SizeCtrl1->FocusRects().size(), 3);
    saveScreenshot(surface, QStringLiteral("surface_dragging_three.png"));
    // Releasing the button ends the drag that was started by the press above.
    mouse->release(mouse->at(label, {60, 130}));
}

} // namespace
