// The object property dialogs: window settings, anchors, items and font, opened the way the
// designer opens them and answered by mouse and keys.
#include "common/klveditcolor.h"
#include "common/klvedittext.h"
#include "common/klvtextdialogfrm.h"
#include "common/shellfilemodel.h"
#include "common/modalhook.h"
#include "designer/dialogs/anchors.h"
#include "designer/dialogs/fontdlg.h"
#include "designer/dialogs/formprop.h"
#include "designer/dialogs/itemseditor.h"
#include "designer/inspector/formsettingspanel.h"
#include "designer/inspector/inspector.h"
#include "designer/published.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "designer_fixture.h"
#include "waits.h"
#include "inspector_fixture.h"
#include "objects/designobject.h"
#include "projectfiles/inibox.h"
#include "projectfiles/virtualinifile.h"
#include "text/cp1251.h"

#include <QApplication>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// Each test works on the current form of the inspector fixture.
class ObjectDialogs : public InspectorTest {
protected:
    QString mainKey(const char *key) const
    {
        // The "(none)" default tells a missing key apart from an empty one.
        return DesignFormStore().ini(Form1->CurrentFormName()).readString(QStringLiteral("main"), QLatin1String(key),
                                                                          QStringLiteral("(none)"));
    }
    // Answers the dialog of that class with `act`; other modal windows are left to `other`.
    template <typename Dialog>
    void answer(const std::function<void(Dialog &)> &act, const std::function<void(QDialog &)> &other = {})
    {
        // The hook copies `act` and `other` because it is kept after `answer` returns. A modal
        // window of another class with no `other` is left unanswered by the hook.
        modalHook = [act, other](QDialog &dialog) {
            if (auto *d = qobject_cast<Dialog *>(&dialog))
                act(*d);
            else if (other)
                other(dialog);
        };
    }
};

// A file dialog answered with the path.
std::function<void(QDialog &)> fileAnswer(const QString &path)
{
    return [path](QDialog &dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            // selectFile followed by accept returns the path as if it had been chosen in the
            // dialog.
            files->selectFile(path);
            static_cast<QDialog *>(files)->accept(); // QFileDialog hides accept()
        }
    };
}

TEST_F(ObjectDialogs, WindowSettingsAreStoredHoweverTheDialogCloses)
{
    QComboBox *windowType = inspector->formPanel().ComboBox1;
    // All three ways of closing must store the settings. The round number is the SCOPED_TRACE
    // label and also the window type chosen first.
    const std::function<void(QDialog &)> closes[] = {
        [](QDialog &d) { click(static_cast<TFORM_PROP &>(d).BitBtn1); },
        [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](QDialog &d) { d.close(); },
    };
    int round = 0;
    for (const auto &close : closes) {
        SCOPED_TRACE(round);
        chooseEntry(windowType, windowType->itemText(round));
        // `on` alternates true, false, true, so each round flips the boxes the previous round set.
        const bool on = round % 2 == 0;
        answer<TFORM_PROP>([&](TFORM_PROP &d) {
            // The dialog mirrors the inspector's window type.
            EXPECT_EQ(d.w_type->currentRow(), round);
            // Row 4 is clicked at the centre of its rectangle in the list's viewport.
            const QRect row = d.w_type->visualItemRect(d.w_type->item(4));
            QTest::mouseClick(d.w_type->viewport(), Qt::LeftButton, {}, row.center());
            // A box is clicked only when its state differs, so each box ends equal to `on`.
            if (on != d.i_max->isChecked())
                click(d.i_max);
            if (on != d.s_buff->isChecked())
                click(d.s_buff);
            d.s_val->selectAll();
            // A snap value of 20 plus the round makes each round's stored value different.
            QTest::keyClicks(d.s_val, QString::number(20 + round));
            d.PageControl1->setCurrentIndex(1);
            if (on != d.CheckBox4->isChecked())
                click(d.CheckBox4);
            if (round == 0) {
                saveScreenshot(&d, QStringLiteral("../dialogs/formprop-skin.png"));
                d.PageControl1->setCurrentIndex(0);
                saveScreenshot(&d, QStringLiteral("../dialogs/formprop.png"));
            }
            close(d);
        });
        Form1->findChild<QAction *>(QStringLiteral("N86"))->trigger();
        EXPECT_FALSE(FORM_PROP->isVisible());
        // The inspector's window type follows the row chosen in the dialog.
        EXPECT_EQ(windowType->currentIndex(), 4);
        EXPECT_EQ(mainKey("window"), QStringLiteral("4"));
        EXPECT_EQ(mainKey("i_max"), on ? QStringLiteral("1") : QStringLiteral("0"));
        // s_buff is saved as Snap and CheckBox4 as SkinFont.
        EXPECT_EQ(mainKey("Snap"), on ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(mainKey("SnapValue"), QString::number(20 + round));
        EXPECT_EQ(mainKey("SkinFont"), on ? QStringLiteral("1") : QStringLiteral("0"));
        ++round;
    }
}

TEST_F(ObjectDialogs, ALoadedFormSetsTheWindowSettingsAndTheyAreWrittenBack)
{
    TVirtualIniFile &store = DesignFormStore().ini(Form1->CurrentFormName());
    store.eraseSection(QStringLiteral("main"));
    // The main section holds only these keys before the form is loaded, including a negative snap
    // value.
    const std::pair<const char *, const char *> keys[] = {
        {"window", "0"}, {"auto_size", "1"}, {"auto_scroll", "1"}, {"move", "1"}, {"i_sys", "0"}, {"i_min", "0"},
        {"i_max", "1"}, {"Snap", "1"}, {"SnapValue", "-7"}, {"SkinFull", "0"}, {"SkinFont", "1"}, {"SkinColor", "0"},
        {"DoubleBuffer", "0"}};
    for (const auto &[key, value] : keys)
        store.writeString(QStringLiteral("main"), QLatin1String(key), QLatin1String(value));
    Form1->forms().LoadForm(surface, QStringLiteral("DEF"));
    const TFORM_PROP &d = *FORM_PROP;
    EXPECT_EQ(d.w_type->currentRow(), 0);
    EXPECT_EQ(inspector->formPanel().ComboBox1->currentIndex(), 0);
    // "move" set to 1 ticks w_nomove.
    EXPECT_TRUE(d.w_autosize->isChecked() && d.w_scroll->isChecked() && d.w_nomove->isChecked());
    EXPECT_FALSE(d.i_sys->isChecked() || d.i_hide->isChecked());
    EXPECT_TRUE(d.i_max->isChecked() && d.s_buff->isChecked() && d.CheckBox4->isChecked());
    EXPECT_EQ(d.s_val->text(), QStringLiteral("-7"));
    EXPECT_FALSE(d.CheckBox1->isChecked() || d.CheckBox5->isChecked() || d.CheckBox3->isChecked());

    // The section is erased again, so every key checked below must come from SaveINI writing the
    // controls back.
    store.eraseSection(QStringLiteral("main"));
    Form1->forms().SaveINI(surface, QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    for (const auto &[key, value] : keys)
        EXPECT_EQ(mainKey(key), QLatin1String(value)) << key;
}

TEST_F(ObjectDialogs, AnchorsShowTheFirstObjectsSidesAndGoToEverySelectedObject)
{
    make(QStringLiteral("TVLNButton"), QStringLiteral("Button1"));
    make(QStringLiteral("TVLNLabel"), QStringLiteral("Label1"));
    // Button1's anchors differ from Label1's, so the dialog can show the first object's sides.
    ASSERT_TRUE(assignPublishedProperty(object("Button1"), QStringLiteral("Anchors"), QStringLiteral("[akLeft,akBottom]")));
    struct Case {
        const char *name;
        // `tick` lists the check boxes that must be ticked before closing, as pointers to members
        // of the dialog.
        QList<QCheckBox *Td_Anchors::*> tick;
        bool ok;
        QString text;
        QString anchors;   // both objects afterwards
    };
    const Case cases[] = {
        {"cancel changes nothing", {&Td_Anchors::ak_Right}, false, "", "akLeft,akBottom|akLeft,akTop"},
        {"right and top, in the order of the sides", {&Td_Anchors::ak_Top, &Td_Anchors::ak_Right}, true,
         "akRight,akTop", "akTop,akRight|akTop,akRight"},
        {"none ticked", {}, true, "", "|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        select({QStringLiteral("Button1"), QStringLiteral("Label1")});
        // The first object's anchors are read before the dialog opens. Its boxes must show them.
        const QString firstBefore = ReadAnchorsText(object("Button1"));
        answer<Td_Anchors>([&](Td_Anchors &d) {
            for (const auto &[box, side] : {std::pair{&Td_Anchors::ak_Left, "akLeft"}, std::pair{&Td_Anchors::ak_Right, "akRight"},
                                            std::pair{&Td_Anchors::ak_Top, "akTop"}, std::pair{&Td_Anchors::ak_Bottom, "akBottom"}}) {
                EXPECT_EQ((d.*box)->isChecked(), firstBefore.contains(QLatin1String(side))) << side;
                // A box is clicked only when its state differs from the wanted one.
                if ((d.*box)->isChecked() != c.tick.contains(box))
                    click(d.*box);
            }
            if (c.ok && c.tick.isEmpty())
                saveScreenshot(&d, QStringLiteral("../dialogs/anchors.png"));
            click(c.ok ? d.Button1 : d.Button2);
        });
        surface->N1Click();
        if (c.ok) {
            // AnchorsText lists Right before Top, while both objects read back as "akTop,akRight".
            // With nothing ticked both read back empty, hence "|".
            EXPECT_EQ(d_Anchors->AnchorsText, c.text);
        }
        EXPECT_EQ(ReadAnchorsText(object("Button1")) + u'|' + ReadAnchorsText(object("Label1")), c.anchors);
    }

    // An instance without anchors is refused before anything is shown.
    modalWindows.clear();
    modalHook = [this](QDialog &dialog) { modalWindows << dialog.objectName(); };
    QObject plain;
    // A QObject without anchors throws EPropertyError, and no modal window is recorded.
    EXPECT_THROW(d_Anchors->Execute(&plain), EPropertyError);
    EXPECT_TRUE(modalWindows.isEmpty());
}

TEST_F(ObjectDialogs, ItemsEditorLoadsAndSavesFilesAndChangesTheItemsOnlyOnOk)
{
    QWidget *list = make(QStringLiteral("TVLNList"), QStringLiteral("List1"));
    list->setProperty("Items", QStringList{QStringLiteral("a"), QStringLiteral("b")});
    select({QStringLiteral("List1")});
    const QString source = dir.filePath(QStringLiteral("items.txt"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is in Windows-1251 with CR LF endings. Button1 loads it through the file dialog
    // that fileAnswer accepts.
    file.write(toCp1251(QStringLiteral("один\r\nдва\r\n")));
    file.close();
    auto *itemsButton = inspector->control(QStringLiteral("lst_ItemsText"));
    ASSERT_NE(itemsButton, nullptr);

    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Отмена");
        answer<TItemsEditor>(
            [&](TItemsEditor &d) {
                EXPECT_EQ(d.MemoLines(), (QStringList{"a", "b"}));
                click(d.Button1);
                EXPECT_EQ(d.MemoLines(), (QStringList{"один", "два"}));
                if (ok)
                    saveScreenshot(&d, QStringLiteral("../dialogs/itemseditor.png"));
                // Button3 applies the memo to the items, while Button4 leaves them as they were.
                click(ok ? d.Button3 : d.Button4);
            },
            fileAnswer(source));
        click(static_cast<TKLVEditText *>(itemsButton)->button());
        const QStringList expected = ok ? QStringList{"один", "два"} : QStringList{"a", "b"};
        EXPECT_EQ(list->property("Items").toStringList(), expected);
        // The items are reset, so the next round starts from "a", "b" again.
        list->setProperty("Items", QStringList{QStringLiteral("a"), QStringLiteral("b")});
    }

    // "Сохранить": the memo's lines, Windows-1251, CR LF after each.
    const QString target = dir.filePath(QStringLiteral("saved.txt"));
    answer<TItemsEditor>(
        [&](TItemsEditor &d) {
            d.Memo1->setPlainText(QStringLiteral("первый\nвторой"));
            // Button2 writes the file before Button4 closes the editor, so the file exists
            // although the items are not changed.
            click(d.Button2);
            click(d.Button4);
        },
        fileAnswer(target));
    Form1->ItemsDialog();
    EXPECT_EQ(read(QStringLiteral("saved.txt")), toCp1251(QStringLiteral("первый\r\nвторой\r\n")));

    // A file that cannot be read is reported and the memo keeps its lines.
    answer<TItemsEditor>(
        [&](TItemsEditor &d) {
            click(d.Button1);
            EXPECT_EQ(d.MemoLines(), (QStringList{"a", "b"}));
            click(d.Button3);
        },
        [&](QDialog &dialog) {
            if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                // The file is removed inside the file dialog, just before acceptance. AnyFile mode
                // lets the dialog accept the missing path.
                QFile::remove(source);
                files->setFileMode(QFileDialog::AnyFile);
                files->selectFile(source);
                static_cast<QDialog *>(files)->accept();
            }
        });
    errors.clear();
    Form1->ItemsDialog();
    // The failed read is reported once, and the memo kept "a", "b".
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(ObjectDialogs, FileDialogsForAnyFileListFilesWithoutADot)
{
    // On Windows "*.*" is every file; here a README without a dot must show as well.
    QDir().mkpath(path(QStringLiteral("pick")));
    writeLines(QStringLiteral("pick/README"), {QStringLiteral("readme")});
    writeLines(QStringLiteral("pick/notes.txt"), {QStringLiteral("notes")});
    make(QStringLiteral("TVLNList"), QStringLiteral("List1"));
    make(QStringLiteral("TVLNButton"), QStringLiteral("Button1"));

    QStringList listed;
    bool shellColumns = false;
    const std::function<void(QDialog &)> listFiles = [&](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        if (!files)
            return;
        // The proxy model is checked for ShellFileColumns, the model that gives the file dialog
        // its columns.
        shellColumns = qobject_cast<ShellFileColumns *>(files->proxyModel()) != nullptr;
        files->setDirectory(path(QStringLiteral("pick")));
        // The filter for any file: the last one where the dialog has several.
        files->selectNameFilter(files->nameFilters().constLast());
        auto *view = files->findChild<QListView *>(QStringLiteral("listView"));
        ASSERT_NE(view, nullptr);
        const auto names = [view] {
            QStringList out;
            // The names are taken from the first column of the list view's current folder.
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                out << view->model()->index(row, 0, view->rootIndex()).data().toString();
            return out;
        };
        // The list is filled by a thread of the file model.
        waitUntil([&] { return names().contains(QStringLiteral("notes.txt")); }, "the file dialog to list notes.txt");
        listed = names();
        // reject closes the file dialog, so the editor returns to its own code.
        static_cast<QDialog *>(files)->reject();
    };
    struct Case {
        const char *name;
        const char *objectName, *field;
        std::function<void(QDialog &)> inEditor;
    };
    const Case cases[] = {
        {"items editor, Загрузить", "List1", "lst_ItemsText",
         [](QDialog &d) { click(static_cast<TItemsEditor &>(d).Button1); }},
        {"items editor, Сохранить", "List1", "lst_ItemsText",
         [](QDialog &d) { click(static_cast<TItemsEditor &>(d).Button2); }},
        {"text editor, open", "Button1", "btn_Caption",
         [](QDialog &d) { click(static_cast<TKLVTextDialogFrm &>(d).OpenBtn); }},
        {"text editor, save", "Button1", "btn_Caption",
         [](QDialog &d) { click(static_cast<TKLVTextDialogFrm &>(d).SaveBtn); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        listed.clear();
        shellColumns = false;
        select({QLatin1String(c.objectName)});
        // File dialogs are listed. Any other dialog is the editor: its button opens the file
        // dialog, then the editor is rejected.
        modalHook = [&](QDialog &dialog) {
            if (qobject_cast<QFileDialog *>(&dialog))
                return listFiles(dialog);
            c.inEditor(dialog);
            dialog.reject();
        };
        click(control<TKLVEditText>(QLatin1String(c.field))->button());
        // The hook is cleared because it captures this loop's locals.
        modalHook = nullptr;
        EXPECT_TRUE(listed.contains(QStringLiteral("README"))) << listed.join(u',').toStdString();
        // Sizes, dates and "Папка" in the interface language, as in every file dialog.
        EXPECT_TRUE(shellColumns);
    }
}

TEST_F(ObjectDialogs, FontSearchSelectsTheFirstNameThatContainsTheText)
{
    TFontDlg &d = *FontDlg;
    d.SetFontNames({QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Marigold"),
                    QStringLiteral("Verdana")});
    showWindow(&d);
    const QString sampleFamily = d.SampleFont().font.family();
    struct Case {
        const char *typed;
        const char *selected;
    };
    // The search ignores case ("GOLD" finds Marigold). Text with no match, or no text, leaves no
    // item selected.
    const Case cases[] = {{"ari", "Arial"}, {"GOLD", "Marigold"}, {"zz", ""}, {"", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        d.Edit1->selectAll();
        QTest::keyClick(d.Edit1, Qt::Key_Delete);
        QTest::keyClicks(d.Edit1, QLatin1String(c.typed));
        const QListWidgetItem *current = d.sFontListBox1->currentItem();
        EXPECT_EQ(current && current->isSelected() ? current->text() : QString(), QLatin1String(c.selected));
        // Typing in the search box does not change the sample's font.
        EXPECT_EQ(d.SampleFont().font.family(), sampleFamily);
    }
    // Clicking an entry names the sample's font.
    const QListWidgetItem *marigold = d.sFontListBox1->item(2);
    QTest::mouseClick(d.sFontListBox1->viewport(), Qt::LeftButton, {},
                      d.sFontListBox1->visualItemRect(marigold).center());
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("Marigold"));
    EXPECT_EQ(d.SampleFont().font.family(), QStringLiteral("Marigold"));
    d.reject();
}

TEST_F(ObjectDialogs, FontToolButtonGivesTheChosenFontToTheSelectedObjectsOnlyOnOk)
{
    QWidget *first = make(QStringLiteral("TVLNLabel"), QStringLiteral("Label1"));
    QWidget *second = make(QStringLiteral("TVLNButton"), QStringLiteral("Button1"));
    QFont big(QStringLiteral("Verdana"));
    big.setPointSize(120);
    big.setItalic(true);
    first->setProperty("Font", big);
    asDesignObject(first)->setFontColor(clNavy);
    FontDlg->SetFontNames({QStringLiteral("Arial"), QStringLiteral("Verdana")});
    const std::function<void(TFontDlg &)> closes[] = {
        [](TFontDlg &d) { QTest::mouseClick(d.SpeedButton6, Qt::LeftButton); },
        [](TFontDlg &d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](TFontDlg &d) { QTest::mouseClick(d.SpeedButton5, Qt::LeftButton); },
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const bool ok = round == 2;
        select({QStringLiteral("Label1"), QStringLiteral("Button1")});
        const QFont secondBefore = second->property("Font").value<QFont>();
        answer<TFontDlg>([&](TFontDlg &d) {
            // The current object's font; its size kept to the box's range.
            EXPECT_EQ(d.Edit1->text(), QStringLiteral("Verdana"));
            EXPECT_EQ(d.sFontListBox1->currentRow(), 1);
            // The object's 120 pt font shows as 100, the edit's limit.
            EXPECT_EQ(d.Edit2->value(), 100);
            // SpeedButton1 reflects italic and SpeedButton2 bold, as the bold and italic result
            // below shows.
            EXPECT_TRUE(d.SpeedButton1->isChecked());
            EXPECT_FALSE(d.SpeedButton2->isChecked());
            EXPECT_EQ(d.fColor->getValue(), clNavy);
            d.Edit2->selectAll();
            QTest::keyClicks(d.Edit2, QStringLiteral("14"));
            QTest::mouseClick(d.SpeedButton2, Qt::LeftButton);
            // putValue sets the colour and the emitted signal applies it, as a pick in the colour
            // dialog would.
            d.fColor->putValue(clMaroon);
            emit d.fColor->colorSelected(clMaroon);
            EXPECT_TRUE(d.SampleFont().font.bold());
            if (ok)
                saveScreenshot(&d, QStringLiteral("../dialogs/fontdlg.png"));
            closes[round](d);
        });
        click(control<QToolButton>(QStringLiteral("ToolButton1")));
        for (QWidget *o : {first, second}) {
            const QFont f = o->property("Font").value<QFont>();
            // Only the third round closes with OK: both objects get the same family, size, style
            // and colour.
            if (ok) {
                EXPECT_EQ(f.family(), QStringLiteral("Verdana"));
                EXPECT_EQ(f.pointSize(), 14);
                EXPECT_TRUE(f.bold() && f.italic());
                EXPECT_EQ(asDesignObject(o)->fontColor(), clMaroon);
            } else {
                // Otherwise each object keeps its font. The second object is compared with its own
                // font, taken before this round.
                EXPECT_EQ(f, o == first ? big : secondBefore);
            }
        }
        // ResultFont holds a value only after OK.
        EXPECT_EQ(FontDlg->ResultFont.has_value(), ok);
    }
}

} // namespace
