// The property picker and the object picker driven with the mouse (offscreen): what each
// click gives, the property list files, the forms' stores found by name, and what OK, Cancel
// and closing return.
#include "scripteditors/objselect.h"
#include "scripteditors/propobj.h"

#include "common/runstate.h"
#include "editors_fixture.h"
#include "objects/objectregistry.h"
#include "projectfiles/inibox.h"
#include "scripteditors/clickpanel.h"
#include "scripteditors/objectkindimages.h"
#include "scripteditors/propertylist.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// Searches the whole tree, not only the top level, and returns the first exact match, or nullptr
// when the text is nowhere.
QTreeWidgetItem *node(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// A missing node records a fatal failure and returns from this helper; the calling test carries
// on.
void clickNode(QTreeWidget *tree, const QString &text, bool twice = false)
{
    QTreeWidgetItem *item = node(tree, text);
    ASSERT_NE(item, nullptr) << text.toStdString();
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    // A double click is a click and then the second press.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// The row index is not checked, so callers pass only rows the list is known to have.
void clickRow(QListWidget *list, int row, bool twice = false)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Only direct children are listed, by their column-0 text; deeper levels are left out.
QStringList children(const QTreeWidgetItem *root)
{
    QStringList out;
    for (int i = 0; i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}

// Copies of one QIcon share a cache key, so equal keys mean the item was given that very entry of
// the image table.
bool hasImage(const QTreeWidgetItem *item, int index)
{
    return item->icon(0).cacheKey() == ObjectKindImages().at(index).cacheKey();
}

// The shared fixture points the global ProgramDir and LanguageName at a temporary program folder,
// writes three property lists there, and gives the fake services two forms with "Main" selected,
// two user objects and one of the surface's own components.
class PickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        // ProgramDir is kept with a trailing slash, the form PropertyListFile is given below.
        ProgramDir = programDir.path() + u'/';
        LanguageName = QStringLiteral("Russian (RU)");
        // Key 2 of TVLNButton is empty, so its list ends after two entries.
        writeList(QStringLiteral("TVLNButton"),
                  "[main]\r\n0=Text\r\n1=\"X\"\r\n2=\r\n3=Visible\r\n[about]\r\n0=Надпись\r\n1=Левый край\r\n3=Видимость\r\n");
        // The sections of Form are spelt [Main] and [About]; the test below expects them to be
        // read the same as the lower-case ones.
        writeList(QStringLiteral("Form"), "[Main]\r\n0=Text\r\n1=Color\r\n[About]\r\n0=Заголовок\r\n1=Цвет формы\r\n");
        writeList(QStringLiteral("All"), "[main]\r\n0=Name\r\n[about]\r\n0=Имя объекта\r\n");

        services.formNames = {QStringLiteral("Intro"), QStringLiteral("Main")};
        services.selectedForm = 1;
        // Each object is created on the fake surface with its class and then given the name the
        // tree is expected to show.
        for (const auto &[cls, name] : {std::pair{"TVLNButton", "Button_1"}, std::pair{"TVLNLabel", "Label_1"}}) {
            QWidget *object = createDesignObject(QLatin1String(cls), &services.surface());
            object->setObjectName(QLatin1String(name));
        }
        // One of the surface's own components (Tag 13) is no user object.
        auto *own = new QWidget(&services.surface());
        own->setObjectName(QStringLiteral("SizeGrip"));
        // The expected tree lists only Button_1 and Label_1, so this component must be filtered
        // out by its Tag.
        own->setProperty("Tag", 13);
    }

    // ProgramDir, the form store and ObjectPickResult are globals, so they are reset to keep the
    // next test from seeing this one's state.
    void TearDown() override
    {
        ProgramDir.clear();
        DesignFormStore().clear();
        ObjectPickResult.clear();
    }

    void writeList(const QString &file, const QString &text)
    {
        // Lists go in Language/<language>/Inspector/<class>.ini under the program folder, written
        // as Windows-1251 like shipped files.
        test::writeCp1251(programDir.filePath(QStringLiteral("Language/Russian (RU)/Inspector/") + file + QStringLiteral(".ini")), text);
    }

    QTemporaryDir programDir;
    test::FakeEditorServices services;
};

// --- property list files ------------------------------------------------------------------

TEST_F(PickerTest, PropertyListsEndAtTheFirstEmptyNameAndMissingFilesAreEmpty)
{
    // The class is given in lower case while the file is TVLNButton.ini, so this expects the
    // lookup to ignore case.
    const PropertyList button = ReadPropertyList(PropertyListFile(ProgramDir, LanguageName, QStringLiteral("tvlnbutton")));
    // Key 2 is empty, so Visible at key 3 is dropped, and its description "Видимость" goes with
    // it.
    EXPECT_EQ(button.names, (QStringList{QStringLiteral("Text"), QStringLiteral("X")}));
    EXPECT_EQ(button.descriptions, (QStringList{QStringLiteral("Надпись"), QStringLiteral("Левый край")}));
    const PropertyList form = ReadPropertyList(PropertyListFile(ProgramDir, LanguageName, QStringLiteral("Form")));
    EXPECT_EQ(form.names, (QStringList{QStringLiteral("Text"), QStringLiteral("Color")}));
    // No TVLNMemo file was written, and a missing file gives empty lists instead of an error.
    EXPECT_TRUE(ReadPropertyList(PropertyListFile(ProgramDir, LanguageName, QStringLiteral("TVLNMemo"))).names.isEmpty());
}

TEST(ShippedPropertyLists, EveryClassFormAndAllHaveDescribedProperties)
{
    // The shipped data folder is found relative to the test data folder that the build passes in.
    const QString dataDir = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/");
    QStringList files = designObjectClassNames();
    // TVLNPanel is taken out of the check, and Form and All are added because they have lists of
    // their own.
    files.removeAll(QStringLiteral("TVLNPanel"));
    files << QStringLiteral("Form") << QStringLiteral("All");
    for (const QString &file : files) {
        const PropertyList list = ReadPropertyList(PropertyListFile(dataDir, QStringLiteral("Russian (RU)"), file));
        EXPECT_GE(list.names.size(), 2) << file.toStdString();
        // A null QString compares equal to an empty one, so -1 means no property is without a
        // description.
        EXPECT_EQ(list.descriptions.indexOf(QString()), -1) << file.toStdString();
    }
}

// --- TPropObj -----------------------------------------------------------------------------

class PropObjTest : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        // The picker is made only after the base SetUp, so the forms and objects are already in
        // place when it reads them.
        picker = std::make_unique<TPropObj>(&services);
    }

    // The tree takes the focus, as it does when the window opens: that picks no node.
    void open()
    {
        // The call log is cleared first, so calls.value(0) is the first thing this opening asked
        // of the services.
        services.calls.clear();
        test::showWindow(picker.get());
        // Focusing the tree is done explicitly so every opening starts the same way, with no node
        // picked.
        picker->TreeView1->setFocus();
        QApplication::processEvents();
    }

    std::unique_ptr<TPropObj> picker;
};

TEST_F(PropObjTest, TreeHoldsTheSelectedFormAndTheSurfacesUserObjects)
{
    open();
    // The surface's objects are saved into the store before anything is read.
    EXPECT_EQ(services.calls.value(0), QStringLiteral("SaveSurfaceObjects"));
    // Only the form selected in the main window becomes a top-level node, even though two forms
    // are named.
    ASSERT_EQ(picker->TreeView1->topLevelItemCount(), 1);
    QTreeWidgetItem *root = picker->TreeView1->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Main"));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(children(root), (QStringList{QStringLiteral("Button_1"), QStringLiteral("Label_1")}));
    EXPECT_TRUE(hasImage(root, kFormImage));
    // Indices 2 and 3 are the class-table images of TVLNButton and TVLNLabel, as ObjectKindImages'
    // test checks.
    EXPECT_TRUE(hasImage(root->child(0), 2));   // TVLNButton
    EXPECT_TRUE(hasImage(root->child(1), 3));   // TVLNLabel
    test::saveScreenshot(picker.get(), QStringLiteral("propobj.png"), QStringLiteral("actions"));

    // With no form selected in the main window the tree is empty; "$This" still lists.
    services.selectedForm = -1;
    // The picker is hidden first so that the next open() shows it again and the tree is rebuilt
    // for the new selection.
    picker->hide();
    open();
    EXPECT_EQ(picker->TreeView1->topLevelItemCount(), 0);
    // Panel1 stands for "$This"; its list comes from the All file, whose only description is "Имя
    // объекта".
    QTest::mouseClick(picker->Panel1, Qt::LeftButton);
    EXPECT_EQ(texts(picker->ListBox1), QStringList{QStringLiteral("Имя объекта")});
    EXPECT_EQ(picker->NameObj->text(), QStringLiteral("$This"));
}

TEST_F(PropObjTest, ClicksBuildThePathThatAcceptReturns)
{
    struct Case {
        const char *node;        // tree node clicked, or nullptr
        // A pointer to member lets a single table name either Panel1 or Panel2 for a case.
        ClickPanel *TPropObj::*panel;   // or a panel
        int row;                 // description clicked (-1 none)
        bool doubleClickRow;
        const char *preview;     // NameObj after the clicks
        const char *result;
    };
    const Case cases[] = {
        {"Button_1", nullptr, -1, false, "Main.Button_1", "Main.Button_1"},
        {"Button_1", nullptr, 1, false, "Main.Button_1.X", "Main.Button_1.X"},
        {"Main", nullptr, 0, false, "Main.Text", "Main.Text"},
        {"Main", nullptr, -1, false, "Main", "Main"},
        {nullptr, &TPropObj::Panel1, 0, false, "$This.Name", "$This.Name"},
        {nullptr, &TPropObj::Panel2, -1, false, "$Self", "$Self"},
        {"Button_1", nullptr, 0, true, "Main.Button_1.Text", "Main.Button_1.Text"},
        // No list file for labels: an empty list, the object's path.
        {"Label_1", nullptr, -1, false, "Main.Label_1", "Main.Label_1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.preview);
        open();
        if (c.node)
            clickNode(picker->TreeView1, QLatin1String(c.node));
        else
            QTest::mouseClick(picker.get()->*c.panel, Qt::LeftButton);
        if (c.row >= 0)
            clickRow(picker->ListBox1, c.row, c.doubleClickRow);
        // The shown descriptions and PropertyNames must stay paired one to one, because a row
        // index picks the name put into the path.
        EXPECT_EQ(picker->ListBox1->count(), picker->PropertyNames.size());
        EXPECT_EQ(picker->NameObj->text(), QLatin1String(c.preview));
        // A double click on a row accepts the dialog by itself, so OK is clicked only in the other
        // cases.
        if (!c.doubleClickRow)
            QTest::mouseClick(picker->Button1, Qt::LeftButton);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(picker->result(), QDialog::Accepted);
        // For example, Button_1 and then row 1 picks names[1] = "X" from TVLNButton's list, so the
        // result is "Main.Button_1.X".
        EXPECT_EQ(picker->PropertyPath, QLatin1String(c.result));
    }
}

TEST_F(PropObjTest, AcceptingAtOnceGivesThePreviousPathAndCancelOrClosingGivesNone)
{
    open();
    clickNode(picker->TreeView1, QStringLiteral("Button_1"));
    clickRow(picker->ListBox1, 0);
    EXPECT_EQ(texts(picker->ListBox1), (QStringList{QStringLiteral("Надпись"), QStringLiteral("Левый край")}));
    test::saveScreenshot(picker.get(), QStringLiteral("propobj_chosen.png"), QStringLiteral("actions"));
    QTest::mouseClick(picker->Button1, Qt::LeftButton);
    ASSERT_EQ(picker->PropertyPath, QStringLiteral("Main.Button_1.Text"));

    // A new opening shows an empty list and keeps the result.
    open();
    EXPECT_EQ(picker->ListBox1->count(), 0);
    EXPECT_TRUE(picker->NameObj->text().isEmpty());
    // Accepting with nothing chosen leaves PropertyPath as the previous acceptance set it.
    QTest::mouseClick(picker->Button1, Qt::LeftButton);
    EXPECT_EQ(picker->PropertyPath, QStringLiteral("Main.Button_1.Text"));

    open();
    clickNode(picker->TreeView1, QStringLiteral("Button_1"));
    QTest::mouseClick(picker->Button2, Qt::LeftButton);
    EXPECT_EQ(picker->result(), QDialog::Rejected);
    // Cancel clears PropertyPath even though a node was clicked before it.
    EXPECT_TRUE(picker->PropertyPath.isEmpty());

    open();
    clickNode(picker->TreeView1, QStringLiteral("Main"));
    // Escape rejects the same way Cancel does, so PropertyPath is emptied here too.
    QTest::keyClick(picker.get(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(picker->PropertyPath.isEmpty());
}

// --- Tobj_select --------------------------------------------------------------------------

class ObjSelectTest : public PickerTest {
protected:
    // The stores are filled before the picker exists, so it finds them when it opens.
    void SetUp() override
    {
        PickerTest::SetUp();
        // The form list: Intro, Main, Credits (renamed from About), Empty (no store yet).
        // The store set still holds About's store first, and the others in another order.
        store(QStringLiteral("About"), {{"Old_1", "btn"}});
        // The third object has no Name key; the tree shows it as "<?>" and keeps its place among
        // the others.
        store(QStringLiteral("Main"), {{"Button_1", "btn"}, {"Speed_1", "knk"}, {nullptr, "lab"}, {"Web_1", "web"}});
        store(QStringLiteral("Intro"), {{"Image_1", "pic"}});
        store(QStringLiteral("Credits"), {{"Timer_1", "tim"}});
        services.formNames = {QStringLiteral("Intro"), QStringLiteral("Main"), QStringLiteral("Credits"), QStringLiteral("Empty")};
        services.selectedForm = 1;
        picker = std::make_unique<Tobj_select>(&services);
    }

    // Writes obj_1 to obj_n with an optional Name and a Type, then main/obj_count = n; for Main
    // that is four sections and a count of 4.
    void store(const QString &form, std::initializer_list<std::pair<const char *, const char *>> objects)
    {
        // put hands back the store for that form name, and the sections are written into it in
        // place.
        TVirtualIniFile &ini = DesignFormStore().put(form);
        int n = 0;
        for (const auto &[name, type] : objects) {
            const QString section = QStringLiteral("obj_%1").arg(++n);
            if (name)
                ini.writeString(section, QStringLiteral("Name"), QLatin1String(name));
            ini.writeString(section, QStringLiteral("Type"), QLatin1String(type));
        }
        ini.writeInteger(QStringLiteral("main"), QStringLiteral("obj_count"), n);
    }

    void open()
    {
        services.calls.clear();
        test::showWindow(picker.get());
        picker->TreeView1->setFocus();
        QApplication::processEvents();
    }

    // Top-level nodes follow the order of formNames, so root(1) is Main whatever order the stores
    // were added in.
    QTreeWidgetItem *root(int i) const { return picker->TreeView1->topLevelItem(i); }

    std::unique_ptr<Tobj_select> picker;
};

TEST_F(ObjSelectTest, EachFormShowsItsOwnStoreFoundByName)
{
    open();
    EXPECT_EQ(services.calls.value(0), QStringLiteral("SaveSurfaceObjects"));
    ASSERT_EQ(picker->TreeView1->topLevelItemCount(), 4);
    // Intro's store was added after Main's and After's, so finding Image_1 here shows stores are
    // matched by form name and not by position.
    EXPECT_EQ(children(root(0)), QStringList{QStringLiteral("Image_1")});
    EXPECT_EQ(children(root(1)), (QStringList{QStringLiteral("Button_1"), QStringLiteral("Speed_1"), QStringLiteral("<?>"),
                                              QStringLiteral("Web_1")}));
    // Credits shows its own Timer_1; About's Old_1 is in the store set but About is no longer in
    // the form list.
    EXPECT_EQ(children(root(2)), QStringList{QStringLiteral("Timer_1")});
    EXPECT_EQ(root(3)->childCount(), 0);
    // The form without a store gets none made for it.
    EXPECT_EQ(DesignFormStore().find(QStringLiteral("Empty")), nullptr);
    // Only the form selected in the main window is open.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(root(i)->isExpanded(), i == 1) << i;
    // Images by type key: btn 1, knk 2, web 12, tim 13; forms 0.
    EXPECT_TRUE(hasImage(root(1), kFormImage));
    EXPECT_TRUE(hasImage(root(1)->child(0), 1));
    // Speed_1 has type key "knk", which the type-key table maps to image 2.
    EXPECT_TRUE(hasImage(root(1)->child(1), 2));
    EXPECT_TRUE(hasImage(root(1)->child(3), 12));
    EXPECT_TRUE(hasImage(root(2)->child(0), 13));
    test::saveScreenshot(picker.get(), QStringLiteral("obj_select.png"), QStringLiteral("actions"));
}

TEST_F(ObjSelectTest, ObjectCountsBeyondTheStoredSectionsListOnlyWhatIsThere)
{
    TVirtualIniFile &intro = *DesignFormStore().find(QStringLiteral("Intro"));
    // The count is the int maximum while Intro has only obj_1, and only that one section's object
    // is listed.
    intro.writeInteger(QStringLiteral("main"), QStringLiteral("obj_count"), 2147483647);
    // Credits keeps its obj_1 section but loses obj_count, and then lists nothing.
    DesignFormStore().find(QStringLiteral("Credits"))->eraseSection(QStringLiteral("main"));
    open();
    EXPECT_EQ(children(root(0)), QStringList{QStringLiteral("Image_1")});
    EXPECT_EQ(root(2)->childCount(), 0);   // no obj_count: no objects
}

TEST_F(ObjSelectTest, ClicksPanelsAndTypingGiveTheResult)
{
    struct Case {
        const char *node;        // clicked (nullptr: none)
        bool doubleClick;
        const char *typed;       // typed into Edit1 after clearing it (nullptr: nothing)
        ClickPanel *Tobj_select::*panel;
        QPushButton *Tobj_select::*button;
        const char *edit;        // Edit1 before the closing click
        const char *result;
        QDialog::DialogCode code;
    };
    // Panel1 gives "$This" whatever Edit1 holds, a double click on an object accepts without a
    // button, and Cancel returns an empty result.
    const Case cases[] = {
        {"Speed_1", false, nullptr, nullptr, &Tobj_select::Button1, "Main.Speed_1", "Main.Speed_1", QDialog::Accepted},
        {"Credits", false, nullptr, nullptr, &Tobj_select::Button1, "Credits", "Credits", QDialog::Accepted},
        {"Image_1", true, nullptr, nullptr, nullptr, "Intro.Image_1", "Intro.Image_1", QDialog::Accepted},
        {"Button_1", false, "Main.Label_9", nullptr, &Tobj_select::Button1, "Main.Label_9", "Main.Label_9", QDialog::Accepted},
        {"Button_1", false, nullptr, &Tobj_select::Panel1, nullptr, "Main.Button_1", "$This", QDialog::Accepted},
        {nullptr, false, nullptr, &Tobj_select::Panel2, nullptr, nullptr, "$Self", QDialog::Accepted},
        {"Button_1", false, nullptr, nullptr, &Tobj_select::Button2, "Main.Button_1", "", QDialog::Rejected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        open();
        if (c.node)
            clickNode(picker->TreeView1, QLatin1String(c.node), c.doubleClick);
        // Edit1 is cleared and then typed into, so what OK returns is the typed path and not the
        // object clicked before.
        if (c.typed) {
            picker->Edit1->clear();
            QTest::keyClicks(picker->Edit1, QLatin1String(c.typed));
        }
        if (c.edit) {
            EXPECT_EQ(picker->Edit1->text(), QLatin1String(c.edit));
        }
        if (c.panel)
            QTest::mouseClick(picker.get()->*c.panel, Qt::LeftButton);
        if (c.button)
            QTest::mouseClick(picker.get()->*c.button, Qt::LeftButton);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(picker->result(), c.code);
        // The choice is read from the global ObjectPickResult, not from the dialog.
        EXPECT_EQ(ObjectPickResult, QLatin1String(c.result));
    }

    // Opening shows the last choice in Edit1; Enter in it is OK; closing the window cancels.
    open();
    // The last case clicked Button_1 and then cancelled, so Edit1 keeps its text across openings
    // even after a cancel.
    EXPECT_EQ(picker->Edit1->text(), QStringLiteral("Main.Button_1"));
    picker->Edit1->setText(QStringLiteral("Main"));
    QTest::keyClick(picker->Edit1, Qt::Key_Return);
    EXPECT_EQ(ObjectPickResult, QStringLiteral("Main"));
    open();
    // Closing without a button counts as a cancel and empties the result.
    picker->close();
    EXPECT_TRUE(ObjectPickResult.isEmpty());
}

TEST(ObjectKindImages, BothTablesAndTheFormImage)
{
    struct Case {
        const char *className;
        int byClass;
        const char *typeKey;
        int byKey;
    };
    // Classes and type keys map to indices separately: TVLNBrowser is 4 by class but "web" is 12
    // by key, and the lower-case class and upper-case key give -1.
    const Case cases[] = {
        {"TVLNBtn", 1, "knk", 2},   {"TVLNButton", 2, "btn", 1}, {"TVLNLabel", 3, "lab", 3},
        {"TVLNImage", 4, "pic", 4}, {"TVLNBrowser", 4, "web", 12}, {"TVLNShape", 5, "shp", 5},
        {"TVLNEdit", 6, "edt", 6},  {"TVLNMemo", 7, "memo", 7},    {"TVLNCombo", 8, "cmb", 8},
        {"TVLNList", 9, "lst", 9},  {"TVLNProgress", 11, "prg", 11}, {"TVLNTimer", 13, "tim", 13},
        {"TVLNSkinBtn", 15, "sknk", 15}, {"TVLNVideo", 16, "vd", -1}, {"TVLNPanel", -1, "chk", -1},
        {"tvlnbutton", -1, "BTN", -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ObjectImageForClass(QLatin1String(c.className)), c.byClass) << c.className;
        EXPECT_EQ(ObjectImageForTypeKey(QLatin1String(c.typeKey)), c.byKey) << c.typeKey;
    }
    // There are 17 images, indices 0 to 16, and every index the tables return falls in that range.
    EXPECT_EQ(ObjectKindImages().size(), 17);
    for (const QIcon &icon : ObjectKindImages())
        EXPECT_FALSE(icon.pixmap(16, 16).isNull());
}

} // namespace
