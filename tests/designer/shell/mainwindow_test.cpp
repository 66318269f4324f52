// The main window with simulated input: palette, names, form tabs and list, shortcuts, log.
#include "designer/shell/application.h"
#include "common/anyform.h"
#include "common/klveditfiles.h"
#include "common/klvedittext.h"
#include "common/modalhook.h"
#include "designer/designerstate.h"
#include "designer/dialogs/fastchange.h"
#include "designer/dialogs/objecttree.h"
#include "designer/inspector/inspector.h"
#include "designer/messages.h"
#include "designer/project/loadproject.h"
#include "designer/project/projectforms.h"
#include "designer/resources/reseditor.h"
#include "designer/resources/sounddialog.h"
#include "designer/shell/mainwindow.h"
#include "designer/shell/startup.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/objectnames.h"
#include "designer/surface/surfaceframe.h"
#include "designer_fixture.h"
#include "objects/objectregistry.h"
#include "platform/files.h"
#include "projectfiles/packedproject.h"
#include "projectfiles/projectconfig.h"
#include "scripteditors/codeeditor.h"
#include "scripteditors/completionpopup.h"
#include "scripteditors/objselect.h"
#include "scripteditors/propobj.h"
#include "startup_fixture.h"
#include "text/exceptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

using namespace vrl;
using namespace vrl::test;

namespace {

// Each test starts its own designer on a fresh program folder. It keeps three things the tests
// share: the design surface of Form1, a WindowMouse bound to Form1 for simulated clicks and drags,
// and the texts that reached ApplicationExceptionHandler, so a test can check that nothing went
// down the error path.
class MainWindow : public ProgramFolderTest {
protected:
    // The base class makes the program folder first, and the runtime module and the config go into
    // it before start(). A failed start stops the test here, so no test body runs against a
    // designer that did not come up.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        ASSERT_TRUE(start());
        // The surface is read only after start() has made Form1. Every helper goes through it, so
        // a null surface ends the test at once.
        surface = Form1->surface();
        ASSERT_NE(surface, nullptr);
        mouse = std::make_unique<WindowMouse>(Form1);
        // Errors are collected instead of shown, which is why many tests end with
        // errors.isEmpty(): a refusal meant for the user must come as a message, never through
        // this handler.
        ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
    }

    // Clicks a palette button, then the surface at a point of its own.
    void clickPalette(const QString &className)
    {
        QToolButton *b = Form1->PaletteButton(className);
        // An unknown class has no palette button; the class name goes into the failure text so the
        // failing case is named.
        ASSERT_NE(b, nullptr) << className.toStdString();
        // Clicking a class button only arms it; the object is made by the next click or drag on
        // the surface.
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Arms the class and clicks the surface at a point given in surface coordinates. It returns
    // the current object, which after a placement is the new one. Example: a button clicked at
    // (37,45) lands at (32,40), each coordinate cut down to the 8-pixel grid.
    QWidget *place(const QString &className, QPoint at)
    {
        clickPalette(className);
        mouse->click(mouse->at(surface, at));
        return surface->CurrentObject();
    }
    // Arms the class and drags a rectangle on the surface from one point to the other. It returns
    // the object made from that rectangle, so unlike place() the drag decides the size as well as
    // the position.
    QWidget *drawn(const QString &className, QPoint from, QPoint to)
    {
        clickPalette(className);
        mouse->drag(mouse->at(surface, from), mouse->at(surface, to));
        return surface->CurrentObject();
    }
    // The object combo lists the objects of the form now shown, in placement order, so its items
    // serve as that form's object list.
    QStringList objectNames() const
    {
        QStringList names;
        for (int i = 0; i < Form1->box->count(); ++i)
            names << Form1->box->itemText(i);
        return names;
    }
    // ClearCTRL empties the selection before AddControl, so afterwards the given object is the
    // only one selected. AddControl alone adds to the selection, which is how the tests build
    // two-object selections.
    void selectOnly(QWidget *object)
    {
        surface->ClearCTRL();
        surface->AddControl(object);
    }
    // Gives null both when no component has the name and when the component found is not a widget,
    // since qobject_cast returns null for a non-widget.
    QWidget *object(const QString &name) const
    {
        return qobject_cast<QWidget *>(surface->FindComponent(name));
    }
    // A small picture at a path of the program folder.
    void writePicture(const QString &relative)
    {
        // QImage::save does not create folders, so the target's parent folder is made first; paths
        // such as Project/Res/Pics/a.png need this.
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        // With no format given, QImage::save picks it from the file's suffix, so the same blue 16
        // by 16 picture can be written under any suffix Qt can write.
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(path(relative)));
    }
    // This run stops where it is (Close.sys stays unless an orderly end deleted it) and the
    // designer starts again on the same program folder.
    bool restart(const QStringList &arguments = {})
    {
        // The mouse was made for the old Form1, so it is dropped before the forms are shut down
        // and made again for the new one.
        mouse.reset();
        shutdownForms();
        // Messages of the old run are dropped so a test sees only what the new start said; the
        // packed-project tests, which expect exactly one message, rely on this.
        messages.clear();
        // The arguments go to the new start as its command line, for instance the path of a packed
        // project.
        if (!start(arguments))
            return false;
        surface = Form1->surface();
        mouse = std::make_unique<WindowMouse>(Form1);
        // The handler is set again for the new run, as in SetUp, so errors keep going into the
        // same list.
        ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
        // Returns false when the new Form1 has no surface; callers assert on the result before
        // they use any helper.
        return surface != nullptr;
    }

    // Belongs to Form1, not to the fixture; restart() fetches it again for each new Form1.
    TForm2 *surface = nullptr;
    // Rebuilt by restart() so that it never outlives the Form1 it was made for.
    std::unique_ptr<WindowMouse> mouse;
    // Texts passed to ApplicationExceptionHandler during the test, oldest first.
    QStringList errors;
};

TEST_F(MainWindow, PaletteClickPlacesObjectOnGridWithClassSize)
{
    // The expected size is that of an object of the same class made with no parent. The unique_ptr
    // frees this probe at once, so it never joins the form or takes a name.
    const QSize classSize = [] {
        std::unique_ptr<QWidget> probe(createDesignObject(QStringLiteral("TVLNButton"), nullptr));
        return probe->size();
    }();
    QWidget *b = place(QStringLiteral("TVLNButton"), QPoint(37, 45));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->objectName(), QStringLiteral("Button_1"));
    EXPECT_EQ(designObjectClassName(b), QStringLiteral("TVLNButton"));
    EXPECT_EQ(b->property("Caption").toString(), QStringLiteral("Button_1"));
    // 37 - 37 % 8 = 32 and 45 - 45 % 8 = 40: the click point is cut down to the grid, not rounded
    // to the nearest line.
    EXPECT_EQ(b->pos(), QPoint(32, 40));
    EXPECT_EQ(b->size(), classSize);
    // After one placement the palette goes back to the pointer, so the next click on the surface
    // selects instead of making another button.
    EXPECT_TRUE(Form1->c_Cursor->isChecked());
    EXPECT_FALSE(Form1->PaletteButton(QStringLiteral("TVLNButton"))->isChecked());
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList{QStringLiteral("Button_1")});
    EXPECT_EQ(Form1->o_name->text(), QStringLiteral("Button_1"));
    // The inspector shows the new object once it is made.
    const qsizetype created = SessionLog.indexOf(QRegularExpression(QStringLiteral(".*: Created Button_1 is TVLNButton")));
    ASSERT_GE(created, 0);
    // The inspector's line must come straight after the line saying the object was made. value()
    // gives an empty string past the end of the log, so a missing second line fails the check
    // instead of reading out of range.
    EXPECT_TRUE(SessionLog.value(created + 1).endsWith(QStringLiteral(": Set Property Button_1 is TVLNButton")));
}

TEST_F(MainWindow, ClickOnAnObjectWithAClassChosenPlacesTheNewObjectThere)
{
    QWidget *memo = place(QStringLiteral("TVLNMemo"), QPoint(16, 16));
    QWidget *button = place(QStringLiteral("TVLNButton"), QPoint(16, 200));
    ASSERT_NE(memo, nullptr);
    ASSERT_NE(button, nullptr);
    // Kept so the end of the test can show that placing objects onto the memo left the memo where
    // it was and at its size.
    const QRect memoAt = memo->geometry();
    // The click lands on an object (the memo is made of inner widgets); the new object goes to
    // the click point in the form's coordinates, snapped to the grid, and nothing else moves.
    const struct {
        const char *className;
        QWidget *onto;
        QPoint inside;
    } cases[] = {
        {"TVLNCombo", memo, {45, 30}},
        {"TVLNTimer", memo, {70, 60}},
        {"TVLNLabel", button, {101, 13}},
    };
    // Each click aims at a point inside an existing object. With a class armed, such a hit must
    // still make the new object rather than select the object under the mouse.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        // The target in form coordinates is the object's position plus the offset inside it; for
        // example, the memo at (16,16) plus (45,30) gives (61,46).
        const QPoint at = c.onto->pos() + c.inside;
        QWidget *made = place(QLatin1String(c.className), at);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(designObjectClassName(made), QLatin1String(c.className));
        // The same grid rule as on the empty form applies: (61,46) becomes (56,40), and the label
        // aimed at (117,213) on the button lands at (112,208).
        EXPECT_EQ(made->pos(), QPoint(at.x() - at.x() % 8, at.y() - at.y() % 8));
        EXPECT_EQ(surface->SelectedObjectNames(), QStringList{made->objectName()});
        EXPECT_TRUE(Form1->c_Cursor->isChecked());
    }
    EXPECT_EQ(memo->geometry(), memoAt);
}

TEST_F(MainWindow, NameFieldComboAndSelectionNameTheSameObject)
{
    // Two forms, with Form2 filled first, so that MainForm shown afterwards has a label of its own
    // and Form2's objects are off the surface.
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("Form2")});
    Form1->SwitchToForm(1);
    place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    // Form2's Edit_1 is looked up again further down instead of through this pointer, because a
    // form's objects are made anew each time the form is shown.
    QWidget *edit = place(QStringLiteral("TVLNEdit"), QPoint(16, 80));
    Form1->SwitchToForm(0);
    place(QStringLiteral("TVLNLabel"), QPoint(16, 16));
    ASSERT_EQ(Form1->o_name->text(), QStringLiteral("Label_1"));

    // All four places that name an object must agree: the name field, the combo, the selection and
    // the current object. An empty name means no selection and no current object.
    const auto expectShown = [this](const QString &name) {
        EXPECT_EQ(Form1->o_name->text(), name);
        EXPECT_EQ(Form1->box->currentText(), name);
        EXPECT_EQ(surface->SelectedObjectNames(), name.isEmpty() ? QStringList() : QStringList{name});
        EXPECT_EQ(surface->CurrentObject() ? surface->CurrentObject()->objectName() : QString(), name);
    };
    // Another form: nothing is selected there, so nothing is named.
    QTest::mouseClick(Form1->ListForm, Qt::LeftButton, {}, Form1->ListForm->tabRect(1).center());
    // The click at the middle of the second tab, the way a user switches forms, has put Form2 on
    // the surface.
    ASSERT_EQ(Form1->ShownFormName(), QStringLiteral("Form2"));
    expectShown(QString());
    // Form2 holds two objects: Button_1 and Edit_1.
    EXPECT_EQ(Form1->box->count(), 2);
    // A click on an object names it; a click on the empty form names none again.
    edit = object(QStringLiteral("Edit_1"));
    ASSERT_NE(edit, nullptr);
    mouse->click(mouse->at(edit, {4, 4}));
    expectShown(QStringLiteral("Edit_1"));
    // Ten pixels in from the surface's lower right corner there is no object, so this click lands
    // on the empty form.
    mouse->click(mouse->at(surface, {surface->width() - 10, surface->height() - 10}));
    expectShown(QString());
    // Deleting the selected object shows (and selects) the last one left.
    mouse->click(mouse->at(object(QStringLiteral("Edit_1")), {4, 4}));
    // With Edit_1 gone, Button_1, the last object left, becomes shown and selected.
    QTest::mouseClick(Form1->a_DelObj, Qt::LeftButton);
    expectShown(QStringLiteral("Button_1"));
    // The second delete acts on Button_1, now the selected object, and leaves Form2 empty.
    QTest::mouseClick(Form1->a_DelObj, Qt::LeftButton);
    expectShown(QString());
    // Back on MainForm the label is there but not selected.
    QTest::mouseClick(Form1->ListForm, Qt::LeftButton, {}, Form1->ListForm->tabRect(0).center());
    expectShown(QString());
    // Only Label_1 is on MainForm; the deletions on Form2 did not reach it.
    EXPECT_EQ(Form1->box->count(), 1);
}

TEST_F(MainWindow, RightClickSelectsTheObjectAndOpensItsMenu)
{
    QWidget *first = place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    QWidget *second = place(QStringLiteral("TVLNLabel"), QPoint(16, 80));
    // The first object starts out selected and shown in the inspector, so the right press has to
    // move both the selection and the name field to the second object.
    selectOnly(first);
    Form1->SetProp();
    // Only a press is sent, so the checks run while the menu is up. The matching release comes
    // after the menu is hidden, so the button is not left down.
    mouse->press(mouse->at(second, {6, 6}), Qt::RightButton);
    ASSERT_TRUE(surface->Pop->isVisible());
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList{QStringLiteral("Label_1")});
    EXPECT_EQ(surface->CurrentObject(), second);
    EXPECT_EQ(Form1->o_name->text(), QStringLiteral("Label_1"));
    // The object's own commands are offered, as for a selected object.
    for (QAction *a : {surface->MenuItem1, surface->MenuItem4, surface->MenuItem8, surface->N2})
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    surface->Pop->hide();
    mouse->release(mouse->at(second, {6, 6}), Qt::RightButton);
}

TEST_F(MainWindow, FormTabsShowOnlyTabsThatNameForms)
{
    // One form and then two forms, so the empty part of the bar beside the last tab is checked for
    // both counts.
    for (const QStringList &forms : {QStringList{QStringLiteral("MainForm")},
                                     QStringList{QStringLiteral("MainForm"), QStringLiteral("About")}}) {
        SCOPED_TRACE(forms.join(u',').toStdString());
        Form1->SetFormNames(forms);
        // Pending events are handled so the tab bar has its new tabs before it is measured and
        // grabbed.
        QApplication::processEvents();
        ASSERT_EQ(Form1->ListForm->count(), forms.size());
        for (int i = 0; i < forms.size(); ++i)
            EXPECT_EQ(Form1->ListForm->tabText(i), forms[i]);
        // Beside the last tab the bar is empty: no line that reads as one more tab.
        const QImage bar = Form1->ListForm->grab().toImage();
        // The scan starts two pixels right of the last tab's rectangle, past the tab's own edge.
        // The assert keeps that start inside the picture.
        const int right = Form1->ListForm->tabRect(forms.size() - 1).right() + 2;
        ASSERT_LT(right, bar.width());
        // The top right pixel of the bar stands for its background; any pixel of another colour
        // right of the last tab counts as a drawn mark.
        const QColor ground = bar.pixelColor(bar.width() - 1, 0);
        int marks = 0;
        for (int x = right; x < bar.width(); ++x)
            for (int y = 0; y < bar.height(); ++y)
                marks += bar.pixelColor(x, y) != ground;
        EXPECT_EQ(marks, 0);
    }
}

TEST_F(MainWindow, DeleteAndCopyButtonsShowPicturesWithTheirTips)
{
    const struct {
        QToolButton *button;
        const char *tip;
    } cases[] = {{Form1->a_DelObj, "Удалить"}, {Form1->a_CopyObj, "Копировать"}};
    // Each button must have a picture and show only that picture, so the tooltip is the only text
    // the user gets. The two icons are also compared at 16 pixels, so one shared picture would
    // fail.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tip);
        EXPECT_FALSE(c.button->icon().isNull());
        EXPECT_EQ(c.button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(c.button->toolTip(), QString::fromUtf8(c.tip));
    }
    // The two pictures differ.
    EXPECT_NE(Form1->a_DelObj->icon().pixmap(16).toImage(), Form1->a_CopyObj->icon().pixmap(16).toImage());
}

TEST_F(MainWindow, AutomaticNamesTakeTheSmallestFreeNumber)
{
    place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    place(QStringLiteral("TVLNButton"), QPoint(16, 80));
    EXPECT_EQ(objectNames(), (QStringList{QStringLiteral("Button_1"), QStringLiteral("Button_2")}));
    // Deleting Button_1 frees number 1 while Button_2 stays. The next button must take 1, the
    // smallest free number, not 3.
    selectOnly(qobject_cast<QWidget *>(surface->FindComponent(QStringLiteral("Button_1"))));
    QTest::mouseClick(Form1->a_DelObj, Qt::LeftButton);
    EXPECT_EQ(objectNames(), QStringList{QStringLiteral("Button_2")});
    EXPECT_EQ(place(QStringLiteral("TVLNButton"), QPoint(160, 16))->objectName(), QStringLiteral("Button_1"));
    // The speed button has its own palette prefix; pasted without a name it is a Button_.
    EXPECT_EQ(place(QStringLiteral("TVLNBtn"), QPoint(160, 80))->objectName(), QStringLiteral("SpButton_1"));
    // The palette button named c_TRichEdit is clicked directly; the object it makes is named
    // Memo_1.
    QTest::mouseClick(Form1->findChild<QToolButton *>(QStringLiteral("c_TRichEdit")), Qt::LeftButton);
    mouse->click(mouse->at(surface, QPoint(160, 160)));
    EXPECT_EQ(surface->CurrentObject()->objectName(), QStringLiteral("Memo_1"));
    // These four objects are made without the palette, as pasted ones are, and are named
    // afterwards in a single SetObjName call.
    QWidget *pasted = createDesignObject(QStringLiteral("TVLNBtn"), surface);
    QWidget *memo = createDesignObject(QStringLiteral("TVLNMemo"), surface);
    QWidget *clash = createDesignObject(QStringLiteral("TVLNLabel"), surface);
    QWidget *kept = createDesignObject(QStringLiteral("TVLNLabel"), surface);
    // Names are compared without regard to case, so memo_1 clashes with the Memo_1 already on the
    // form and this label must be renamed.
    clash->setObjectName(QStringLiteral("memo_1"));   // taken by the memo (names ignore case)
    kept->setObjectName(QStringLiteral("Caption_9"));
    for (QWidget *w : {pasted, memo, clash, kept})
        w->show();
    // The pasted speed button becomes Button_3 because 1 and 2 are taken. The memo made here gets
    // Object_1, the clashing label gets Label_1, and Caption_9 is free so it is kept. All four end
    // up selected, in the order given.
    Form1->SetObjName({pasted, memo, clash, kept});
    EXPECT_EQ(pasted->objectName(), QStringLiteral("Button_3"));
    EXPECT_EQ(memo->objectName(), QStringLiteral("Object_1"));
    EXPECT_EQ(clash->objectName(), QStringLiteral("Label_1"));
    EXPECT_EQ(kept->objectName(), QStringLiteral("Caption_9"));
    EXPECT_EQ(surface->SelectedObjectNames(), (QStringList{QStringLiteral("Button_3"), QStringLiteral("Object_1"),
                                                           QStringLiteral("Label_1"), QStringLiteral("Caption_9")}));
}

TEST_F(MainWindow, DragInEitherDirectionGivesTheSameObject)
{
    // The drag covers 103 by 65 pixels and the object comes out 96 by 64, each side cut down to a
    // multiple of 8. The starting point (100,90) snaps to (96,88).
    QWidget *forward = drawn(QStringLiteral("TVLNLabel"), QPoint(100, 90), QPoint(203, 155));
    ASSERT_NE(forward, nullptr);
    const QRect first = forward->geometry();
    EXPECT_EQ(first, QRect(96, 88, 96, 64));
    // Dragged from lower right to upper left, the rectangle's top left is (197,215). The object
    // ends at (200,216) with the same 96 by 64 size as the first, and takes the next free name.
    QWidget *backward = drawn(QStringLiteral("TVLNLabel"), QPoint(300, 280), QPoint(197, 215));
    ASSERT_NE(backward, nullptr);
    EXPECT_EQ(backward->objectName(), QStringLiteral("Label_2"));
    EXPECT_EQ(backward->geometry(), QRect(200, 216, 96, 64));
}

TEST_F(MainWindow, PointerButtonAndClassButtonsFormOneGroup)
{
    QToolButton *button = Form1->PaletteButton(QStringLiteral("TVLNButton"));
    QToolButton *label = Form1->PaletteButton(QStringLiteral("TVLNLabel"));
    // The pointer button and the class buttons form one exclusive group: checking a class unchecks
    // the pointer and any other class.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isChecked());
    EXPECT_FALSE(Form1->c_Cursor->isChecked());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(label->isChecked());
    EXPECT_FALSE(button->isChecked());
    // Clicked up again, the class button gives the pointer back.
    QTest::mouseClick(label, Qt::LeftButton);
    // A second click on the checked class unchecks it and the pointer comes back checked, so the
    // group is never left with nothing checked.
    EXPECT_FALSE(label->isChecked());
    EXPECT_TRUE(Form1->c_Cursor->isChecked());
}

TEST_F(MainWindow, NameFieldRenamesAndRefusesBadNames)
{
    QWidget *a = place(QStringLiteral("TVLNLabel"), QPoint(16, 16));
    place(QStringLiteral("TVLNLabel"), QPoint(16, 80));
    // The first label is selected and shown in the inspector, so the name field edits it and not
    // the second label.
    selectOnly(a);
    Form1->SetProp();
    Form1->o_name->clear();
    // The field filters while typing, so it already holds Title1x before Return is pressed.
    QTest::keyClicks(Form1->o_name, QStringLiteral("Title-1 x"));
    EXPECT_EQ(Form1->o_name->text(), QStringLiteral("Title1x"));   // "-" and the blank are dropped
    // Return applies the name to the object, and the combo follows.
    QTest::keyClick(Form1->o_name, Qt::Key_Return);
    EXPECT_EQ(a->objectName(), QStringLiteral("Title1x"));
    EXPECT_TRUE(objectNames().contains(QStringLiteral("Title1x")));
    EXPECT_TRUE(errors.isEmpty());

    // A refused name is the user's mistake: a message says why (never the error dialog), and
    // the object, the combo and the field keep the old name.
    struct Case {
        const char *typed;
        const char *message;
    };
    // Three refusals. "label_2" clashes with Label_2 regardless of case. "1 x" is typed as 1x,
    // which begins with a digit. The empty text gives no name at all.
    const Case cases[] = {
        {"label_2", "На форме уже есть объект с именем \"label_2\". Выберите другое имя."},
        {"1 x", "\"1x\" не подходит для имени объекта: имя начинается с латинской буквы или \"_\" и состоит из "
                "латинских букв, цифр и \"_\"."},
        {"", "Имя объекта не может быть пустым."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        errors.clear();
        messages.clear();
        // Select all plus Backspace empties the field, whatever the previous case left in it.
        Form1->o_name->selectAll();
        QTest::keyClick(Form1->o_name, Qt::Key_Backspace);
        QTest::keyClicks(Form1->o_name, QLatin1String(c.typed));
        QTest::keyClick(Form1->o_name, Qt::Key_Return);
        // Exactly one message with exactly this wording, and nothing through the error handler.
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(a->objectName(), QStringLiteral("Title1x"));
        EXPECT_EQ(Form1->o_name->text(), QStringLiteral("Title1x"));
        EXPECT_EQ(objectNames(), (QStringList{QStringLiteral("Title1x"), QStringLiteral("Label_2")}));
    }
}

TEST_F(MainWindow, InspectorAndStatusBarShowTheObjectAsItIsNow)
{
    // The expected status text is built from the object as it is now: its name, then X, Y, W and
    // H, separated by three blanks. Only the start of the panel text is compared.
    const auto status = [](const QWidget *o) {
        return QStringLiteral("Name: %1   X: %2   Y: %3   W: %4   H: %5")
            .arg(o->objectName()).arg(o->x()).arg(o->y()).arg(o->width()).arg(o->height());
    };
    // A new object: the status bar names it where it landed.
    QWidget *first = place(QStringLiteral("TVLNButton"), QPoint(37, 45));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Form1->StatusPanel0->text().startsWith(status(first))) << Form1->StatusPanel0->text().toStdString();
    // Dragged from (40,120) to (200,152), the button is 160 by 32 at (40,120). It becomes the
    // shown object, so the name field below edits it.
    QWidget *button = drawn(QStringLiteral("TVLNButton"), QPoint(40, 120), QPoint(200, 152));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(Form1->StatusPanel0->text().startsWith(status(button))) << Form1->StatusPanel0->text().toStdString();

    // Renamed in the name field: the caption that followed the name shows the new one in the
    // inspector as on the form, and so does the status bar.
    Form1->o_name->selectAll();
    QTest::keyClick(Form1->o_name, Qt::Key_Backspace);
    QTest::keyClicks(Form1->o_name, QStringLiteral("Answer"));
    QTest::keyClick(Form1->o_name, Qt::Key_Return);
    ASSERT_EQ(button->objectName(), QStringLiteral("Answer"));
    // The caption followed the name, since a new button's caption is its name. Renaming Button_2
    // to Answer therefore changes the caption too.
    EXPECT_EQ(button->property("Caption").toString(), QStringLiteral("Answer"));
    // The inspector's caption field is found by its object name; it must show the new caption, not
    // the old one.
    auto *caption = Form1->findChild<TKLVEditText *>(QStringLiteral("btn_Caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getText(), QStringLiteral("Answer"));
    EXPECT_TRUE(Form1->StatusPanel0->text().startsWith(status(button))) << Form1->StatusPanel0->text().toStdString();

    // Moved with the keys: the status bar follows.
    mouse->click(mouse->at(button, {5, 5}));
    QTest::keyClick(surface, Qt::Key_Right);
    QTest::keyClick(surface, Qt::Key_Down, Qt::ShiftModifier);
    // Right moves the button one grid step, x from 40 to 48. Shift+Down adds one step to its
    // height, 32 to 40. Together they give (48,120,160,40).
    EXPECT_EQ(button->geometry(), QRect(48, 120, 160, 40));
    EXPECT_TRUE(Form1->StatusPanel0->text().startsWith(status(button))) << Form1->StatusPanel0->text().toStdString();
}

TEST_F(MainWindow, ARefusedDuplicateNameIsAPlainWarningOverTheWindow)
{
    QWidget *a = place(QStringLiteral("TVLNList"), QPoint(16, 16));
    place(QStringLiteral("TVLNList"), QPoint(16, 120));
    selectOnly(a);
    Form1->SetProp();
    // The window is shown so the real message box has a visible parent to appear over.
    showWindow(Form1);
    // A real message box, looked at and closed with Enter.
    QString text, title, file;
    // The first function triggers the box. The second runs while the box is up: it reads the box,
    // takes the picture and closes it.
    answerRealMessageBox(
        [] {
            // With all the text selected, the typed name replaces List_1 instead of being added to
            // it.
            Form1->o_name->selectAll();
            QTest::keyClicks(Form1->o_name, QStringLiteral("List_2"));
            QTest::keyClick(Form1->o_name, Qt::Key_Return);
        },
        [&](QMessageBox &box) {
            text = box.text();
            title = box.windowTitle();
            // The window with the warning where the user sees it.
            QPixmap shot = Form1->grab();
            QPainter painter(&shot);
            // The box's picture is painted at the centre of the window's picture, giving one image
            // of the window with its warning.
            const QPoint at((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 2);
            painter.drawPixmap(at, box.grab());
            painter.end();
            // saveScreenshot gives the path and writes the window's picture there; the composite
            // with the box is then saved over that file.
            file = saveScreenshot(Form1, QStringLiteral("duplicate-name.png"));
            shot.save(file);
            // Enter presses the box's default button, which ends its modal loop.
            QTest::keyClick(&box, Qt::Key_Return);
        });
    EXPECT_EQ(title, QStringLiteral("Имя объекта"));
    EXPECT_EQ(text, QStringLiteral("На форме уже есть объект с именем \"List_2\". Выберите другое имя."));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(errors.isEmpty());
    // The refusal changes nothing: the object and the name field keep List_1, and the window stays
    // open.
    EXPECT_EQ(a->objectName(), QStringLiteral("List_1"));
    EXPECT_EQ(Form1->o_name->text(), QStringLiteral("List_1"));
    EXPECT_TRUE(Form1->isVisible());
}

TEST_F(MainWindow, DeleteAsksOnceBeforeRemovingResourceFilesOfTheNamesOnly)
{
    const QString res = ProjectDir + QStringLiteral("Res/");
    // These files start like an object's name but are not that name: Image_10 and Image_1x carry
    // more after it, and Other is unrelated. They must survive whatever the answer.
    const QStringList others{QStringLiteral("Image_10.bmp"), QStringLiteral("Image_1x.bmp"), QStringLiteral("Other.bmp")};
    // First the user says No, then Yes. Each pass places new objects, which take Image_1 and
    // Button_1 again because the previous pass deleted them.
    for (const QMessageBox::StandardButton a : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(a == QMessageBox::Yes ? "Yes" : "No");
        QWidget *img = place(QStringLiteral("TVLNImage"), QPoint(16, 16));
        QWidget *btn = place(QStringLiteral("TVLNButton"), QPoint(160, 16));
        // image_1.PNG differs from Image_1 in case and in suffix, yet it still counts as a file of
        // that name.
        for (const char *file : {"Image_1.bmp", "image_1.PNG", "Button_1.txt", "Image_10.bmp", "Image_1x.bmp", "Other.bmp"})
            writeLines(QStringLiteral("Project/Res/") + QLatin1String(file), {QStringLiteral("x")});
        selectOnly(img);
        surface->AddControl(btn);
        messages.clear();
        // The reply the hooked question gets in this pass.
        answer = a;
        Form1->a_DelObjClick();
        // One question for both objects, naming every file.
        ASSERT_EQ(messages.size(), 1);
        // One question for both objects, listing Button_1.txt first and then the two Image_1
        // files.
        EXPECT_EQ(messages[0], QStringLiteral("В папке ресурсов есть файлы с тем же именем:\n"
                                              "Button_1.txt\nImage_1.bmp\nimage_1.PNG\nУдалить их?"));
        const auto left = [&res] {
            QStringList files = QDir(res).entryList(QDir::Files);
            // Sorted without case, so the comparison does not depend on the order the folder
            // returns.
            files.sort(Qt::CaseInsensitive);
            return files;
        };
        const QStringList all{QStringLiteral("Button_1.txt"), QStringLiteral("Image_1.bmp"), QStringLiteral("image_1.PNG"),
                              QStringLiteral("Image_10.bmp"), QStringLiteral("Image_1x.bmp"), QStringLiteral("Other.bmp")};
        // The files go when the form is saved without the objects.
        EXPECT_EQ(left(), all);
        // Right after the delete every file is still present, whatever the answer. Once N67 is
        // triggered, a Yes has removed just the three named files and a No has kept all six.
        Form1->findChild<QAction *>(QStringLiteral("N67"))->trigger();
        EXPECT_EQ(left(), a == QMessageBox::Yes ? others : all);
        // Either way the objects are gone, and the form list comes to the front.
        EXPECT_EQ(Form1->FrontPanel(), Form1->p_Forms);
        EXPECT_EQ(surface->FindComponent(QStringLiteral("Image_1")), nullptr);
        EXPECT_EQ(surface->FindComponent(QStringLiteral("Button_1")), nullptr);
    }
    // Without such files nothing is asked.
    messages.clear();
    // A label has no file named after it here, so deleting it must not ask anything.
    selectOnly(place(QStringLiteral("TVLNLabel"), QPoint(16, 16)));
    Form1->a_DelObjClick();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(MainWindow, SelectAllTakesEveryUserObject)
{
    place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    place(QStringLiteral("TVLNShape"), QPoint(160, 16));
    place(QStringLiteral("TVLNEdit"), QPoint(16, 120));
    // Every user object is selected, in the order they were placed.
    Form1->SelAllExecute();
    EXPECT_EQ(surface->SelectedObjectNames(),
              (QStringList{QStringLiteral("Button_1"), QStringLiteral("Shape_1"), QStringLiteral("Edit_1")}));
    // A property set from the inspector reaches every selected object that has it.
    Form1->SetProperty(QStringLiteral("Caption"), QStringLiteral("Same"));
    Form1->SetProperty(QStringLiteral("Text"), QStringLiteral("typed"));
    // Caption reaches the button and Text reaches the edit. The shape has no Text, and setting it
    // must not add one as a dynamic property, which would make the property valid.
    EXPECT_EQ(surface->FindComponent(QStringLiteral("Button_1"))->property("Caption").toString(), QStringLiteral("Same"));
    EXPECT_EQ(surface->FindComponent(QStringLiteral("Edit_1"))->property("Text").toString(), QStringLiteral("typed"));
    EXPECT_FALSE(surface->FindComponent(QStringLiteral("Shape_1"))->property("Text").isValid());
    // Action1Execute leaves the selection empty.
    Form1->Action1Execute();
    EXPECT_TRUE(surface->SelectedObjectNames().isEmpty());
}

TEST_F(MainWindow, FormTabsAndListSwitchFormsAndKeepTheirObjects)
{
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("About")});
    Form1->SwitchToForm(0);
    // A QPointer turns null when its object is freed, so it can show that leaving the form deleted
    // the button.
    const QPointer<QWidget> first = place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    ASSERT_EQ(Form1->ShownFormName(), QStringLiteral("MainForm"));

    // A click on the second tab saves the shown form under its own name, then loads About.
    QTest::mouseClick(Form1->ListForm, Qt::LeftButton, {}, Form1->ListForm->tabRect(1).center());
    // Leaving MainForm saved it under its own name before About was loaded; the checks below read
    // that back from the files.
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("About"));
    EXPECT_EQ(Form1->ListBox1->currentRow(), 1);
    EXPECT_EQ(Form1->CurrentFormName(), QStringLiteral("About"));
    EXPECT_TRUE(objectNames().isEmpty());
    // The button left with its form: freed here, written into both files.
    EXPECT_TRUE(first.isNull());
    // The form file holds the button in its own section, written with CRLF line ends.
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm.vnf")).contains("[obj_1]\r\nName=\"Button_1\"\r\n"));
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm.vnb")).contains("Name=\"Button_1\""));
    // The project list holds exactly the two form names, each ended by CRLF.
    EXPECT_EQ(read(QStringLiteral("Project/Project.vlnpr")), QByteArray("MainForm\r\nAbout\r\n"));
    EXPECT_EQ(Form1->FrontPanel(), Form1->p_Forms);
    EXPECT_FALSE(Form1->Panel5->isVisible());
    place(QStringLiteral("TVLNLabel"), QPoint(16, 16));

    // A click on the list's first entry brings MainForm back: its button made anew from the
    // design copy, where it was.
    QListWidget *list = Form1->ListBox1;
    // A click on the list's first row is the other way to switch forms; the tab bar follows it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("MainForm"));
    EXPECT_EQ(Form1->ListForm->currentIndex(), 0);
    EXPECT_EQ(objectNames(), QStringList{QStringLiteral("Button_1")});
    auto *button = qobject_cast<QWidget *>(surface->FindComponent(QStringLiteral("Button_1")));
    ASSERT_NE(button, nullptr);
    // The button comes back at (16,16), where it was placed, with its caption.
    EXPECT_EQ(button->pos(), QPoint(16, 16));
    EXPECT_EQ(button->property("Caption").toString(), QStringLiteral("Button_1"));
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("MainForm"));
    // About, just left, was saved under its own name, as MainForm was earlier.
    EXPECT_TRUE(exists(QStringLiteral("Project/About.vnf")));

    // The keyboard switches the same way.
    list->setFocus();
    // Down moves the list to the second row, which switches to About and its label.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("About"));
    EXPECT_EQ(objectNames(), QStringList{QStringLiteral("Label_1")});
    EXPECT_EQ(Form1->ListForm->currentIndex(), 1);

    // The grips know the objects of the form shown.
    surface->SizeCtrl1->SetActive(true);
    // The grips are made active, and Label_1, remade from About's copy, must be registered with
    // them.
    EXPECT_GE(surface->SizeCtrl1->RegisteredIndex(qobject_cast<QWidget *>(surface->FindComponent(QStringLiteral("Label_1")))), 0);
}

TEST_F(MainWindow, FormNameThatIsNoFileNameIsNeverWritten)
{
    // The first form name points outside the project folder, so it cannot serve as a file name.
    Form1->SetFormNames({QStringLiteral("../Outside"), QStringLiteral("Other")});
    Form1->SwitchToForm(0);
    place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    // The switch still happens; the refused write is reported after it.
    EXPECT_THROW(Form1->SwitchToForm(1), EFCreateError);
    // The write of the shown form is refused, and that refusal is thrown only after the switch to
    // Other has happened.
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("Other"));
    // Nothing was written next to the program folder under that name.
    EXPECT_FALSE(exists(QStringLiteral("Outside.vnf")));
    // Back on the first form, its button is still there even though its file was never written.
    Form1->SwitchToForm(0);
    EXPECT_EQ(objectNames(), QStringList{QStringLiteral("Button_1")});
}

TEST_F(MainWindow, FormThatCannotBeSavedStaysOnTheSurface)
{
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("About")});
    Form1->SwitchToForm(0);
    place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    // The form list cannot be written, so the save stops before the stores take the form.
    QFile::remove(path(QStringLiteral("Project/Project.vlnpr")));
    // A folder standing in place of the project list makes writing that file fail.
    QDir().mkpath(path(QStringLiteral("Project/Project.vlnpr")));
    QTest::mouseClick(Form1->ListForm, Qt::LeftButton, {}, Form1->ListForm->tabRect(1).center());
    // The switch is attempted with a tab click. The failure reaches the error handler once, and
    // the shown form, the list row, the tab bar and the objects all stay as they were.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("MainForm"));
    EXPECT_EQ(Form1->ListBox1->currentRow(), 0);
    EXPECT_EQ(Form1->ListForm->currentIndex(), 0);
    EXPECT_EQ(objectNames(), QStringList{QStringLiteral("Button_1")});
    EXPECT_FALSE(Form1->Panel5->isVisible());
    // Once the folder takes files again the switch goes through and nothing was lost.
    QDir(path(QStringLiteral("Project/Project.vlnpr"))).removeRecursively();
    // With the folder gone the list file can be written, so both switches succeed and the button
    // is found again.
    Form1->SwitchToForm(1);
    Form1->SwitchToForm(0);
    EXPECT_EQ(objectNames(), QStringList{QStringLiteral("Button_1")});
}

TEST_F(MainWindow, RightClickOnATabSwitchesAndOpensTheFormsMenu)
{
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("About")});
    Form1->SwitchToForm(0);
    // A right click on a tab first switches to its form, then shows the forms menu.
    QTest::mouseClick(Form1->ListForm, Qt::RightButton, {}, Form1->ListForm->tabRect(1).center());
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("About"));
    EXPECT_TRUE(Form1->FormsPopur->isVisible());
    // The menu is hidden so it does not stay open after the test.
    Form1->FormsPopur->hide();
}

TEST_F(MainWindow, CurrentFormNameSelectsTheFirstEntry)
{
    // A new list makes its first entry current in both the list and the tab bar.
    Form1->SetFormNames({QStringLiteral("Start"), QStringLiteral("End")});
    EXPECT_EQ(Form1->CurrentFormName(), QStringLiteral("Start"));
    EXPECT_EQ(Form1->ListBox1->currentRow(), 0);
    EXPECT_EQ(Form1->ListForm->currentIndex(), 0);
    // An empty list does not stay empty: MainForm becomes the one form.
    Form1->SetFormNames({});
    EXPECT_EQ(Form1->CurrentFormName(), QStringLiteral("MainForm"));
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
}

TEST_F(MainWindow, ObjectShortcutsAreOffOverFieldsAndOnOverTheSurface)
{
    QWidget *b = place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    // Three widgets that take typing or clicks of their own: the name field, Panel7 and the form
    // list panel.
    for (QWidget *field : {static_cast<QWidget *>(Form1->o_name), Form1->Panel7, Form1->p_Forms}) {
        // The shortcuts are switched back on before each widget, so each Enter is shown on its own
        // to switch them off.
        surface->SetAction();
        // The Enter event is sent straight to the widget, as the mouse arriving there would send
        // it.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(field, &enter);
        EXPECT_TRUE(Form1->DelObj->shortcut().isEmpty()) << field->objectName().toStdString();
        EXPECT_TRUE(Form1->CopObj->shortcut().isEmpty());
    }
    // Moving over the surface brings the user's hot keys back; Delete then deletes.
    mouse->move(mouse->at(surface, QPoint(300, 200)));
    // Moving over the surface has put the keys back: Delete for DelObj and F2 for SetCaption.
    EXPECT_EQ(Form1->DelObj->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(Form1->SetCaption->shortcut(), QKeySequence(Qt::Key_F2));
    selectOnly(b);
    // The surface must have focus for the Delete key to reach it.
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_Delete);
    EXPECT_EQ(surface->FindComponent(QStringLiteral("Button_1")), nullptr);
    // Ctrl+A selects all.
    place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    place(QStringLiteral("TVLNButton"), QPoint(16, 80));
    // The pointer is brought back over the surface before Ctrl+A, since the keys depend on where
    // the pointer is.
    mouse->move(mouse->at(surface, QPoint(300, 200)));
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(surface->SelectedObjectNames().size(), 2);
}

TEST_F(MainWindow, ObjectComboChoosesTheCurrentObject)
{
    place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    place(QStringLiteral("TVLNLabel"), QPoint(16, 80));
    Form1->box->setFocus();
    // The label is made current without any user act; the Up key is the user's pick of the entry
    // above it, Button_1.
    Form1->box->setCurrentIndex(1);
    QTest::keyClick(Form1->box, Qt::Key_Up);   // the user picks Button_1
    EXPECT_EQ(Form1->o_name->text(), QStringLiteral("Button_1"));
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList{QStringLiteral("Button_1")});
    EXPECT_EQ(surface->CurrentObject()->objectName(), QStringLiteral("Button_1"));
}

TEST_F(MainWindow, KeyCatcherHoldsThePressedKey)
{
    // The key is held while pressed and cleared to 0 on release; the catcher takes the key without
    // writing any text.
    QTest::keyPress(Form1->RichEdit1, Qt::Key_Shift);
    EXPECT_EQ(Form1->HeldKey, int(Qt::Key_Shift));
    QTest::keyRelease(Form1->RichEdit1, Qt::Key_Shift);
    EXPECT_EQ(Form1->HeldKey, 0);
    EXPECT_TRUE(Form1->RichEdit1->toPlainText().isEmpty());
}

TEST_F(MainWindow, LogLinesCarryTheTime)
{
    LogLine(QStringLiteral("hello"));
    // The line is one or two digits of hours, then minutes and seconds, then ": " and the text,
    // with nothing after it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d: hello$")).match(SessionLog.last()).hasMatch())
        << SessionLog.last().toStdString();
}

TEST_F(MainWindow, ScreenshotWithObjectsFromThePalette)
{
    // The skin button takes its default picture from the program's Temples folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VRL_TEST_DATA_DIR "/../../data/Temples/Default.pcx"),
                            path(QStringLiteral("Temples/Default.pcx"))));
    place(QStringLiteral("TVLNButton"), QPoint(24, 24));
    // A label drawn over a wide band, then given a Cyrillic caption for the picture.
    drawn(QStringLiteral("TVLNLabel"), QPoint(24, 80), QPoint(200, 104))->setProperty("Caption", QStringLiteral("Добро пожаловать"));
    drawn(QStringLiteral("TVLNShape"), QPoint(220, 24), QPoint(340, 120));
    place(QStringLiteral("TVLNEdit"), QPoint(24, 136));
    place(QStringLiteral("TVLNProgress"), QPoint(24, 184));
    // The skin button copies its picture from Temples into Project/Res/Buttons and points ResFile
    // at that copy by its full path.
    place(QStringLiteral("TVLNSkinBtn"), QPoint(220, 160));
    // Two forms, so the tab bar and the list show both in the picture.
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("About")});
    Form1->ListBox1->setCurrentRow(0);
    QApplication::processEvents();
    const QString file = saveScreenshot(Form1, QStringLiteral("mainwindow.png"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(exists(QStringLiteral("Project/Res/Buttons/Default.pcx")));
    EXPECT_EQ(surface->FindComponent(QStringLiteral("SkinButton_1"))->property("ResFile").toString(),
              ProjectDir + QStringLiteral("Res/Buttons/Default.pcx"));
}

// A Default.pcx of the project that the user changed stays theirs: a new skin button gets
// the default picture under a free name, and the next one takes that same file again.
TEST_F(MainWindow, ASkinButtonNeverWritesOverTheProjectsDefaultPicture)
{
    const QString templatePicture = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/Temples/Default.pcx");
    ASSERT_TRUE(QFile::copy(templatePicture, path(QStringLiteral("Temples/Default.pcx"))));
    QDir().mkpath(ProjectDir + QStringLiteral("Res/Buttons"));
    // A Default.pcx already in the project with other content stands for a picture the user
    // changed.
    writeFileAtomically(ProjectDir + QStringLiteral("Res/Buttons/Default.pcx"), "the user's own skin");

    // Both buttons must leave that file alone. The first copies the template to Default_2.pcx, and
    // the second uses that copy again instead of writing Default_3.pcx.
    place(QStringLiteral("TVLNSkinBtn"), QPoint(24, 24));
    place(QStringLiteral("TVLNSkinBtn"), QPoint(24, 120));
    EXPECT_EQ(readFileBytes(ProjectDir + QStringLiteral("Res/Buttons/Default.pcx")), QByteArray("the user's own skin"));
    const QString copy = ProjectDir + QStringLiteral("Res/Buttons/Default_2.pcx");
    EXPECT_EQ(readFileBytes(copy), readFileBytes(templatePicture));
    for (const char *name : {"SkinButton_1", "SkinButton_2"})
        EXPECT_EQ(surface->FindComponent(QLatin1String(name))->property("ResFile").toString(), copy) << name;
    EXPECT_FALSE(QFileInfo::exists(ProjectDir + QStringLiteral("Res/Buttons/Default_3.pcx")));
}

TEST_F(MainWindow, ScreenshotOfEveryClassPlacedByClicksSomeOnOthers)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VRL_TEST_DATA_DIR "/../../data/Temples/Default.pcx"),
                            path(QStringLiteral("Temples/Default.pcx"))));
    // The window and the form are enlarged so that every object fits into one picture.
    Form1->resize(1280, 820);
    surface->resize(860, 560);
    QApplication::processEvents();
    // Each class by a palette click; the later ones land on objects made before them.
    const struct {
        const char *className;
        QPoint at;
    } clicks[] = {
        {"TVLNBrowser", {16, 16}},   {"TVLNMemo", {312, 16}},    {"TVLNShape", {488, 16}},
        {"TVLNImage", {568, 16}},    {"TVLNButton", {312, 168}}, {"TVLNBtn", {488, 168}},
        {"TVLNSkinBtn", {648, 168}}, {"TVLNVideo", {16, 264}},
        {"TVLNLabel", {40, 120}},    // on the browser
        {"TVLNTimer", {360, 56}},    // on the memo
        {"TVLNCombo", {496, 48}},    // on the shape
        {"TVLNEdit", {536, 184}},    // on the speed button
        {"TVLNList", {200, 200}},    // on the browser
        {"TVLNProgress", {96, 280}}, // on the video
    };
    QStringList classes;
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.className);
        QWidget *made = place(QLatin1String(c.className), c.at);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(designObjectClassName(made), QLatin1String(c.className));
        // Every point here already lies on the 8-pixel grid, so this check shows that landing on
        // another object neither moves the new object nor sends it elsewhere.
        EXPECT_EQ(made->pos(), QPoint(c.at.x() - c.at.x() % 8, c.at.y() - c.at.y() % 8));
        classes << designObjectClassName(made);
    }
    classes.sort();
    // Each class the palette can make must appear once; the sorted lists are equal only when no
    // class is missing or repeated.
    QStringList all = designObjectClassNames();
    all.removeAll(QStringLiteral("TVLNPanel"));   // made by no command
    all.sort();
    EXPECT_EQ(classes, all);
    // Fourteen objects, one for each click.
    EXPECT_EQ(Form1->box->count(), 14);
    QApplication::processEvents();
    EXPECT_TRUE(QFile::exists(saveScreenshot(Form1, QStringLiteral("every-class-by-clicks.png"))));
}

TEST_F(MainWindow, VideoCutByTheFormsEdgeIsClippedLikeOtherObjects)
{
    // Drawn from (296,40) to (392,160), then widened to 240, so its right edge at x 535 lies
    // beyond the form.
    QWidget *video = drawn(QStringLiteral("TVLNVideo"), QPoint(296, 40), QPoint(392, 160));
    ASSERT_NE(video, nullptr);
    video->setProperty("Width", 240);   // past the form's right edge
    ASSERT_GT(video->geometry().right(), surface->width());
    QApplication::processEvents();
    // Nothing of its own that the form cannot clip: no video surface while nothing plays.
    EXPECT_TRUE(video->findChildren<QWidget *>().isEmpty());
    const QString file = saveScreenshot(Form1, QStringLiteral("video-cut-by-form.png"));
    const QImage shot(file);
    // One point 20 pixels inside the video's left edge and one 12 pixels past the form's right
    // edge at the same height. The first must be black and the second the workspace colour, so the
    // part beyond the form is not drawn.
    const QPoint inside = mouse->at(video, {20, video->height() / 2});
    const QPoint beyond = mouse->at(surface, {surface->width() + 12, video->y() + video->height() / 2});
    EXPECT_EQ(shot.pixelColor(inside), toQColor(clBlack));
    EXPECT_EQ(shot.pixelColor(beyond), Form1->Workspace->palette().color(QPalette::Window));
}

TEST_F(MainWindow, ExitQuestionSpeaksTheInterfaceLanguage)
{
    // A real message box this time.
    QStringList buttons;
    QString text, file;
    bool closed = true;
    // close() returns false when the question is cancelled. closed starts as true, so a close that
    // never asked would fail the check.
    answerRealMessageBox([&] { closed = Form1->close(); },
                         [&](QMessageBox &box) {
                             text = box.text();
                             // The button texts are collected and sorted before the comparison, so
                             // their order in the box does not matter.
                             for (QAbstractButton *b : box.buttons())
                                 buttons << b->text();
                             file = saveScreenshot(&box, QStringLiteral("exit-question.png"));
                             // Cancel keeps the designer open.
                             box.button(QMessageBox::Cancel)->click();
                         });
    EXPECT_FALSE(closed);
    EXPECT_EQ(text, QStringLiteral("Сохранить ваш проект перед выходом?"));
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Да"), QStringLiteral("&Нет"), QStringLiteral("Отмена")}));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(Form1->isVisible());
}

// --- forms through their files -----------------------------------------------------------------

TEST_F(MainWindow, FormsComeBackFromTheirFilesAfterAnUnfinishedRun)
{
    // MainForm gets a button and a label with a Cyrillic caption, and About gets a shape and an
    // edit. The tab click saves MainForm before About is filled.
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("About")});
    Form1->SwitchToForm(0);
    place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    drawn(QStringLiteral("TVLNLabel"), QPoint(24, 80), QPoint(200, 104))->setProperty("Caption", QStringLiteral("Добро пожаловать"));
    QTest::mouseClick(Form1->ListForm, Qt::LeftButton, {}, Form1->ListForm->tabRect(1).center());
    place(QStringLiteral("TVLNShape"), QPoint(40, 40));
    place(QStringLiteral("TVLNEdit"), QPoint(40, 160));

    // Back and forth: each form comes back from its design copy, twice over.
    for (int round = 0; round < 2; ++round) {
        // Two rounds, so a form reloaded from its design copy is saved and reloaded once more
        // without loss.
        SCOPED_TRACE(round);
        QListWidget *list = Form1->ListBox1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        EXPECT_EQ(objectNames(), (QStringList{QStringLiteral("Button_1"), QStringLiteral("Label_1")}));
        ASSERT_NE(object(QStringLiteral("Label_1")), nullptr);
        EXPECT_EQ(object(QStringLiteral("Label_1"))->property("Caption").toString(), QStringLiteral("Добро пожаловать"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(objectNames(), (QStringList{QStringLiteral("Shape_1"), QStringLiteral("Edit_1")}));
        ASSERT_NE(object(QStringLiteral("Edit_1")), nullptr);
        EXPECT_EQ(object(QStringLiteral("Edit_1"))->pos(), QPoint(40, 160));
    }
    // Ending on MainForm saves About as well.
    Form1->SwitchToForm(0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    // The design pass writes the project's settings; a grid step changed there comes back.
    ASSERT_TRUE(exists(QStringLiteral("Project/Temp/Project.cfg")));
    // The config in Project/Temp holds the grid step. Its 8 is written back as 4, so the restart
    // can show that the step is read from there.
    ProjectSettings settings = readProjectConfigFile(path(QStringLiteral("Project/Temp/Project.cfg")));
    EXPECT_EQ(settings.Editor.GridSize, 8);
    settings.Editor.GridSize = 4;
    WriteProjectConfig(path(QStringLiteral("Project/Temp/Project.cfg")), settings);

    // The run breaks off; the next start reopens the working project from its files.
    ASSERT_TRUE(exists(QStringLiteral("Close.sys")));
    // Close.sys still being there means the run did not end in order. restart() leaves it in
    // place, so the next start reopens the working project.
    ASSERT_TRUE(restart());
    EXPECT_EQ(Form1->FormNames(), (QStringList{QStringLiteral("MainForm"), QStringLiteral("About")}));
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("MainForm"));
    EXPECT_EQ(objectNames(), (QStringList{QStringLiteral("Button_1"), QStringLiteral("Label_1")}));
    ASSERT_NE(object(QStringLiteral("Button_1")), nullptr);
    EXPECT_EQ(object(QStringLiteral("Button_1"))->pos(), QPoint(16, 16));
    EXPECT_EQ(object(QStringLiteral("Label_1"))->property("Caption").toString(), QStringLiteral("Добро пожаловать"));
    // The step read at start reaches both the global grid and the grips.
    EXPECT_EQ(DesignGridSize, 4);
    EXPECT_EQ(surface->SizeCtrl1->GridSize(), 4);
    EXPECT_TRUE(QFile::exists(saveScreenshot(Form1, QStringLiteral("mainwindow-reopened.png"))));
    // The grips know the objects that came from the file.
    surface->SizeCtrl1->SetActive(true);
    EXPECT_GE(surface->SizeCtrl1->RegisteredIndex(object(QStringLiteral("Label_1"))), 0);
    Form1->SwitchToForm(1);
    // Shape_1 came back from the file, so the new shape below takes number 2.
    EXPECT_EQ(objectNames(), (QStringList{QStringLiteral("Shape_1"), QStringLiteral("Edit_1")}));
    // A new object on a reopened form takes the next free number.
    EXPECT_EQ(place(QStringLiteral("TVLNShape"), QPoint(120, 40))->objectName(), QStringLiteral("Shape_2"));

    // An orderly end; the start after it begins with an empty working project.
    EXPECT_TRUE(closeWith(QMessageBox::No));
    // Declining to save ends the run in order: Close.sys goes, and the next start clears the
    // working project down to MainForm alone.
    EXPECT_FALSE(exists(QStringLiteral("Close.sys")));
    ASSERT_TRUE(restart());
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
    EXPECT_TRUE(objectNames().isEmpty());
    EXPECT_FALSE(exists(QStringLiteral("Project/About.vnf")));
}

TEST_F(MainWindow, VernutBringsDeletedObjectsBackUntilTheFormIsSaved)
{
    const QString res = ProjectDir + QStringLiteral("Res/");
    // The sound dialog made the button's sound for it.
    writeLines(QStringLiteral("Project/Res/Sounds/Button_1_MusicDown.wav"), {QStringLiteral("x")});
    // The sound file's name is made of the button's name and the property, the way the sound
    // dialog names its copies.
    writeLines(QStringLiteral("Project/Res/Button_1.txt"), {QStringLiteral("notes")});
    QWidget *label = drawn(QStringLiteral("TVLNLabel"), QPoint(16, 16), QPoint(200, 40));
    QWidget *button = place(QStringLiteral("TVLNButton"), QPoint(40, 80));
    QWidget *edit = place(QStringLiteral("TVLNEdit"), QPoint(40, 160));
    ASSERT_TRUE(label && button && edit);
    label->setProperty("Caption", QStringLiteral("Вопрос 1"));
    button->setProperty("Caption", QStringLiteral("Ответить"));
    button->setProperty("CodeList", QStringList{QStringLiteral("STATIC $score"), QStringLiteral("INC($score)")});
    button->setProperty("MusicDown", res + QStringLiteral("Sounds/Button_1_MusicDown.wav"));
    button->resize(120, 30);
    const QStringList order = objectNames();
    // What undo and reopen must give back: the same objects in the same order, the button with its
    // caption, code, geometry and sound, the label with its caption, and both files still present.
    const auto expectBack = [&] {
        EXPECT_EQ(objectNames(), order);
        QWidget *b = object(QStringLiteral("Button_1"));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->property("Caption").toString(), QStringLiteral("Ответить"));
        EXPECT_EQ(b->property("CodeList").toStringList(), (QStringList{QStringLiteral("STATIC $score"), QStringLiteral("INC($score)")}));
        EXPECT_EQ(b->geometry(), QRect(40, 80, 120, 30));
        EXPECT_TRUE(b->property("MusicDown").toString().endsWith(QStringLiteral("Button_1_MusicDown.wav")));
        ASSERT_NE(object(QStringLiteral("Label_1")), nullptr);
        EXPECT_EQ(object(QStringLiteral("Label_1"))->property("Caption").toString(), QStringLiteral("Вопрос 1"));
        EXPECT_TRUE(QFile::exists(res + QStringLiteral("Sounds/Button_1_MusicDown.wav")));
        EXPECT_TRUE(QFile::exists(res + QStringLiteral("Button_1.txt")));
    };

    // Del over the form takes the button and the label; the files named after the button go
    // only once the form is saved.
    answers[QStringLiteral("Warning!")] = QMessageBox::Yes;
    // The warning about files named after the objects has been answered Yes in advance.
    mouse->click(mouse->at(object(QStringLiteral("Button_1")), {5, 5}));
    // Shift-click adds the label to the selection made by the first click.
    mouse->click(mouse->at(object(QStringLiteral("Label_1")), {5, 5}), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(surface->SelectedObjectNames().size(), 2);
    // The pointer is moved over the surface so that the Delete shortcut is on.
    mouse->move(mouse->at(surface, QPoint(300, 250)));
    QTest::keyClick(surface, Qt::Key_Delete);
    ASSERT_EQ(objectNames(), QStringList{QStringLiteral("Edit_1")});
    // The file named after the button is still there after the delete; it goes only when the form
    // is saved.
    EXPECT_TRUE(QFile::exists(res + QStringLiteral("Button_1.txt")));

    // "Вернуть" (Ctrl+Z) brings both back as they were.
    QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z, the undo, has brought both objects back.
    expectBack();
    saveScreenshot(Form1, QStringLiteral("shell/deleted-objects-back.png"));

    // Saved and opened again, they are still there.
    QTest::keyClick(surface, Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S has saved the form; restart() then reopens the working project from its files.
    ASSERT_TRUE(restart());
    expectBack();

    // Deleted and saved: the objects and their files are gone for good, also after a reopen.
    mouse->click(mouse->at(object(QStringLiteral("Button_1")), {5, 5}));
    mouse->move(mouse->at(surface, QPoint(300, 250)));
    QTest::keyClick(surface, Qt::Key_Delete);
    // Saving after the delete removes both the notes and the sound named after the button.
    QTest::keyClick(surface, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(res + QStringLiteral("Button_1.txt")));
    EXPECT_FALSE(QFile::exists(res + QStringLiteral("Sounds/Button_1_MusicDown.wav")));
    // Undo after the save has nothing to bring back; the button stays gone here and after a
    // reopen.
    QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(objectNames(), (QStringList{QStringLiteral("Label_1"), QStringLiteral("Edit_1")}));
    ASSERT_TRUE(restart());
    EXPECT_EQ(objectNames(), (QStringList{QStringLiteral("Label_1"), QStringLiteral("Edit_1")}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(MainWindow, VernutUndoesSeveralDeletesAndRenamesWhatANewObjectTook)
{
    QWidget *first = place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    place(QStringLiteral("TVLNShape"), QPoint(16, 80));
    QWidget *label = place(QStringLiteral("TVLNLabel"), QPoint(16, 160));
    ASSERT_TRUE(first && label);
    first->setProperty("CodeList", QStringList{QStringLiteral("Message(`первая`)")});
    selectOnly(object(QStringLiteral("Shape_1")));
    // Bringing Shape_1 to the front puts it into ZOrderList, so the undo must restore that as
    // well.
    surface->MenuItem8Click();   // to the front: the stacking comes back too
    // Two deletes, then a new button that takes the first one's name.
    selectOnly(object(QStringLiteral("Shape_1")));
    Form1->a_DelObjClick();
    selectOnly(object(QStringLiteral("Button_1")));
    Form1->a_DelObjClick();
    // The new button takes Button_1, freed by the delete, before the undo runs.
    QWidget *newer = place(QStringLiteral("TVLNButton"), QPoint(200, 16));
    ASSERT_NE(newer, nullptr);
    ASSERT_EQ(newer->objectName(), QStringLiteral("Button_1"));
    // N44 brings back both deleted objects. The old button cannot take Button_1 again, so it gets
    // Button_2 and keeps its code, while the new Button_1 keeps its empty code. The list order
    // becomes Button_2, Shape_1, Label_1, Button_1.
    Form1->findChild<QAction *>(QStringLiteral("N44"))->trigger();
    // Each deleted object is back in its place; the one whose name was taken has a free one.
    EXPECT_EQ(objectNames(), (QStringList{QStringLiteral("Button_2"), QStringLiteral("Shape_1"), QStringLiteral("Label_1"),
                                          QStringLiteral("Button_1")}));
    ASSERT_NE(object(QStringLiteral("Button_2")), nullptr);
    EXPECT_EQ(object(QStringLiteral("Button_2"))->property("CodeList").toStringList(),
              QStringList{QStringLiteral("Message(`первая`)")});
    EXPECT_TRUE(object(QStringLiteral("Button_1"))->property("CodeList").toStringList().isEmpty());
    // The restored shape is again the one in front.
    EXPECT_EQ(surface->ZOrderList, QStringList{QStringLiteral("Shape_1")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(MainWindow, SoundOfAnotherFormIsKeptWhenAnObjectGoes)
{
    // The sound dialog's copy for MainForm's button, which About's button plays too.
    const QString sound = ProjectDir + QStringLiteral("Res/Sounds/Button_1_MusicMove.wav");
    writeLines(QStringLiteral("Project/Res/Sounds/Button_1_MusicMove.wav"), {QStringLiteral("x")});
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("About")});
    Form1->SwitchToForm(0);
    // MainForm's button names the sound for MusicMove. About's button, also called Button_1
    // because numbers count per form, names it for MusicDown.
    place(QStringLiteral("TVLNButton"), QPoint(16, 16))->setProperty("MusicMove", sound);
    Form1->SwitchToForm(1);
    selectOnly(place(QStringLiteral("TVLNButton"), QPoint(16, 16)));
    object(QStringLiteral("Button_1"))->setProperty("MusicDown", sound);
    // MainForm's design copy still names the sound: deleting About's button keeps it.
    Form1->a_DelObjClick();
    // Deleting About's button keeps the file, because MainForm still names it.
    EXPECT_TRUE(QFile::exists(sound));
    Form1->SwitchToForm(0);
    ASSERT_NE(object(QStringLiteral("Button_1")), nullptr);
    EXPECT_EQ(object(QStringLiteral("Button_1"))->property("MusicMove").toString(), sound);
    selectOnly(object(QStringLiteral("Button_1")));
    // Deleting MainForm's button keeps the file until N67 is triggered; after that the file is
    // gone.
    Form1->a_DelObjClick();
    EXPECT_TRUE(QFile::exists(sound)) << "kept until the form is saved";
    Form1->findChild<QAction *>(QStringLiteral("N67"))->trigger();
    EXPECT_FALSE(QFile::exists(sound));
}

TEST_F(MainWindow, FilesOfDeletedObjectsStayWhileAnotherFormUsesThem)
{
    const QString res = ProjectDir + QStringLiteral("Res/");
    for (const char *file : {"Button_1.txt", "Label_1.txt", "Sounds/Button_1_MusicDown.wav"})
        writeLines(QStringLiteral("Project/Res/") + QLatin1String(file), {QStringLiteral("x")});
    // A picture that About's image shows. MainForm's image is renamed disc, so the file also
    // carries that object's name.
    QImage disc(16, 16, QImage::Format_RGB32);
    disc.fill(Qt::blue);
    ASSERT_TRUE(disc.save(res + QStringLiteral("disc.png")));
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("About")});
    // About shows the picture, has a Button_1 too and plays the sound from a script.
    Form1->SwitchToForm(1);
    QWidget *aboutButton = place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    ASSERT_NE(aboutButton, nullptr);
    // About's script names the sound through $ResDir$, not through a property.
    aboutButton->setProperty("CodeList", QStringList{QStringLiteral("MciPlay(`$ResDir$\\Sounds\\Button_1_MusicDown.wav`)")});
    place(QStringLiteral("TVLNImage"), QPoint(16, 80))->setProperty("ResFile", res + QStringLiteral("disc.png"));
    // MainForm: objects named after the files, one with the sound the sound dialog made for it.
    Form1->SwitchToForm(0);
    QWidget *button = place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    ASSERT_NE(button, nullptr);
    button->setProperty("MusicDown", res + QStringLiteral("Sounds/Button_1_MusicDown.wav"));
    // RenameObject returns whether the new name was taken.
    ASSERT_TRUE(Form1->RenameObject(place(QStringLiteral("TVLNImage"), QPoint(16, 80)), QStringLiteral("disc")));
    place(QStringLiteral("TVLNLabel"), QPoint(16, 160));
    // All three of MainForm's objects are deleted together.
    Form1->SelAllExecute();
    ASSERT_EQ(surface->SelectedObjectNames().size(), 3);

    answers[QStringLiteral("Warning!")] = QMessageBox::Yes;
    messages.clear();
    Form1->a_DelObjClick();
    // The question says where the project still uses a file. An object of the same name on
    // another form uses no file by its name: nothing names About's Button_1.txt.
    ASSERT_EQ(messages.size(), 1);
    // The question lists the files named after the deleted objects, marks disc.png as used by
    // About, and adds that files in use stay. The sound file is not in this list.
    EXPECT_EQ(messages[0], QStringLiteral("В папке ресурсов есть файлы с тем же именем:\n"
                                          "Label_1.txt\n"
                                          "disc.png (используется: форма About)\n"
                                          "Button_1.txt\n"
                                          "Удалить их?\n"
                                          "Файлы, которые используются в проекте, останутся."));
    // After N67 only files that nothing names are removed: Label_1.txt and Button_1.txt go, while
    // disc.png and the sound stay.
    Form1->findChild<QAction *>(QStringLiteral("N67"))->trigger();
    EXPECT_TRUE(QFile::exists(res + QStringLiteral("disc.png"))) << "About's picture";
    EXPECT_FALSE(QFile::exists(res + QStringLiteral("Button_1.txt"))) << "nothing names it";
    EXPECT_TRUE(QFile::exists(res + QStringLiteral("Sounds/Button_1_MusicDown.wav"))) << "named by About's script";
    EXPECT_FALSE(QFile::exists(res + QStringLiteral("Label_1.txt"))) << "nothing names it";
    Form1->SwitchToForm(1);
    // About's image still points at the kept picture.
    ASSERT_NE(object(QStringLiteral("Image_1")), nullptr);
    EXPECT_EQ(object(QStringLiteral("Image_1"))->property("ResFile").toString(), res + QStringLiteral("disc.png"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(MainWindow, DelAndSaveKeepTheSplashPictureAndWhatAPackageNames)
{
    const QString res = ProjectDir + QStringLiteral("Res/");
    writePicture(QStringLiteral("Project/Res/Logo.png"));
    for (const char *file : {"Button_1.txt", "Label_1.txt", "Sounds/Button_1_MusicDown.wav"})
        writeLines(QStringLiteral("Project/Res/") + QLatin1String(file), {QStringLiteral("x")});
    // The splash picture is the one the form's picture "Logo" shows; the project's package
    // reads the notes named after the button and plays the sound the sound dialog made for it.
    writeLines(QStringLiteral("Project/Package/start.vlnsc"),
               {QStringLiteral("Run(`$ResDir$\\Button_1.txt`)"),
                QStringLiteral("MciPlay(`$ResDir$\\Sounds\\Button_1_MusicDown.wav`)")});
    // The project settings, with Logo.png as the loading picture, are put into the controls that
    // ProjectSettingsToControls fills.
    ProjectSettings settings = CurrentProjectSettings();
    settings.Loading.Image = QStringLiteral("Logo.png");
    Form1->forms().io().ProjectSettingsToControls(settings);
    QWidget *logo = place(QStringLiteral("TVLNImage"), QPoint(16, 16));
    ASSERT_TRUE(Form1->RenameObject(logo, QStringLiteral("Logo")));
    logo->setProperty("ResFile", res + QStringLiteral("Logo.png"));
    place(QStringLiteral("TVLNButton"), QPoint(16, 120))->setProperty("MusicDown", res + QStringLiteral("Sounds/Button_1_MusicDown.wav"));
    place(QStringLiteral("TVLNLabel"), QPoint(16, 200));
    // Saved first, so the deletions below start from a form file written with these objects.
    Form1->findChild<QAction *>(QStringLiteral("N67"))->trigger();

    Form1->SelAllExecute();
    answers[QStringLiteral("Warning!")] = QMessageBox::Yes;
    messages.clear();
    // Delete on the surface removes the three selected objects and asks one question.
    QTest::keyClick(surface, Qt::Key_Delete);
    ASSERT_EQ(messages.size(), 1);
    // Each file in use is named together with what uses it: the settings for Logo.png, the package
    // file for Button_1.txt. Label_1.txt has no such note.
    EXPECT_TRUE(messages[0].contains(QStringLiteral("\nLogo.png (используется: настройки проекта)\n")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("\nButton_1.txt (используется: пакет start.vlnsc)\n")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("\nLabel_1.txt\n")));
    // Ctrl+S saves, and only Label_1.txt goes.
    QTest::keyClick(surface, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(objectNames().isEmpty());
    EXPECT_TRUE(QFile::exists(res + QStringLiteral("Logo.png"))) << "the splash picture";
    EXPECT_TRUE(QFile::exists(res + QStringLiteral("Button_1.txt"))) << "the package reads it";
    EXPECT_TRUE(QFile::exists(res + QStringLiteral("Sounds/Button_1_MusicDown.wav"))) << "the package plays it";
    EXPECT_FALSE(QFile::exists(res + QStringLiteral("Label_1.txt"))) << "nothing uses it";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(MainWindow, DeletingAFormKeepsItsPictureThatAnotherFormShows)
{
    const QString res = ProjectDir + QStringLiteral("Res/");
    writePicture(QStringLiteral("Project/Res/About.png"));
    writeLines(QStringLiteral("Project/Res/About.txt"), {QStringLiteral("x")});
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("About")});
    Form1->SwitchToForm(0);
    // MainForm's image shows About.png, a file named after the form about to be deleted.
    place(QStringLiteral("TVLNImage"), QPoint(16, 16))->setProperty("ResFile", res + QStringLiteral("About.png"));
    Form1->SwitchToForm(1);
    place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    // Both questions are answered Yes: the one confirming the form's deletion and the warning
    // about its files.
    answers[QString::fromUtf8(kDeleteFormCaption)] = QMessageBox::Yes;
    answers[QStringLiteral("Warning!")] = QMessageBox::Yes;
    messages.clear();
    // SpeedButton24 deletes the shown form, About.
    Form1->findChild<QAbstractButton *>(QStringLiteral("SpeedButton24"))->click();
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
    // Two messages: the form question first, then the file question, which marks About.png as used
    // by MainForm.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QStringLiteral("В папке ресурсов есть файлы с тем же именем:\n"
                                          "About.png (используется: форма MainForm)\n"
                                          "About.txt\n"
                                          "Удалить их?\n"
                                          "Файлы, которые используются в проекте, останутся."));
    // The used picture stays. About.txt, which nothing names, is gone without any save being
    // triggered.
    EXPECT_TRUE(QFile::exists(res + QStringLiteral("About.png")));
    EXPECT_FALSE(QFile::exists(res + QStringLiteral("About.txt")));
    ASSERT_NE(object(QStringLiteral("Image_1")), nullptr);
    EXPECT_EQ(object(QStringLiteral("Image_1"))->property("ResFile").toString(), res + QStringLiteral("About.png"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(MainWindow, AUserAddedSoundStaysWhileTheSoundDialogsOwnCopyGoesWithItsButton)
{
    const QString res = ProjectDir + QStringLiteral("Res/");
    writeLines(QStringLiteral("in/click.wav"), {QStringLiteral("click")});
    writeLines(QStringLiteral("in/ding.wav"), {QStringLiteral("ding")});
    // "Ресурсы → Добавить звук" brings the user's sound into Res.
    fileAnswers[QStringLiteral("OpenDialog2")] = path(QStringLiteral("in/click.wav"));
    // The file dialog named OpenDialog2 is answered with click.wav, and N32 copies that file into
    // Res/Sounds.
    Form1->findChild<QAction *>(QStringLiteral("N32"))->trigger();
    ASSERT_TRUE(QFile::exists(res + QStringLiteral("Sounds/click.wav")));
    // "Звуки объекта": the first button takes the user's sound; for the second the dialog's
    // own "Добавить звук" brings ding.wav in as that button's copy.
    const auto chooseSound = [this](const std::function<void(TSound &)> &pick) {
        // The Sound dialog is answered as it opens: the resource fields are bound at once, the
        // case makes its pick, and OK confirms. ToolButton4 then opens the dialog for the selected
        // button.
        answerModal(QStringLiteral("Sound"), [pick](QDialog &dialog) {
            auto &sound = static_cast<TSound &>(dialog);
            sound.anyForm().BindResourceFields();   // the fields' tick, without waiting for it
            pick(sound);
            sound.b_Ok->click();
        });
        Form1->findChild<QAbstractButton *>(QStringLiteral("ToolButton4"))->click();
    };
    selectOnly(place(QStringLiteral("TVLNButton"), QPoint(16, 16)));
    // The first button takes the user's own sound from Res.
    chooseSound([&](TSound &sound) { sound.m1_ResFile->SelectFile(res + QStringLiteral("Sounds/click.wav")); });
    selectOnly(place(QStringLiteral("TVLNButton"), QPoint(16, 80)));
    // Its hover sound has a suffix the form file cannot hold: the copy's name can be stored.
    writeLines(QStringLiteral("in/gong.音"), {QStringLiteral("gong")});
    chooseSound([this](TSound &sound) {
        // For each field the dialog's own add command copies a file in for this button: ding.wav
        // for MusicDown and gong.音 for MusicMove.
        for (const auto &[field, file] : {std::pair{sound.m1_ResFile, "in/ding.wav"}, std::pair{sound.m2_ResFile, "in/gong.音"}}) {
            fileAnswers[QStringLiteral("OpenDialog2")] = path(QString::fromUtf8(file));
            sound.anyForm().ResourceFieldMouseDown(field);
            m_ResEdit->findChild<QAction *>(QStringLiteral("r_AddSound"))->trigger();
        }
    });
    // Paths are stored relative to Res, with backslashes. The copies are named after the button
    // and the property, and the suffix the form file cannot hold becomes "._".
    EXPECT_EQ(object(QStringLiteral("Button_1"))->property("MusicDown").toString(), QStringLiteral("Sounds\\click.wav"));
    EXPECT_EQ(object(QStringLiteral("Button_2"))->property("MusicDown").toString(), QStringLiteral("Sounds\\Button_2_MusicDown.wav"));
    EXPECT_EQ(object(QStringLiteral("Button_2"))->property("MusicMove").toString(), QStringLiteral("Sounds\\Button_2_MusicMove._"));
    // The copy holds the bytes of ding.wav.
    EXPECT_EQ(read(QStringLiteral("Project/Res/Sounds/Button_2_MusicDown.wav")), read(QStringLiteral("in/ding.wav")));

    Form1->SelAllExecute();
    // All objects are deleted, and N67 then removes the dialog's two copies while click.wav stays.
    QTest::mouseClick(Form1->a_DelObj, Qt::LeftButton);
    Form1->findChild<QAction *>(QStringLiteral("N67"))->trigger();
    EXPECT_TRUE(objectNames().isEmpty());
    EXPECT_TRUE(QFile::exists(res + QStringLiteral("Sounds/click.wav"))) << "the user's sound";
    EXPECT_FALSE(QFile::exists(res + QStringLiteral("Sounds/Button_2_MusicDown.wav"))) << "the dialog's copy";
    EXPECT_FALSE(QFile::exists(res + QStringLiteral("Sounds/Button_2_MusicMove._"))) << "the dialog's copy";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(MainWindow, TheResourceEditorSaysWhatUsesAFileAndKeepsIt)
{
    const QString res = ProjectDir + QStringLiteral("Res/");
    for (const char *file : {"RFile1.png", "Pics/a.png", "Pics/b.png", "Pics/Old/c.png"})
        writePicture(QStringLiteral("Project/Res/") + QLatin1String(file));
    ProjectSettings settings = CurrentProjectSettings();
    // The loading picture is set to Pics\b.png, so the folder holds one file the settings use.
    settings.Loading.Image = QStringLiteral("Pics\\b.png");
    Form1->forms().io().ProjectSettingsToControls(settings);
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("Slide1")});
    Form1->SwitchToForm(1);
    // Slide1's image uses RFile1.png.
    place(QStringLiteral("TVLNImage"), QPoint(16, 16))->setProperty("ResFile", res + QStringLiteral("RFile1.png"));
    Form1->SwitchToForm(0);

    QStringList tree;
    // The hook works the resource editor: it tries to delete RFile1.png and then the folder Pics,
    // with each question answered Yes, records the tree and closes with reject.
    answerModal(QStringLiteral("m_ResEdit"), [&](QDialog &dialog) {
        auto &editor = static_cast<Tm_ResEdit &>(dialog);
        answer = QMessageBox::Yes;
        editor.RebuildAndSelect(res + QStringLiteral("RFile1.png"));
        editor.b_Delete->click();
        editor.RebuildAndSelect(res + QStringLiteral("Pics"));
        editor.b_Delete->click();
        for (QTreeWidgetItem *node : editor.ResourceNodes)
            tree << node->text(0);
        saveScreenshot(&editor, QStringLiteral("shell/reseditor-kept-what-is-used.png"));
        editor.reject();
    });
    messages.clear();
    // N31 opens the editor, which the hook then handles.
    Form1->findChild<QAction *>(QStringLiteral("N31"))->trigger();
    ASSERT_EQ(messages.size(), 2);
    // The file in use is not deleted, and the message says which form uses it.
    EXPECT_EQ(messages[0], QStringLiteral("Файл \"RFile1.png\" используется: форма Slide1. Он останется; чтобы удалить "
                                          "его, сначала уберите его оттуда."));
    // The folder question counts its three files and names the one the settings use. a.png and the
    // subfolder Old go, and b.png stays inside Pics.
    EXPECT_EQ(messages[1], QStringLiteral("Удалить папку \"Pics\" со всем, что в ней есть? Файлов в ней: 3. Вернуть их будет "
                                          "нельзя.\nPics\\b.png (используется: настройки проекта)\nФайлы, которые используются "
                                          "в проекте, останутся вместе с их папками."));
    EXPECT_TRUE(QFile::exists(res + QStringLiteral("RFile1.png")));
    EXPECT_TRUE(QFile::exists(res + QStringLiteral("Pics/b.png")));
    EXPECT_FALSE(QFile::exists(res + QStringLiteral("Pics/a.png")));
    EXPECT_FALSE(QFileInfo::exists(res + QStringLiteral("Pics/Old")));
    // After the deletes, the tree shows Pics with only b.png, plus RFile1.png.
    EXPECT_EQ(tree, (QStringList{QStringLiteral("Pics"), QStringLiteral("b.png"), QStringLiteral("RFile1.png")}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(MainWindow, DeletingOnAFormNotLoadedWholeRemovesNoFileAndTheSaveSaysSo)
{
    writeLines(QStringLiteral("Project/Project.vlnpr"), {QStringLiteral("MainForm")});
    // The form file breaks off at its second object, so loading stops there: First is made, Third
    // never is. The empty Close.sys makes the restart reopen this working project.
    writeLines(QStringLiteral("Project/MainForm.vnf"), formThatBreaksOffAtItsSecondObject());
    writeLines(QStringLiteral("Project/Res/First.txt"), {QStringLiteral("notes")});
    writeLines(QStringLiteral("Close.sys"), {});
    // The load breaks off at the bad value; the user goes on working with what was made.
    ASSERT_TRUE(restart());
    ASSERT_NE(object(QStringLiteral("First")), nullptr);
    ASSERT_EQ(object(QStringLiteral("Third")), nullptr);
    // The form file's bytes before the delete, to show that the save leaves it untouched.
    const QByteArray before = read(QStringLiteral("Project/MainForm.vnf"));

    answers[QStringLiteral("Warning!")] = QMessageBox::Yes;
    selectOnly(object(QStringLiteral("First")));
    Form1->a_DelObjClick();
    // N67 does not write a form that was loaded only in part, so First stays in the file and
    // First.txt stays too; the status bar says why.
    Form1->findChild<QAction *>(QStringLiteral("N67"))->trigger();
    // The form file keeps the object, and the object keeps its file.
    EXPECT_TRUE(QFile::exists(ProjectDir + QStringLiteral("Res/First.txt")));
    EXPECT_EQ(read(QStringLiteral("Project/MainForm.vnf")), before);
    EXPECT_EQ(Form1->StatusPanel0->text(),
              QStringLiteral("Форма \"MainForm\" открыта не целиком и не сохранена: ее файл остался прежним."));
}

TEST_F(MainWindow, EveryWriteOfTheFormGivesUpItsDeletedObjectsAndTheirFiles)
{
    const QString file = ProjectDir + QStringLiteral("Res/Button_1.txt");
    // Three actions, each of which writes MainForm's form file along the way.
    const struct {
        const char *write;
        std::function<void()> run;
    } cases[] = {
        {"Копия", [] { Form1->findChild<QAbstractButton *>(QStringLiteral("SpeedButton23"))->click(); }},
        {"event edit",
         [this] {
             // The event editor hook returns a new code list for Label_1's CodeList without
             // opening an editor; the hook is cleared afterwards.
             selectOnly(object(QStringLiteral("Label_1")));
             Form1->EventEditor = [](const QString &, QStringList &) -> std::optional<QStringList> {
                 return QStringList{QStringLiteral("BEEP")};
             };
             Form1->inspector()->EventClick(Form1->findChild<QWidget *>(QStringLiteral("btn_CodeList")));
             Form1->EventEditor = nullptr;
         }},
        {"quick replace",
         [this] {
             // The FastChange dialog is filled with Label and Text and both of its buttons are
             // pressed; N16 opens it.
             answerModal(QStringLiteral("FastChange"), [](QDialog &dialog) {
                 auto &d = static_cast<TFastChange &>(dialog);
                 d.Edit1->setText(QStringLiteral("Label"));
                 d.Edit2->setText(QStringLiteral("Text"));
                 d.Button1->click();
                 d.Button2->click();
             });
             Form1->findChild<QAction *>(QStringLiteral("N16"))->trigger();
         }},
    };
    // The label is placed once and serves both the event edit case and the replace case.
    place(QStringLiteral("TVLNLabel"), QPoint(16, 160));
    answers[QStringLiteral("Warning!")] = QMessageBox::Yes;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.write);
        // Each pass writes the file again and makes a new Button_1, since the previous pass
        // removed both.
        writeLines(QStringLiteral("Project/Res/Button_1.txt"), {QStringLiteral("x")});
        selectOnly(place(QStringLiteral("TVLNButton"), QPoint(16, 16)));
        ASSERT_NE(object(QStringLiteral("Button_1")), nullptr);
        Form1->a_DelObjClick();
        ASSERT_TRUE(QFile::exists(file));
        // Each of the three writes saves the form without the button, so the file goes and N44
        // then finds nothing to restore.
        c.run();
        // The form was written without the button: nothing names its file, which goes, and
        // "Вернуть" has nothing left to bring back.
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_FALSE(read(QStringLiteral("Project/MainForm.vnf")).contains("Button_1"));
        Form1->findChild<QAction *>(QStringLiteral("N44"))->trigger();
        EXPECT_EQ(object(QStringLiteral("Button_1")), nullptr);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(MainWindow, PackedProjectOnTheCommandLineOpens)
{
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("Second")});
    Form1->SwitchToForm(0);
    place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    Form1->SwitchToForm(1);
    place(QStringLiteral("TVLNProgress"), QPoint(32, 48));
    Form1->SwitchToForm(0);
    writeLines(QStringLiteral("Project/Res/Pics/logo.bmp"), {QStringLiteral("x")});
    // The whole working folder, both forms and Res, packed into one block of bytes; nullopt means
    // the packing failed.
    const std::optional<QByteArray> packed = packProjectFolder(ProjectDir).SaveToStream();
    ASSERT_TRUE(packed.has_value());
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    writeFileAtomically(path(QStringLiteral("elsewhere/My.vln")), *packed);
    // After an orderly end the working folder is emptied at start; the packed file fills it.
    EXPECT_TRUE(closeWith(QMessageBox::No));

    // The working folder still holds the project list of the last run: its wipe is asked.
    answer = QMessageBox::Yes;
    // The packed file's path is the only argument, and the question about wiping the folder is
    // answered Yes.
    ASSERT_TRUE(restart({path(QStringLiteral("elsewhere/My.vln"))}));
    ASSERT_EQ(messages.size(), 1);
    // Exactly one message: the wipe question.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("В папке найден проект VLN. Удалить его файлы")));
    // The project is unpacked into the usual working folder, not next to the packed file.
    EXPECT_EQ(ProjectDir, path(QStringLiteral("Project/")));
    EXPECT_EQ(Form1->FormNames(), (QStringList{QStringLiteral("MainForm"), QStringLiteral("Second")}));
    EXPECT_EQ(objectNames(), QStringList{QStringLiteral("Button_1")});
    EXPECT_TRUE(exists(QStringLiteral("Project/Res/Pics/logo.bmp")));
    EXPECT_TRUE(exists(QStringLiteral("Project/Second.vnb")));
    Form1->SwitchToForm(1);
    ASSERT_NE(object(QStringLiteral("Progress_1")), nullptr);
    // Second's progress bar is back where it was placed, at (32,48).
    EXPECT_EQ(object(QStringLiteral("Progress_1"))->pos(), QPoint(32, 48));
}

TEST_F(MainWindow, BrokenOrUnsafePackedProjectIsRefusedAndTheDesignerStarts)
{
    // A packed project whose form entry climbs out of the folder with "..\".
    TStreamDirector unsafe;
    unsafe.AddString(QStringLiteral("Project.vlnpr"), QStringLiteral("Evil\r\n"));
    unsafe.AddString(QStringLiteral("..\\Evil.vnf"), QStringLiteral("[main]\r\n"));
    // Three cases: a damaged file, the unsafe package, and a path where no file is written at all.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"damaged", QByteArray("\xff\xff\xff\x7f not a packed project")},
        {"unsafe entry", unsafe.SaveToStream().value_or(QByteArray())},
        {"missing", QByteArray()},
    };
    QDir().mkpath(path(QStringLiteral("in")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("in/") + QLatin1String(c.name) + QStringLiteral(".vln"));
        // The missing case has no bytes, so no file is written for it.
        if (!c.bytes.isEmpty())
            writeFileAtomically(file, c.bytes);
        // Each bad file is passed on the command line. The designer must still start, with one
        // message that names the file in quotes and that the log repeats after its time prefix.
        ASSERT_TRUE(restart({file}));
        ASSERT_EQ(messages.size(), 1);
        // The message names the file; the log has it too.
        EXPECT_TRUE(messages[0].contains(u'"' + file + u'"')) << messages[0].toStdString();
        EXPECT_TRUE(std::any_of(SessionLog.begin(), SessionLog.end(),
                                [&](const QString &line) { return line.endsWith(QStringLiteral(": ") + messages[0]); }))
            << SessionLog.join(u'\n').toStdString();
        // The designer falls back to an empty project with MainForm, writes no Evil.vnf anywhere,
        // and keeps Close.sys as in any run.
        EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
        EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("MainForm"));
        EXPECT_FALSE(exists(QStringLiteral("Evil.vnf")));
        EXPECT_FALSE(exists(QStringLiteral("Project/Evil.vnf")));
        EXPECT_TRUE(exists(QStringLiteral("Close.sys")));
    }
}

TEST_F(MainWindow, ScriptEditorsReachTheSurfaceThroughTheMainWindow)
{
    // The code editor is made at start-up and lists the surface's user objects only.
    ASSERT_NE(CodEdit, nullptr);
    QWidget *button = place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    place(QStringLiteral("TVLNLabel"), QPoint(16, 80));
    // The script editors reach the main window only through EditorServices.
    EditorServices &services = *Form1;
    QStringList names;
    // Only user objects are listed, in the order they were placed.
    for (QObject *o : services.SurfaceUserObjects())
        names << o->objectName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Button_1"), QStringLiteral("Label_1")}));
    // Lookup ignores case, and an unknown name gives null.
    EXPECT_EQ(services.FindSurfaceComponent(QStringLiteral("button_1")), button);
    EXPECT_EQ(services.FindSurfaceComponent(QStringLiteral("Nothing")), nullptr);
    // The completion list offers the objects' names; LAB is not among them.
    CodEdit->GenFastList(nullptr);
    QStringList listed;
    for (const CompletionItem &item : CodEdit->CP->entries())
        listed << item.insert;
    EXPECT_TRUE(listed.contains(QStringLiteral("Label_1")));
    EXPECT_FALSE(listed.contains(QStringLiteral("LAB")));

    // While an editor has the keyboard the object shortcuts are off.
    services.SetActionNull();
    // SetActionNull has switched the object shortcuts off, and SetAction switches them back on.
    EXPECT_TRUE(Form1->DelObj->shortcut().isEmpty());
    services.SetAction();
    EXPECT_EQ(Form1->DelObj->shortcut(), QKeySequence(Qt::Key_Delete));

    // The object picker lists what is on the surface: the form is saved into its store first.
    ASSERT_NE(obj_select, nullptr);
    // modalHook runs when a dialog opens modally. Here it picks Label_1 in the object picker's
    // tree and clicks Button1.
    modalHook = [](QDialog &dialog) {
        auto &picker = static_cast<Tobj_select &>(dialog);
        const QList<QTreeWidgetItem *> found = picker.TreeView1->findItems(QStringLiteral("Label_1"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        picker.TreeView1->setCurrentItem(found.first());
        QTest::mouseClick(picker.Button1, Qt::LeftButton);
    };
    // The result is the form name and the object name joined by a dot.
    EXPECT_EQ(services.PickObject(), QStringLiteral("MainForm.Label_1"));
    // With the dialog rejected, both pickers return an empty string.
    modalHook = [](QDialog &dialog) { dialog.reject(); };
    EXPECT_TRUE(services.PickObject().isEmpty());
    EXPECT_TRUE(services.PickProperty().isEmpty());

    // The property picker gives the form's and the object's names.
    ASSERT_NE(PropObj, nullptr);
    modalHook = [](QDialog &dialog) {
        auto &picker = static_cast<TPropObj &>(dialog);
        const QList<QTreeWidgetItem *> found = picker.TreeView1->findItems(QStringLiteral("Button_1"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        picker.TreeView1->setCurrentItem(found.first());
        QTest::mouseClick(picker.Button1, Qt::LeftButton);
    };
    EXPECT_EQ(services.PickProperty(), QStringLiteral("MainForm.Button_1"));
    // The hook is global, so it is cleared before the test ends.
    modalHook = nullptr;
}

} // namespace

// --- the form's window frame ------------------------------------------------------------------

namespace {

// The stored `key` of section main in a form file's text ("" when absent).
QString mainValue(const QByteArray &formFile, const char *key)
{
    // Matches a whole line of the form key="number", with an optional minus sign and an optional
    // CR before the line end. MultilineOption lets ^ and $ match at every line, and a missing key
    // gives an empty capture.
    const QRegularExpression line(QStringLiteral("^%1=\"(-?\\d+)\"\\r?$").arg(QLatin1String(key)),
                                  QRegularExpression::MultilineOption);
    // The file is read as Latin-1, which keeps each byte as one character; only ASCII keys and
    // digits are looked for.
    return line.match(QString::fromLatin1(formFile)).captured(1);
}

} // namespace

TEST_F(MainWindow, FormIsSizedByDraggingItsBorderAndCorners)
{
    SurfaceFrame *frame = Form1->FormFrame;
    ASSERT_NE(frame, nullptr);
    place(QStringLiteral("TVLNButton"), QPoint(16, 16));
    // The smallest size the frame lets the form take.
    const QSize smallest = SurfaceFrame::kMinimumSize;
    // Each case starts from where the last one left the form.
    struct Case {
        const char *name;
        std::function<QPoint(QSize)> grab;   // in frame coordinates, from the frame's size
        QPoint by;
        QMargins change;                     // left, top, right, bottom edges moved by
    };
    // Each case grabs the frame at a point worked out from its current size, moves by `by`, and
    // expects the surface's edges to move by `change`; each case starts where the previous one
    // left the form. The right border moved by (-40,70) changes only the right edge, by -40. A
    // point 10 pixels left of the corner on the bottom edge still acts as the corner, moving both
    // edges by 8.
    const Case cases[] = {
        {"lower right corner", [](QSize s) { return QPoint(s.width() - 2, s.height() - 2); }, {160, 96}, {0, 0, 160, 96}},
        {"right border", [](QSize s) { return QPoint(s.width() - 2, s.height() / 2); }, {-40, 70}, {0, 0, -40, 0}},
        {"bottom border", [](QSize s) { return QPoint(s.width() / 2, s.height() - 1); }, {30, -24}, {0, 0, 0, -24}},
        {"corner reached along the bottom border", [](QSize s) { return QPoint(s.width() - 10, s.height() - 1); },
         {8, 8}, {0, 0, 8, 8}},
        {"left border", [](QSize s) { return QPoint(1, s.height() / 2); }, {24, 5}, {24, 0, 0, 0}},
        {"top border under the caption", [](QSize s) { return QPoint(s.width() / 2, 1); }, {0, 16}, {0, 16, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect before = surface->geometry();
        const QPoint from = mouse->at(frame, c.grab(frame->size()));
        mouse->press(from);
        // The move goes in two steps, half way and then the rest, and the size must be right after
        // the second.
        mouse->move(from + c.by / 2);
        mouse->move(from + c.by);
        // The rectangle is built from its corners: left and top shift by the left and top changes,
        // right and bottom by theirs.
        const QRect expected(QPoint(before.left() + c.change.left(), before.top() + c.change.top()),
                             QPoint(before.right() + c.change.right(), before.bottom() + c.change.bottom()));
        // While the border moves, the size shows beside the corner and in the status bar.
        EXPECT_EQ(surface->geometry(), expected);
        EXPECT_TRUE(frame->SizeLabel->isVisible());
        const QString size = QStringLiteral("%1 x %2").arg(expected.width()).arg(expected.height());
        EXPECT_EQ(frame->SizeLabel->text(), size);
        EXPECT_TRUE(Form1->StatusPanel0->text().contains(QStringLiteral("W: %1   H: %2").arg(expected.width()).arg(expected.height())))
            << Form1->StatusPanel0->text().toStdString();
        // The screenshot is taken during the first case, while the size label is showing.
        if (c.change == QMargins(0, 0, 160, 96)) {
            EXPECT_TRUE(QFile::exists(saveScreenshot(Form1, QStringLiteral("surface-sizing.png"))));
        }
        mouse->release(from + c.by);
        EXPECT_EQ(surface->geometry(), expected);
        EXPECT_FALSE(frame->SizeLabel->isVisible());
        // The frame goes with the form: its border lies around the surface.
        EXPECT_EQ(frame->geometry().adjusted(SurfaceFrame::kBorder, SurfaceFrame::kBorder + frame->CaptionHeight(),
                                             -SurfaceFrame::kBorder, -SurfaceFrame::kBorder),
                  surface->geometry());
    }
    // No smaller than the smallest form, however far the corner goes.
    const QPoint corner = mouse->at(frame, QPoint(frame->width() - 2, frame->height() - 2));
    // A drag 900 pixels up and left would shrink the form past its limit; it stops at the smallest
    // size, and the objects keep their place.
    mouse->drag(corner, corner - QPoint(900, 900));
    EXPECT_EQ(surface->size(), smallest);
    EXPECT_EQ(object(QStringLiteral("Button_1"))->pos(), QPoint(16, 16));

    // "Вернуть" gives the form its stored size back: the status bar tells that size.
    Form1->findChild<QAction *>(QStringLiteral("N44"))->trigger();
    // N44 has given back the form's stored size, and the status bar shows the form's name, width
    // and height.
    EXPECT_NE(surface->size(), smallest);
    EXPECT_EQ(Form1->StatusPanel0->text(),
              QStringLiteral("Name: MainForm   W: %1   H: %2").arg(surface->width()).arg(surface->height()));
}

TEST_F(MainWindow, TheStatusBarTellsTheFormShownAfterADrag)
{
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("About")});
    Form1->SwitchToForm(0);
    SurfaceFrame *frame = Form1->FormFrame;
    const QPoint corner = mouse->at(frame, QPoint(frame->width() - 2, frame->height() - 2));
    // Dragging the frame's corner puts MainForm's size into the status bar.
    mouse->drag(corner, corner + QPoint(80, 60));
    ASSERT_TRUE(Form1->StatusPanel0->text().startsWith(QStringLiteral("Name: MainForm ")));
    // The form's status line: name, width and height, without X and Y.
    auto shows = [this](const QString &form) {
        return QStringLiteral("Name: %1   W: %2   H: %3").arg(form).arg(surface->width()).arg(surface->height());
    };
    QTest::mouseClick(Form1->ListForm, Qt::LeftButton, {}, Form1->ListForm->tabRect(1).center());
    ASSERT_EQ(Form1->ShownFormName(), QStringLiteral("About"));
    EXPECT_EQ(Form1->StatusPanel0->text(), shows(QStringLiteral("About")));
    QTest::mouseClick(Form1->ListForm, Qt::LeftButton, {}, Form1->ListForm->tabRect(0).center());
    EXPECT_EQ(Form1->StatusPanel0->text(), shows(QStringLiteral("MainForm")));
    // An object's line belongs to the form it stands on: a switch, or a form added, shows the
    // form now on the surface.
    ASSERT_NE(place(QStringLiteral("TVLNButton"), QPoint(37, 45)), nullptr);
    // Placing a button shows that object's line; switching forms must replace it with the form's
    // line.
    ASSERT_TRUE(Form1->StatusPanel0->text().startsWith(QStringLiteral("Name: Button_1 ")));
    QTest::mouseClick(Form1->ListForm, Qt::LeftButton, {}, Form1->ListForm->tabRect(1).center());
    EXPECT_EQ(Form1->StatusPanel0->text(), shows(QStringLiteral("About")));
    QTest::mouseClick(Form1->ListForm, Qt::LeftButton, {}, Form1->ListForm->tabRect(0).center());
    mouse->click(mouse->at(object(QStringLiteral("Button_1")), {5, 5}));
    ASSERT_TRUE(Form1->StatusPanel0->text().startsWith(QStringLiteral("Name: Button_1 ")));
    // SpeedButton33 adds a form named by Edit1 and shows it.
    Form1->Edit1->setText(QStringLiteral("Third"));
    Form1->findChild<QToolButton *>(QStringLiteral("SpeedButton33"))->click();
    ASSERT_EQ(Form1->ShownFormName(), QStringLiteral("Third"));
    EXPECT_EQ(Form1->StatusPanel0->text(), shows(QStringLiteral("Third")));
    saveScreenshot(Form1, QStringLiteral("statusbar-after-new-form.png"));
    // Any other text of the status bar stays as it is.
    Form1->ShowStatus(0, QStringLiteral("Проект успешно сохранен..."));
    // A text set through ShowStatus that is neither an object line nor a form line survives a
    // switch.
    QTest::mouseClick(Form1->ListForm, Qt::LeftButton, {}, Form1->ListForm->tabRect(1).center());
    EXPECT_EQ(Form1->StatusPanel0->text(), QStringLiteral("Проект успешно сохранен..."));
}

TEST_F(MainWindow, DraggingInsideTheFormStillDrawsTheBandAndLeavesItsSize)
{
    const QSize size = surface->size();
    // The press is 60 by 50 pixels in from the lower right corner, and the 56 by 46 drag stays
    // inside the form, so it draws a selection band instead of moving a border.
    const QPoint from = mouse->at(surface, QPoint(surface->width() - 60, surface->height() - 50));
    mouse->press(from);
    mouse->move(from + QPoint(30, 20));
    mouse->move(from + QPoint(56, 46));
    EXPECT_TRUE(surface->Sel->isVisible());
    // The band runs from the press point over the dragged distance: x and y of the press, width
    // 56, height 46.
    EXPECT_EQ(surface->SelBand(), (BandRect{surface->width() - 60, surface->height() - 50, 56, 46}));
    EXPECT_FALSE(Form1->FormFrame->SizeLabel->isVisible());
    mouse->release(from + QPoint(56, 46));
    EXPECT_EQ(surface->size(), size);
}

TEST_F(MainWindow, FormSizeMadeByTheBorderIsSavedAndComesBack)
{
    SurfaceFrame *frame = Form1->FormFrame;
    place(QStringLiteral("TVLNLabel"), QPoint(24, 24));
    const QPoint corner = mouse->at(frame, QPoint(frame->width() - 2, frame->height() - 2));
    // The form starts at 400 by 300; dragging its corner by (212,131) makes it 612 by 431.
    mouse->drag(corner, corner + QPoint(212, 131));
    const QSize made = surface->size();
    ASSERT_EQ(made, QSize(400 + 212, 300 + 131));
    // Ctrl+S sent to the window saves the form.
    QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_S));
    // The form file keeps the form's width and height less the two pixels of its format.
    const QByteArray file = read(QStringLiteral("Project/MainForm.vnf"));
    // The form file stores 610 and 429, two less than the form's size, and the second form file
    // stores the same width.
    EXPECT_EQ(mainValue(file, "w"), QString::number(made.width() - 2));
    EXPECT_EQ(mainValue(file, "h"), QString::number(made.height() - 2));
    EXPECT_EQ(mainValue(read(QStringLiteral("Project/MainForm.vnb")), "w"), QString::number(made.width() - 2));

    // The run breaks off; the reopened form has the size the user made, in its frame.
    ASSERT_TRUE(restart());
    // The reopened form has the dragged size.
    EXPECT_EQ(surface->size(), made);
    frame = Form1->FormFrame;
    // The frame adds kBorder on each side and the caption height on top.
    EXPECT_EQ(frame->size(), made + QSize(2 * SurfaceFrame::kBorder, 2 * SurfaceFrame::kBorder + frame->CaptionHeight()));
    EXPECT_TRUE(QFile::exists(saveScreenshot(Form1, QStringLiteral("surface-resized-reopened.png"))));

    // Dragged past the workspace (over the status bar and the inspector column): the form is
    // larger than the workspace shows, which then scrolls to reach its far corner.
    const QPoint far = mouse->at(frame, QPoint(frame->width() - 2, frame->height() - 2));
    // The corner is dragged to the window's own lower right corner, past the workspace, so the
    // form grows and the workspace gets scroll ranges.
    mouse->drag(far, QPoint(Form1->width() - 2, Form1->height() - 2));
    QApplication::processEvents();
    EXPECT_GT(surface->width(), made.width());
    EXPECT_GT(Form1->WorkspaceScroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(Form1->WorkspaceScroll->verticalScrollBar()->maximum(), 0);
    const QPoint frameCorner = frame->geometry().bottomRight();
    // Scrolls until the frame's far corner shows, with a margin of kBorder each way, then checks
    // that the corner lies inside the viewport.
    Form1->WorkspaceScroll->ensureVisible(frameCorner.x(), frameCorner.y(), SurfaceFrame::kBorder, SurfaceFrame::kBorder);
    QApplication::processEvents();
    QWidget *viewport = Form1->WorkspaceScroll->viewport();
    EXPECT_TRUE(viewport->rect().contains(Form1->Workspace->mapTo(viewport, frameCorner)));
    // The object tree docks at the right of the part in view, not beyond it.
    ASSERT_TRUE(ObjectInspector);
    // SpeedButton1 docks the object tree: it stops being a window of its own, and its rectangle
    // must lie inside the visible part of the viewport.
    QTest::mouseClick(ObjectInspector->SpeedButton1, Qt::LeftButton);
    ASSERT_FALSE(ObjectInspector->isWindow());
    const QRect docked(ObjectInspector->mapTo(viewport, QPoint(0, 0)), ObjectInspector->size());
    EXPECT_TRUE(viewport->rect().contains(docked)) << docked.x() << ',' << docked.y();
}
