// The builder of user-defined actions driven with the mouse and keys: composing controls,
// saving, loading and clearing, and definitions that name what they must not.
#include "scripteditors/actionbuilder.h"

#include "actions_fixture.h"
#include "common/klveditbtn.h"
#include "common/messages.h"
#include "scripteditors/actiondialogs.h"
#include "scripteditors/advactions.h"
#include "scripteditors/scripttextedit.h"
#include "text/cp1251.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;
using vrl::test::setAsUser;

namespace {

// One control to compose: the type chosen, the name and text typed, the two check boxes.
struct Part {
    const char *type, *name, *text;
    bool textStyle = false, checked = false;
};

class BuilderTest : public vrl::test::ActionDialogTest {
protected:
    void SetUp() override
    {
        ActionDialogTest::SetUp();
        builder = std::make_unique<Td_ActionBuilder>();
        // The hook records the object name of every modal dialog in dialogs. Only a file dialog
        // whose name has a non-empty entry in answers gets that file selected and is accepted.
        // QMap::value gives an empty string for an absent key, so any other dialog, or a file
        // dialog with no answer, returns without being accepted.
        modalHook = [this](QDialog &dialog) {
            dialogs << dialog.objectName();
            const QString file = answers.value(dialog.objectName());
            if (auto *files = qobject_cast<QFileDialog *>(&dialog); files && !file.isEmpty()) {
                files->selectFile(file);
                dialog.accept();
            }
        };
        // Every message box is answered Ok, so a question the builder asks is always taken as
        // agreed. Only its text is kept, so tests compare the exact wording.
        messageBoxHook = [this](const QString &, const QString &text, QMessageBox::StandardButtons) {
            messages << text;
            return QMessageBox::Ok;
        };
    }

    void TearDown() override
    {
        // The builder is destroyed before the base fixture tears down, so its widgets and any
        // dialogs it owns go while the base state still exists. The message hook is cleared
        // because its lambda captures this, which dies with the fixture.
        builder.reset();
        messageBoxHook = nullptr;
        ActionDialogTest::TearDown();
    }

    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Fills the fields in the order type, name, text, text style, checked, then clicks BitBtn1.
    // Whether that adds a new control or edits the picked one depends on the list selection.
    // findText returns -1 for an unknown type, and setCurrentIndex(-1) leaves no type chosen.
    void compose(const Part &p)
    {
        builder->ComboBox2->setCurrentIndex(builder->ComboBox2->findText(QLatin1String(p.type)));
        setAsUser(builder->Edit10, QLatin1String(p.name));
        setAsUser(builder->Memo2, QString::fromUtf8(p.text));
        setAsUser(builder->CheckBox1, p.textStyle ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        setAsUser(builder->CheckBox2, p.checked ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        click(builder->BitBtn1);
    }

    // The whole action as a user makes it.
    void composeAction()
    {
        // Memo1 is given a line break here, but kSaved expects "Copies a file" in both Description
        // and Cap, so saving joins the lines with a space. Edit6 becomes Sub, Edit8 the Mask and
        // Edit9 the ADD string.
        setAsUser(builder->Edit7, QStringLiteral("Copy file"));
        setAsUser(builder->ComboBox1->lineEdit(), QStringLiteral("Files"));
        setAsUser(builder->Edit1, QStringLiteral("Me"));
        setAsUser(builder->Memo1, QStringLiteral("Copies\na file"));
        setAsUser(builder->Edit11, QStringLiteral("Parameters"));
        setAsUser(builder->Edit4, QStringLiteral("f_MyCopy"));
        setAsUser(builder->Edit5, QStringLiteral("Copy"));
        setAsUser(builder->Edit6, QStringLiteral("$pr1$"));
        setAsUser(builder->Edit8, QStringLiteral("^MYCOPY\\("));
        setAsUser(builder->Edit9, QStringLiteral("MyCopy($pr1$,$pr2$,$pr3$)"));
        // Writes a 32-pixel bitmap, with the second colour as key, and answers the picture dialog
        // with it. The later check of pixel (5, 5) against the first colour shows that the saved
        // icon keeps the picture.
        vrl::test::writeBmp(path(QStringLiteral("pictures/icon.bmp")), 32, qRgb(200, 40, 40), qRgb(255, 0, 255));
        answers[QStringLiteral("OpenPictureDialog1")] = path(QStringLiteral("pictures/icon.bmp"));
        click(builder->BitBtn3);
        // Composition order fixes the row order and the Composed indexes used later: 3 is the
        // combo with text style (editable) and 4 is the checked box. The TComboBox text "X\nY\nZ"
        // becomes three items.
        for (const Part &p : {Part{"TLabel", "Label1", "Source:"}, Part{"TKLVEditBtn", "pr1_dlg_cm", "start"},
                              Part{"TComboBox", "pr2_list", "X\nY\nZ"}, Part{"TComboBox", "pr4_combo", "P", true},
                              Part{"TCheckBox", "pr3_check", "Overwrite", false, true}})
            compose(p);
        // The script is typed as key presses into a focused SynEdit1 with no final newline. The
        // saved .vlnsc still ends in CRLF.
        builder->SynEdit1->setFocus();
        QTest::keyClicks(builder->SynEdit1, QStringLiteral("FUNCTION MyCopy(a,b,c)"));
    }

    // Every file below the test folder with its size and time (what a save would change).
    QStringList snapshot() const
    {
        // Each entry is path, size and modification time in milliseconds. Hidden files are
        // included. The list is sorted so that two snapshots compare regardless of the order the
        // iterator visits files.
        QStringList out;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            out << f.filePath() + u' ' + QString::number(f.size()) + u' '
                       + QString::number(f.lastModified().toMSecsSinceEpoch());
        }
        out.sort();
        return out;
    }

    // The row texts of ListBox1 in order. These are the names controls were added with, which a
    // later rename does not change.
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < builder->ListBox1->count(); ++i)
            out << builder->ListBox1->item(i)->text();
        return out;
    }

    std::unique_ptr<Td_ActionBuilder> builder;
    // answers maps a dialog's object name to the file it should select; dialogs records every
    // modal shown; messages records every message box text.
    QMap<QString, QString> answers;
    QStringList dialogs, messages;
};

// Expected bytes of the definition, with CRLF line ends. Version and Year are never typed by
// composeAction, so they come from the builder itself. TextStyle and the i1, i2, ... items appear
// only for combo boxes, and a combo's Text is its first line. Checked appears only for the check
// box, and CompCount equals the number of controls.
const char kSaved[] =
    "[MAIN]\r\nName=Copy file\r\nDescription=Copies a file\r\nHint=Parameters\r\nCap=Copies a file\r\n"
    "Author=Me\r\nVersion=1.0.0.0\r\nYear=2008\r\nTEMA=Files\r\n"
    "\r\n[REGISTRATION]\r\nForm=f_MyCopy\r\nCap=Copy\r\nSub=$pr1$\r\nMask=^MYCOPY\\(\r\n"
    "\r\n[ADD]\r\nStr=MyCopy($pr1$,$pr2$,$pr3$)\r\n"
    "\r\n[FORM]\r\nCompCount=5\r\n"
    "\r\n[COMP1]\r\nName=Label1\r\nType=TLabel\r\nText=Source:\r\n"
    "\r\n[COMP2]\r\nName=pr1_dlg_cm\r\nType=TKLVEditBtn\r\nText=start\r\n"
    "\r\n[COMP3]\r\nName=pr2_list\r\nType=TComboBox\r\nText=X\r\nTextStyle=0\r\ni1=X\r\ni2=Y\r\ni3=Z\r\n"
    "\r\n[COMP4]\r\nName=pr4_combo\r\nType=TComboBox\r\nText=P\r\nTextStyle=1\r\ni1=P\r\n"
    "\r\n[COMP5]\r\nName=pr3_check\r\nType=TCheckBox\r\nText=Overwrite\r\nChecked=1\r\n";

// The full round trip: compose, save, clear, load, save again. The second save must reproduce the
// first byte for byte.
TEST_F(BuilderTest, ComposedActionSavesLoadsAndSavesTheSameFiles)
{
    composeAction();
    EXPECT_EQ(listed(), (QStringList{"Label1", "pr1_dlg_cm", "pr2_list", "pr4_combo", "pr3_check"}));
    // The composed controls are real controls of the builder, off-screen.
    for (const QPointer<QWidget> &c : builder->Composed) {
        // Asserted first so that a control already freed fails the test instead of being
        // dereferenced.
        ASSERT_FALSE(c.isNull());
        EXPECT_EQ(c->parentWidget(), builder.get());
        EXPECT_EQ(c->x(), -2000);
    }
    EXPECT_EQ(qobject_cast<QComboBox *>(builder->Composed[3].data())->isEditable(), true);
    EXPECT_EQ(qobject_cast<QCheckBox *>(builder->Composed[4].data())->isChecked(), true);

    // ".vrl4" is added to a name without it; icon and template go beside the file.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("out"))) && QDir().mkpath(path(QStringLiteral("again"))));
    // Answered without an extension, so the definition is expected as out/first.vrl4. The icon
    // (form name plus "32.bmp") and the script (form name plus ".vlnsc") are written to the same
    // folder.
    answers[QStringLiteral("SaveDialog1")] = path(QStringLiteral("out/first"));
    click(builder->BitBtn5);
    EXPECT_EQ(read(QStringLiteral("out/first.vrl4")), QByteArray(kSaved));
    const QImage icon(path(QStringLiteral("out/f_MyCopy32.bmp")));
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.pixel(5, 5), qRgb(200, 40, 40));
    EXPECT_EQ(read(QStringLiteral("out/f_MyCopy.vlnsc")), QByteArray("FUNCTION MyCopy(a,b,c)\r\n"));
    const QByteArray firstIcon = read(QStringLiteral("out/f_MyCopy32.bmp"));

    // Loaded into a cleared builder, writing nothing, and saved again: the same files.
    click(builder->BitBtn4);
    // BitBtn4 has just cleared the builder, so everything checked below must come from the loaded
    // file and not from the composed state.
    answers[QStringLiteral("OpenDialog1")] = path(QStringLiteral("out/first.vrl4"));
    // The snapshot is taken before loading, so any file a load creates or rewrites shows up as a
    // difference.
    const QStringList before = snapshot();
    click(builder->BitBtn6);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(builder->Edit7->text(), QStringLiteral("Copy file"));
    EXPECT_EQ(builder->ComboBox1->currentText(), QStringLiteral("Files"));
    EXPECT_EQ(builder->Memo1->toPlainText(), QStringLiteral("Copies a file"));
    EXPECT_EQ(listed(), (QStringList{"Label1", "pr1_dlg_cm", "pr2_list", "pr4_combo", "pr3_check"}));
    EXPECT_FALSE(builder->Icon.isNull());
    EXPECT_EQ(builder->SynEdit1->toPlainText(), QStringLiteral("FUNCTION MyCopy(a,b,c)"));
    // An upper-case ".VRL4" counts as already having the extension: the file is read back under
    // exactly this name.
    answers[QStringLiteral("SaveDialog1")] = path(QStringLiteral("again/second.VRL4"));
    click(builder->BitBtn5);
    EXPECT_EQ(read(QStringLiteral("again/second.VRL4")), QByteArray(kSaved));
    EXPECT_EQ(read(QStringLiteral("again/f_MyCopy32.bmp")), firstIcon);
    EXPECT_EQ(read(QStringLiteral("again/f_MyCopy.vlnsc")), QByteArray("FUNCTION MyCopy(a,b,c)\r\n"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    // Any error the builder reports through the test error catcher would fail here, even if it did
    // not show a message box.
    EXPECT_TRUE(vrl::test::caughtErrors().isEmpty());
}

TEST_F(BuilderTest, PagesShowTheFieldsOfTheAction)
{
    // Shown as a real window so the screenshots capture laid-out pages. Each of the four tabs is
    // made current in turn and saved under the matching name in pages.
    builder->resize(builder->size());
    vrl::test::showWindow(builder.get());
    composeAction();
    const char *pages[] = {"d_ActionBuilder_description", "d_ActionBuilder_function", "d_ActionBuilder_components",
                           "d_ActionBuilder_script"};
    ASSERT_EQ(builder->PageControl1->count(), 4);
    EXPECT_EQ(builder->PageControl1->tabText(0), QStringLiteral("Описание"));
    EXPECT_EQ(builder->PageControl1->tabText(3), QStringLiteral("Дополнительный скрипт"));
    for (int i = 0; i < 4; ++i) {
        builder->PageControl1->setCurrentIndex(i);
        vrl::test::saveDialogScreenshot(*builder, QLatin1String(pages[i]));
    }
}

TEST_F(BuilderTest, PickedRowsAreEditedAndTheFieldsOnlyTouchThePickedOne)
{
    composeAction();
    // A row picked shows its control.
    const QRect combo = builder->ListBox1->visualItemRect(builder->ListBox1->item(2));
    // The row is picked with a real mouse click at its centre, so the builder reacts through the
    // same signals as for a user. The checks then show that picking copies the control's type,
    // name, items and style into the fields.
    QTest::mouseClick(builder->ListBox1->viewport(), Qt::LeftButton, {}, combo.center());
    EXPECT_EQ(builder->ComboBox2->currentText(), QStringLiteral("TComboBox"));
    EXPECT_EQ(builder->Edit10->text(), QStringLiteral("pr2_list"));
    EXPECT_EQ(builder->Memo2->toPlainText(), QStringLiteral("X\nY\nZ"));
    EXPECT_FALSE(builder->CheckBox1->isChecked());
    // Showing it changed nothing in it.
    EXPECT_EQ(qobject_cast<QComboBox *>(builder->Composed[2].data())->count(), 3);

    // Typing a name renames the picked control; the list keeps the name it was added with.
    setAsUser(builder->Edit10, QStringLiteral("pr2_kind"));
    // Editing the name field while a row is picked renames that control at once, while the list
    // row keeps its original text.
    EXPECT_EQ(builder->Composed[2]->objectName(), QStringLiteral("pr2_kind"));
    EXPECT_EQ(builder->ListBox1->item(2)->text(), QStringLiteral("pr2_list"));
    // The text-style box applies when released.
    setAsUser(builder->CheckBox1, QStringLiteral("TRUE"));
    // Setting the text-style box while the combo row is picked makes that combo editable.
    EXPECT_TRUE(qobject_cast<QComboBox *>(builder->Composed[2].data())->isEditable());

    const QStringList sources = {"Label1", "pr1_dlg_cm", "pr2_list", "pr4_combo", "pr3_check"};
    // The check box shows its state, the edit button its text.
    for (const auto &[row, memo, checked] : {std::tuple{4, "Overwrite", true}, std::tuple{1, "start", false}}) {
        // Row 4 is the check box, whose checked state shows in CheckBox2. Row 1 is the edit
        // button, whose text "start" shows in Memo2 while CheckBox2 stays unchecked.
        QTest::mouseClick(builder->ListBox1->viewport(), Qt::LeftButton, {},
                          builder->ListBox1->visualItemRect(builder->ListBox1->item(row)).center());
        EXPECT_EQ(builder->Edit10->text(), sources[row]);
        EXPECT_EQ(builder->Memo2->toPlainText(), QLatin1String(memo));
        EXPECT_EQ(builder->CheckBox2->isChecked(), checked);
    }

    // With no row picked: a name the list holds is refused with the notice, an invalid one
    // by the name rule.
    builder->ListBox1->setCurrentRow(-1);
    const qsizetype count = builder->Composed.size();
    compose({"TLabel", "Label1", "again"});
    EXPECT_EQ(messages, QStringList{QStringLiteral("Компонент с таким именем уже существует!")});
    EXPECT_EQ(builder->Composed.size(), count);
    EXPECT_EQ(builder->Composed[1]->objectName(), QStringLiteral("pr1_dlg_cm"));
    // A name starting with a digit goes to the error catcher and not to a message box. The size
    // check shows that nothing was added.
    compose({"TLabel", "9lives", "x"});
    EXPECT_EQ(builder->Composed.size(), count);
    EXPECT_EQ(vrl::test::caughtErrors(), QStringList{QStringLiteral("\"9lives\" - недопустимое имя компонента")});

    // "-" frees the picked control.
    QPointer<QWidget> removed = builder->Composed[0];
    // Row 0 is picked before "-". The QPointer taken above becomes null only if the control object
    // is actually deleted.
    QTest::mouseClick(builder->ListBox1->viewport(), Qt::LeftButton, {},
                      builder->ListBox1->visualItemRect(builder->ListBox1->item(0)).center());
    click(builder->BitBtn2);
    EXPECT_TRUE(removed.isNull());
    EXPECT_EQ(listed(), (QStringList{"pr1_dlg_cm", "pr2_list", "pr4_combo", "pr3_check"}));

    // "Очистить" empties everything; composing works again afterwards.
    click(builder->BitBtn4);
    // After clearing, ComboBox2 still holds its four control types while the category list
    // ComboBox1 is emptied.
    EXPECT_TRUE(builder->Composed.isEmpty());
    EXPECT_EQ(builder->ListBox1->count(), 0);
    EXPECT_EQ(builder->ComboBox2->count(), 4);
    EXPECT_EQ(builder->ComboBox1->count(), 0);
    EXPECT_TRUE(builder->ComboBox1->currentText().isEmpty());
    for (QLineEdit *e : {builder->Edit1, builder->Edit2, builder->Edit3, builder->Edit4, builder->Edit7, builder->Edit9,
                         builder->Edit10})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(builder->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(builder->Icon.isNull());
    EXPECT_FALSE(builder->CheckBox2->isChecked());
    // After a clear, new controls start again at Composed index 0 and the list fills from the top.
    compose({"TKLVEditBtn", "pr1_dlg", "x"});
    compose({"TLabel", "Label1", "y"});
    EXPECT_EQ(listed(), (QStringList{"pr1_dlg", "Label1"}));
    EXPECT_EQ(builder->Composed[0]->objectName(), QStringLiteral("pr1_dlg"));
}

TEST_F(BuilderTest, CategoriesComeFromTheInstalledActionsWhenTheBuilderShows)
{
    // One installed action file, written in cp1251, whose only category is the one expected in
    // ComboBox1.
    vrl::test::writeCp1251(path(QStringLiteral("Language/Russian (RU)/AdvActions/a.vrl4")), QStringLiteral("[MAIN]\r\nTEMA=Окна\r\n"));
    QWidget owner;
    // The owner widget deletes the actions window when it goes out of scope at the end of the
    // test.
    d_AdvActions = new Td_AdvActions(&owner);
    // Text typed before the builder shows must survive the category list being refilled when it
    // shows.
    setAsUser(builder->ComboBox1->lineEdit(), QStringLiteral("Mine"));
    vrl::test::showWindow(builder.get());
    QStringList items;
    for (int i = 0; i < builder->ComboBox1->count(); ++i)
        items << builder->ComboBox1->itemText(i);
    // The refilled list begins with an empty entry, followed by the category read from the
    // installed file.
    EXPECT_EQ(items, (QStringList{QString(), QStringLiteral("Окна")}));
    EXPECT_EQ(builder->ComboBox1->currentText(), QStringLiteral("Mine"));
}

TEST_F(BuilderTest, HostileDefinitionsLoadWithoutTouchingAnyWindowOrFile)
{
    // A real dialog named Form1 stands where a definition's Form value could name an existing
    // window. The QPointer shows whether loading deleted it.
    QDialog mainWindow;
    mainWindow.setObjectName(QStringLiteral("Form1"));
    QPointer<QDialog> alive(&mainWindow);
    // Only COMP1 and COMP3 exist. With CompCount 1 only pr1_ is listed, and with CompCount at the
    // int maximum both are listed. Absent sections are passed over and the count is not used to
    // allocate anything.
    const QString controls = QStringLiteral("[COMP1]\r\nName=pr1_\r\nType=TEdit\r\n[COMP3]\r\nName=pr3_\r\nType=TLabel\r\n");
    // Three definitions: one whose form name is an existing window, one with a relative path in
    // the form name, and one with the largest int as control count.
    const struct {
        const char *file, *form, *count;
        QStringList components;
    } cases[] = {
        {"main.vrl4", "Form1", "1", {"pr1_"}},
        {"up.vrl4", "..\\x", "1", {"pr1_"}},
        {"huge.vrl4", "f_Huge", "2147483647", {"pr1_", "pr3_"}},
    };
    for (const auto &c : cases) {
        const QString file = path(QStringLiteral("defs/") + QLatin1String(c.file));
        vrl::test::writeCp1251(file, QStringLiteral("[REGISTRATION]\r\nForm=%1\r\n[FORM]\r\nCompCount=%2\r\n")
                                         .arg(QString::fromUtf8(c.form), QLatin1String(c.count))
                                     + controls);
        // A small non-picture file is rewritten before each case. The snapshot and the null Icon
        // show that loading neither changes it nor takes it as the action's icon.
        writeFile(QStringLiteral("defs/x32.bmp"), "keep");
        answers[QStringLiteral("OpenDialog1")] = file;
        const QStringList before = snapshot();
        click(builder->BitBtn6);
        EXPECT_EQ(snapshot(), before) << c.file;
        EXPECT_EQ(listed(), c.components) << c.file;
        EXPECT_EQ(builder->Edit4->text(), QString::fromUtf8(c.form));
        EXPECT_TRUE(builder->Icon.isNull()) << c.file;
        // Loading must not register a dialog under the form name it read.
        EXPECT_EQ(ActionDialogs::find(QString::fromUtf8(c.form)), nullptr) << c.file;
    }
    EXPECT_FALSE(alive.isNull());
    EXPECT_EQ(mainWindow.objectName(), QStringLiteral("Form1"));

    // Saving under a form name that is no identifier writes nothing.
    answers[QStringLiteral("OpenDialog1")] = path(QStringLiteral("defs/up.vrl4"));
    // Reloading up.vrl4 puts "..\\x" in Edit4. A 32×32 Icon is then set so the save would have an
    // icon to write. Even so, nothing may be written, and the name is reported as invalid.
    click(builder->BitBtn6);
    builder->Icon = QImage(32, 32, QImage::Format_RGB32);
    answers[QStringLiteral("SaveDialog1")] = path(QStringLiteral("defs/saved.vrl4"));
    const QStringList before = snapshot();
    click(builder->BitBtn5);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(vrl::test::caughtErrors(), QStringList{QStringLiteral("\"..\\x\" - недопустимое имя компонента")});
}

} // namespace
