// The object clipboard through the main window's copy, cut and paste commands.
#include "designer/shell/application.h"
#include "designer/designerstate.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/objclipboard.h"
#include "designer_fixture.h"
#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "objects/vlnmemo.h"
#include "startup_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTextCursor>

using namespace vrl;
using namespace vrl::test;

namespace {

class ObjectClipboardTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        ASSERT_TRUE(start());
        surface = Form1->surface();
        ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
    }
    QWidget *make(const QString &className, const QString &name, QPoint at)
    {
        QWidget *o = Form1->CreateDesignObject(className, name);
        o->move(at);
        return o;
    }
    void select(const QStringList &names)
    {
        surface->ClearCTRL();
        for (const QString &n : names)
            surface->AddControl(qobject_cast<QWidget *>(surface->FindComponent(n)));
    }
    QStringList placesOfPasted() const
    {
        QStringList out;
        for (const QPointer<QWidget> &o : PastedObjects)
            out << QStringLiteral("%1 %2,%3").arg(o->objectName()).arg(o->x()).arg(o->y());
        return out;
    }

    TForm2 *surface = nullptr;
    QStringList errors;
};

TEST_F(ObjectClipboardTest, CopyPastesFurtherEachTimeCutPastesInPlace)
{
    make(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"), QPoint(40, 40))->setProperty("Caption", "OK");
    make(QStringLiteral("TVLNLabel"), QStringLiteral("Label_1"), QPoint(40, 100));
    DesignGridSize = 8;
    select({QStringLiteral("Button_1")});
    Form1->CopObj->trigger();
    const QStringList expected[] = {{"Button_2 48,48"}, {"Button_3 56,56"}, {"Button_4 64,64"}};
    for (const QStringList &places : expected) {
        Form1->PasteObj->trigger();
        EXPECT_EQ(placesOfPasted(), places);
    }
    EXPECT_EQ(surface->FindComponent(QStringLiteral("Button_4"))->property("Caption").toString(), QStringLiteral("OK"));
    // The pasted objects are selected, named and listed.
    EXPECT_EQ(surface->SelectedObjectNames(), QStringList{QStringLiteral("Button_4")});
    EXPECT_GE(Form1->box->findText(QStringLiteral("Button_4")), 0);

    // Cut: both pastes land where the cut objects were.
    select({QStringLiteral("Label_1"), QStringLiteral("Button_2")});
    Form1->CutObj->trigger();
    EXPECT_EQ(surface->FindComponent(QStringLiteral("Label_1")), nullptr);
    for (int round = 0; round < 2; ++round) {
        Form1->PasteObj->trigger();
        ASSERT_EQ(PastedObjects.size(), 2);
        EXPECT_EQ(PastedObjects[0]->pos(), QPoint(40, 100));
        EXPECT_EQ(PastedObjects[1]->pos(), QPoint(48, 48));
        EXPECT_EQ(designObjectClassName(PastedObjects[0]), QStringLiteral("TVLNLabel"));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Objects of every class, as large and as far as the bound lets them be, paste as large and
// inside the form (at its corner, being larger than it) however often they are pasted and
// however large the grid step.
TEST_F(ObjectClipboardTest, EveryClassPastesWithinTheBound)
{
    const QStringList classes = designObjectClassNames();
    QStringList names;
    for (const QString &className : classes) {
        names << QStringLiteral("Big_%1").arg(names.size() + 1);
        QWidget *o = make(className, names.constLast(), QPoint(0, 0));
        o->setProperty("AutoSize", false);   // an edit's height otherwise follows its font
        o->setProperty("Width", 2147483647);
        o->setProperty("Height", 20000);
        o->setProperty("Left", 2147483647);
        o->setProperty("Top", 10);
    }
    select(names);
    Form1->CopObj->trigger();
    DesignGridSize = 2147483647;   // as no settings file can make it: the paste's own sum is bounded
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Form1->PasteObj->trigger();
        ASSERT_EQ(PastedObjects.size(), classes.size());
        for (int i = 0; i < classes.size(); ++i) {
            const int extent = classes[i] == QLatin1String("TVLNTimer") ? 25 : kMaxExtent;
            EXPECT_EQ(PastedObjects[i]->geometry(), QRect(0, 0, extent, extent))
                << classes[i].toStdString();
        }
    }
    DesignGridSize = 8;
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A group copied near the corner of a large form and pasted onto a smaller one comes inside it
// together, keeping its layout; pastes one after another step on by the grid and start again
// from the corner when the next step would leave the form; one larger than the form shows its
// top-left corner.
TEST_F(ObjectClipboardTest, PasteOntoASmallerFormBringsTheObjectsInside)
{
    surface->resize(640, 480);
    make(QStringLiteral("TVLNLabel"), QStringLiteral("Label_1"), QPoint(480, 400))->setProperty("Caption", "Меню");
    QWidget *button = make(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"), QPoint(520, 420));
    button->setProperty("Caption", "Выход");
    button->resize(75, 25);
    DesignGridSize = 8;
    select({QStringLiteral("Label_1"), QStringLiteral("Button_1")});
    Form1->CopObj->trigger();
    const QPoint buttonFromLabel = button->pos() - QPoint(480, 400);
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("Kiosk")});
    Form1->SwitchToForm(1);

    struct Case {
        QSize form;
        QPoint label;   // where the label of each paste lands
    };
    // The group is 115 x 45: on 240 x 160 every step fits; on 131 x 69 the room is 16 x 24, so
    // the third step (24) starts again at 24 % 17 = 7 across and stays at 24 down.
    const Case cases[] = {
        {{240, 160}, {8, 8}}, {{240, 160}, {16, 16}}, {{240, 160}, {24, 24}},
        {{131, 69}, {0, 0}},  {{131, 69}, {8, 8}},    {{131, 69}, {16, 16}}, {{131, 69}, {7, 24}},
        {{100, 30}, {0, 0}},
    };
    QSize form;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 count %3").arg(c.form.width()).arg(c.form.height()).arg(ObjectClipboard().PasteCount).toStdString());
        if (c.form != form) {
            // The next paste on another form steps by 0 (the first after the copy by 8).
            if (form.isValid())
                ObjectClipboard().PasteCount = -1;
            form = c.form;
            surface->resize(form);
        }
        Form1->PasteObj->trigger();
        ASSERT_EQ(PastedObjects.size(), 2);
        EXPECT_EQ(PastedObjects[0]->pos(), c.label);
        EXPECT_EQ(PastedObjects[1]->pos() - PastedObjects[0]->pos(), buttonFromLabel);
        EXPECT_EQ(PastedObjects[1]->size(), QSize(75, 25));
        if (form == QSize(240, 160) && c.label == QPoint(8, 8))
            saveScreenshot(Form1, QStringLiteral("paste-onto-a-smaller-form.png"));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(ObjectClipboardTest, MemoKeepsItsFormattingAndPastesIntoAnotherForm)
{
    auto *memo = static_cast<TVLNMemo *>(make(QStringLiteral("TVLNMemo"), QStringLiteral("Memo_1"), QPoint(16, 16)));
    memo->setHtml(QStringLiteral("<p><b>Жирный</b> и <i>курсив</i></p>"));
    select({QStringLiteral("Memo_1")});
    Form1->CopObj->trigger();
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("Second")});
    Form1->SwitchToForm(1);
    Form1->PasteObj->trigger();
    ASSERT_EQ(PastedObjects.size(), 1);
    auto *pasted = qobject_cast<TVLNMemo *>(PastedObjects[0]);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->parentWidget(), surface);
    EXPECT_EQ(pasted->toPlainText(), QStringLiteral("Жирный и курсив"));
    QTextCursor bold(pasted->document());
    bold.setPosition(2);
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
    QTextCursor italic(pasted->document());
    italic.setPosition(12);
    EXPECT_TRUE(italic.charFormat().fontItalic());
    EXPECT_EQ(pasted->objectName(), QStringLiteral("Object_1"));
}

TEST_F(ObjectClipboardTest, PastedObjectIsShownInTheInspectorAlsoOnAnotherForm)
{
    make(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"), QPoint(16, 16))->setProperty("Caption", "Go");
    make(QStringLiteral("TVLNLabel"), QStringLiteral("Label_1"), QPoint(16, 80));
    select({QStringLiteral("Button_1")});
    Form1->CopObj->trigger();
    Form1->SetFormNames({QStringLiteral("MainForm"), QStringLiteral("Second")});
    // On the same form while the label is shown, then on a form just opened from the list.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 0) {
            select({QStringLiteral("Label_1")});
            Form1->SetProp();
        } else {
            Form1->SwitchToForm(1);
            ASSERT_EQ(Form1->FrontPanel(), Form1->p_Forms);
        }
        Form1->PasteObj->trigger();
        ASSERT_EQ(PastedObjects.size(), 1);
        EXPECT_EQ(surface->CurrentObject(), PastedObjects[0]);
        EXPECT_EQ(Form1->FrontPanel(), Form1->sPageControl1);
        auto *panel = Form1->findChild<QWidget *>(QStringLiteral("p_TVLNButton"));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(Form1->o_name->text(), PastedObjects[0]->objectName());
    }
    saveScreenshot(Form1, QStringLiteral("paste-into-another-form.png"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(ObjectClipboardTest, EmptyCopyEmptiesTheStoreAndUnknownNamesAreSkipped)
{
    make(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"), QPoint(8, 8));
    ObjectClipboard().Copy(surface, {QStringLiteral("Nobody"), QStringLiteral("Button_1"), QStringLiteral("LAB")});
    EXPECT_EQ(ObjectClipboard().ClassNames(), QStringList{QStringLiteral("TVLNButton")});
    surface->ClearCTRL();
    Form1->CopObj->trigger();
    EXPECT_EQ(ObjectClipboard().Count(), 0);
    PastedObjects = {surface};
    Form1->PasteObj->trigger();
    EXPECT_TRUE(PastedObjects.isEmpty());
}

TEST_F(ObjectClipboardTest, SoundOfACopiedObjectIsKeptWhenTheObjectGoes)
{
    // The sound dialog's own copy for the button goes with it, but not while the clipboard's
    // entry still names it: a paste brings the button back with its sound.
    const QString sound = ProjectDir + QStringLiteral("Res/Sounds/Button_1_MusicDown.wav");
    writeLines(QStringLiteral("Project/Res/Sounds/Button_1_MusicDown.wav"), {QStringLiteral("x")});
    make(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"), QPoint(8, 8))->setProperty("MusicDown", sound);
    select({QStringLiteral("Button_1")});
    Form1->CopObj->trigger();
    Form1->a_DelObjClick();
    Form1->findChild<QAction *>(QStringLiteral("N67"))->trigger();
    EXPECT_TRUE(QFile::exists(sound));
    Form1->PasteObj->trigger();
    ASSERT_EQ(PastedObjects.size(), 1);
    EXPECT_EQ(PastedObjects[0]->property("MusicDown").toString(), sound);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

} // namespace
