// The form settings panel p_Form: it shows the surface's caption, colour, transparency and
// opacity when it opens, every change goes straight to the surface, and its three lists are
// what the form files keep as window type, start position and opening animation.
#include "common/klvcolordialogbtn.h"
#include "common/klvcombocolor.h"
#include "common/klvedittext.h"
#include "common/updown.h"
#include "designer/designerstate.h"
#include "designer/formio/formio.h"
#include "designer/inspector/formsettingspanel.h"
#include "designer/inspector/inspector.h"
#include "designer/surface/designsurface.h"
#include "inspector_fixture.h"
#include "projectfiles/inibox.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

using namespace vrl;
using namespace vrl::test;

namespace {

// Fixture for the form settings panel: it runs the inspector fixture's setup and then keeps a
// pointer to the inspector's form panel for each test.
class FormPanel : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        // Taken only after the base SetUp has run, because the pointer is read from the fixture's
        // inspector.
        panel = &inspector->formPanel();
    }

    // Reads one key of the "main" section from the stored file of the current form. It gives an
    // empty string when the key is missing, so the tests call SaveINI first to make the store hold
    // what the surface now has.
    QString mainKey(const char *key) const
    {
        return DesignFormStore().ini(Form1->CurrentFormName()).readString(QStringLiteral("main"), QLatin1String(key), QString());
    }

    FormSettingsPanel *panel = nullptr;
};

TEST_F(FormPanel, OpeningShowsTheSurfacesValues)
{
    // The caption holds a real CR LF pair. The panel shows each break as a {#13}{#10} escape,
    // which the check on frm_cap below expects.
    surface->setWindowTitle(QStringLiteral("Первая\r\nвторая"));
    setSurfaceColor(*surface, clTeal);
    surface->setProperty("TransparentColor", true);
    surface->setProperty("TransparentColorValue", int(clRed));
    surface->setProperty("AlphaBlendValue", 100);
    // Brings p_Form to the front and fills every control from the surface's current properties.
    Form1->Frm_Panel_Show();
    EXPECT_EQ(Form1->FrontPanel(), Form1->p_Form);
    EXPECT_EQ(panel->frm_cap->getText(), QStringLiteral("Первая{#13}{#10}вторая"));
    EXPECT_EQ(panel->frm_Col->getValue(), clTeal);
    EXPECT_TRUE(panel->CheckBox2->isChecked());
    EXPECT_EQ(panel->KLVColorDialogBtn1->getValue(), clRed);
    // The opacity appears twice: as the edit's text and as the up-down's position.
    EXPECT_EQ(panel->frm_BlendLevel->text(), QStringLiteral("100"));
    EXPECT_EQ(panel->UpDown2->getPosition(), 100);
}

TEST_F(FormPanel, ChangesGoStraightToTheSurface)
{
    Form1->Frm_Panel_Show();
    // The typed {#13} escape reaches the window title as a single carriage return.
    typeThenRelease(panel->frm_cap->edit(), QStringLiteral("Окно{#13}два"));
    EXPECT_EQ(surface->windowTitle(), QStringLiteral("Окно\rдва"));
    chooseColor(panel->frm_Col, clYellow);
    EXPECT_EQ(surfaceColor(*surface), clYellow);
    click(panel->CheckBox2);
    EXPECT_TRUE(surface->property("TransparentColor").toBool());
    chooseColor(panel->KLVColorDialogBtn1, clLime);
    EXPECT_EQ(surface->property("TransparentColorValue").toInt(), clLime);

    // The opacity is the up-down's position, read from the field and held to 0..255.
    const struct {
        const char *typed;
        int alpha;
    } typed[] = {{"17", 17}, {"300", 255}, {"abc", 255}, {"-4", 0}, {"  9", 9}};
    for (const auto &t : typed) {
        typeThenRelease(panel->frm_BlendLevel, QLatin1String(t.typed));
        EXPECT_EQ(surface->property("AlphaBlendValue").toInt(), t.alpha) << t.typed;
    }
    // One up-arrow step from the 9 left by the last row gives 10, and the edit's text is rewritten
    // to match.
    clickArrow(panel->UpDown2, true);
    EXPECT_EQ(surface->property("AlphaBlendValue").toInt(), 10);
    EXPECT_EQ(panel->frm_BlendLevel->text(), QStringLiteral("10"));

    // The form file keeps what the surface now holds.
    Form1->forms().SaveINI(surface, QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    // The file keeps the caption with its raw carriage return, not with the {#13} escape the panel
    // shows.
    EXPECT_EQ(mainKey("caption"), QStringLiteral("Окно\rдва"));
    EXPECT_EQ(mainKey("color"), QString::number(clYellow));
    // The transparency flag is stored as "1".
    EXPECT_EQ(mainKey("transparent"), QStringLiteral("1"));
    EXPECT_EQ(mainKey("transparent_color"), QString::number(clLime));
    EXPECT_EQ(mainKey("alpha_blend"), QStringLiteral("10"));
}

// QTest::keyClicks sends each key on its own, so the field's per-key filtering applies here.
// typeThenRelease in the test above sets the whole text at once instead.
TEST_F(FormPanel, OpacityTakesOnlyKeysItCanApply)
{
    Form1->Frm_Panel_Show();
    QLineEdit *opacity = panel->frm_BlendLevel;
    opacity->setFocus();
    const struct {
        const char *typed;
        const char *shown;   // what the field holds after the keys
        int alpha;
    } cases[] = {
        {"abc", "255", 255},   // letters are refused: the field keeps what the surface has
        {"17", "17", 17},
        {"300", "255", 255},   // past its maximum the field keeps the maximum
        {"99999", "255", 255},
        {"-4", "4", 4},        // no minus
        {"12a", "12", 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Selecting everything first makes each case's keys replace the field's text rather than
        // add to it.
        opacity->selectAll();
        QTest::keyClicks(opacity, QLatin1String(c.typed));
        EXPECT_EQ(opacity->text(), QLatin1String(c.shown));
        EXPECT_EQ(surface->property("AlphaBlendValue").toInt(), c.alpha);
    }
}

TEST_F(FormPanel, TheListsAreTheFormFilesWindowTypePositionAndAnimation)
{
    Form1->Frm_Panel_Show();
    // Only the window-type list (ComboBox1) is expected to emit windowTypeChosen, and exactly
    // once, although all three lists change.
    QSignalSpy windowType(panel, &FormSettingsPanel::windowTypeChosen);
    chooseEntry(panel->ComboBox2, QStringLiteral("Редакторская"));
    chooseEntry(panel->ComboBox3, QStringLiteral("Развертывание"));
    chooseEntry(panel->ComboBox1, QStringLiteral("Диалоговый"));
    EXPECT_EQ(windowType.size(), 1);
    // The files store list codes, not entry text. "Редакторская" is written as ws 10,
    // "Развертывание" as animation 2 and "Диалоговый" as window 3.
    Form1->forms().SaveINI(surface, QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    EXPECT_EQ(mainKey("ws"), QStringLiteral("10"));
    EXPECT_EQ(mainKey("animation"), QStringLiteral("2"));
    EXPECT_EQ(mainKey("window"), QStringLiteral("3"));
}

TEST_F(FormPanel, ReadingAFormSetsTheControls)
{
    // The values are written straight into the stored file, so nothing reaches the panel until
    // ListBox1Click reads the form back.
    TVirtualIniFile &store = DesignFormStore().ini(Form1->CurrentFormName());
    const QString main = QStringLiteral("main");
    store.writeString(main, QStringLiteral("caption"), QStringLiteral("Из файла"));
    store.writeString(main, QStringLiteral("color"), QString::number(clAqua));
    store.writeString(main, QStringLiteral("transparent"), QStringLiteral("1"));
    store.writeString(main, QStringLiteral("transparent_color"), QString::number(clFuchsia));
    store.writeString(main, QStringLiteral("alpha_blend"), QStringLiteral("128"));
    store.writeString(main, QStringLiteral("ws"), QStringLiteral("15"));
    store.writeString(main, QStringLiteral("animation"), QStringLiteral("4"));
    store.writeString(main, QStringLiteral("window"), QStringLiteral("0"));
    // Reloads the current form from the store and fills the panel from what it reads.
    Form1->ListBox1Click();

    EXPECT_EQ(panel->frm_cap->getText(), QStringLiteral("Из файла"));
    EXPECT_EQ(panel->frm_Col->getValue(), clAqua);
    EXPECT_TRUE(panel->CheckBox2->isChecked());
    EXPECT_EQ(panel->KLVColorDialogBtn1->getValue(), clFuchsia);
    EXPECT_EQ(panel->frm_BlendLevel->text(), QStringLiteral("128"));
    // The stored ws of 15 matches no code in the position list, so that list is left with no
    // selection.
    EXPECT_EQ(panel->ComboBox2->currentIndex(), -1) << "a position the list does not have";
    // Animation 4 selects index 4, and window 0 selects index 0.
    EXPECT_EQ(panel->ComboBox3->currentIndex(), 4);
    EXPECT_EQ(panel->ComboBox1->currentIndex(), 0);
    // A position list without a choice is given its first entry when the form is written.
    Form1->forms().SaveINI(surface, QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    // Saving while the position list has no selection writes code 0 and also moves the list to its
    // first entry.
    EXPECT_EQ(mainKey("ws"), QStringLiteral("0"));
    EXPECT_EQ(panel->ComboBox2->currentIndex(), 0);
    EXPECT_EQ(mainKey("window"), QStringLiteral("0"));
}

} // namespace
