// The action-dialog base: lines into slots and controls at activation, controls into slots on
// OK, the options and window position, the template copy, help, pickers and the log, driven
// through dialogs composed of the control kinds the action dialogs use.
#include "common/runstate.h"
#include "platform/inifile.h"
#include "scripteditors/actiondialogs.h"
#include "scripteditors/actionform.h"
#include "text/exceptions.h"

#include "actions_fixture.h"
#include "common_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

using namespace vrl;
using namespace vrl::test;

namespace {

// Finds a child of the dialog by object name through FindComponent and casts it to T. qobject_cast
// gives nullptr when the name is missing or the widget is another kind, so a caller that
// dereferences the result relies on both being right.
template <typename T> T *control(TTActionForm &dialog, const char *name)
{
    return qobject_cast<T *>(dialog.FindComponent(QLatin1String(name)));
}

// Reads the value a control shows before any back quotes are added, through RawControlValue. A
// wrong name passes nullptr on to it.
QString text(TTActionForm &dialog, const char *name)
{
    return TTActionForm::RawControlValue(control<QWidget>(dialog, name));
}

// CopyFile(P1,P2,P3) built from the slots, as a fixed dialog builds its line.
void buildCall(TTActionForm &d, const QString &name, int count)
{
    // The slots are 1-based, so Param[1] to Param[count] are joined with commas. With slots "a",
    // "b" and "tcStream" and a count of 3, the line becomes CopyFile(a,b,tcStream).
    QStringList params;
    for (int i = 1; i <= count; ++i)
        params << d.Param[i];
    d.CommandText = name + u'(' + params.join(u',') + u')';
}

// The name f_CopyTest also picks Config/f_CopyTest.ini and the template file that later tests
// check. Slots 1 and 2 are quoted fields, and slot 3 is a list of two items.
std::unique_ptr<TTActionForm> copyDialog()
{
    auto d = composeDialog(QStringLiteral("f_CopyTest"), {{"field", "pr1_dlg_cm"}, {"field", "pr2_dlg_cm"},
                                                          {"list", "pr3_list", "tcStream|tcShellApi"}});
    // Every test below that compares CommandText after OK depends on this hook to write the line
    // back from the slots.
    d->OnBuildLine = [](TTActionForm &f) { buildCall(f, QStringLiteral("CopyFile"), 3); };
    return d;
}

using ActionForm = ActionDialogTest;

// Each case writes a slot text into a control with SetControlValue, then reads it back raw and
// through GetControlValue. A lower-case _cm control drops back quotes on the way in and adds them
// on the way out, but only while MagicQuotes is on; with it off the text passes unchanged.
TEST_F(ActionForm, ControlValuesBothWays)
{
    auto d = composeDialog(QStringLiteral("f_Values"),
                           {{"field", "pr1_dlg_cm"}, {"field", "pr2_dlg"}, {"edit", "pr3_cm"},
                            {"list", "pr4_list", "A|B|C"}, {"combo", "pr5_list", "100|600"},
                            {"listbox", "pr6_list", "mtInfo|mtError"}, {"memo", "pr7_memo_cm"},
                            {"check", "pr8_check"}, {"listbox", "pr9_empty"}});
    // Lists match case-insensitively ("c" shows "C") and give "" for an unknown item. The combo
    // keeps free text such as "750". A list box with no match falls back to item 0, and an empty
    // one gives "". A check box gives TRUE or FALSE, where any nonzero number counts as true (-2
    // gives TRUE). A memo turns written \n\r or \N\R pairs into real lines and writes them back in
    // lower case.
    const struct {
        const char *name;
        bool magic;
        const char *in;     // the slot's text
        const char *shown;  // what the control then gives before quoting
        const char *out;    // the value OK reads
    } cases[] = {
        {"pr1_dlg_cm", true, "`C:\\x.txt`", "C:\\x.txt", "`C:\\x.txt`"},
        {"pr1_dlg_cm", true, "C:\\x.txt", "C:\\x.txt", "`C:\\x.txt`"},
        {"pr1_dlg_cm", false, "`C:\\x.txt`", "`C:\\x.txt`", "`C:\\x.txt`"},
        {"pr2_dlg", true, "`x`", "`x`", "`x`"},
        {"pr2_dlg", true, "a\\n\\rb", "a\\n\\rb", "a\\n\\rb"},   // a one-line field keeps it written
        {"pr3_cm", true, "`\"q\"`", "\"q\"", "`\"q\"`"},
        {"pr4_list", true, "B", "B", "B"},
        {"pr4_list", true, "c", "C", "C"},
        {"pr4_list", true, "Z", "", ""},
        {"pr5_list", true, "750", "750", "750"},
        {"pr6_list", true, "mtError", "mtError", "mtError"},
        {"pr6_list", true, "nothing", "mtInfo", "mtInfo"},          // no item: item 0
        {"pr7_memo_cm", true, "`a\\n\\rb\\N\\Rc`", "a\\n\\rb\\n\\rc", "`a\\n\\rb\\n\\rc`"},
        {"pr7_memo_cm", false, "a\\n\\rb", "a\\n\\rb", "a\\n\\rb"},
        {"pr8_check", true, "true", "TRUE", "TRUE"},
        {"pr8_check", true, "0", "FALSE", "FALSE"},
        {"pr8_check", true, "-2", "TRUE", "TRUE"},
        {"pr9_empty", true, "x", "", ""},
    };
    for (const auto &c : cases) {
        // MagicQuotes is global, so each case sets its own value before writing to the control.
        MagicQuotes = c.magic;
        QWidget *w = control<QWidget>(*d, c.name);
        ASSERT_NE(w, nullptr) << c.name;
        TTActionForm::SetControlValue(w, QString::fromUtf8(c.in));
        EXPECT_EQ(TTActionForm::RawControlValue(w), QString::fromUtf8(c.shown)) << c.name << " " << c.in;
        EXPECT_EQ(TTActionForm::GetControlValue(w), QString::fromUtf8(c.out)) << c.name << " " << c.in;
    }
    // The loop leaves MagicQuotes at the last case's value, so it is set back to true for the
    // checks below.
    MagicQuotes = true;
    // The memo still holds the last memo case. The written \n\r pair in it is one real line break
    // in the control, even with magic quotes off.
    EXPECT_EQ(control<QPlainTextEdit>(*d, "pr7_memo_cm")->toPlainText(), QStringLiteral("a\nb"));
    // Text that is neither a boolean word nor a number raises EConvertError instead of falling
    // back to a default.
    EXPECT_THROW(TTActionForm::SetControlValue(control<QWidget>(*d, "pr8_check"), QStringLiteral("maybe")),
                 EConvertError);
}

// For both MagicQuotes settings the line is split at its commas into slots 1 to 3, and the
// controls show the fields without back quotes. After OK the hook rebuilds exactly the given line,
// and the quoted fields get their back quotes again only when magic is on.
TEST_F(ActionForm, CallLineFillsItsControlsAndOkRebuildsIt)
{
    auto d = copyDialog();
    for (bool magic : {false, true}) {
        MagicQuotes = magic;
        const QString line = magic ? QStringLiteral("CopyFile(`C:\\a.txt`,`D:\\b.txt`,tcShellApi)")
                                   : QStringLiteral("CopyFile(C:\\a.txt,D:\\b.txt,tcShellApi)");
        open(*d, line);
        EXPECT_EQ(text(*d, "pr1_dlg_cm"), QStringLiteral("C:\\a.txt"));
        EXPECT_EQ(text(*d, "pr2_dlg_cm"), QStringLiteral("D:\\b.txt"));
        EXPECT_EQ(text(*d, "pr3_list"), QStringLiteral("tcShellApi"));
        // ParamText is the text between the brackets. mid(9) skips the 9 characters of
        // "CopyFile(", and size()-10 drops those 9 plus the closing ")".
        EXPECT_EQ(d->ParamText, line.mid(9, line.size() - 10));
        mouseClick(d->b_Ok);
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->CommandText, line);
    }
}

TEST_F(ActionForm, SlotsOfTheLineShapes)
{
    // One dialog holds a property field, two plain fields, the object field, the whole-parameter
    // field prms and the comment field, and it is fed each shape of line in turn.
    auto d = composeDialog(QStringLiteral("f_Shapes"),
                           {{"field", "pr1_prop"}, {"field", "pr2_dlg"}, {"field", "pr3_dlg"}, {"field", "obj1_obj"},
                            {"field", "prms_dlg"}, {"field", "comment_dlg"}});
    // If (a=b): the "=" lies inside brackets, so the line is a call.
    open(*d, QStringLiteral("If (a=b)"));
    // As a call with one field, "a=b" goes both to ParamText and to slot 1, and prms_dlg shows it.
    EXPECT_EQ(d->ParamText, QStringLiteral("a=b"));
    EXPECT_EQ(d->Param[1], QStringLiteral("a=b"));
    EXPECT_EQ(text(*d, "prms_dlg"), QStringLiteral("a=b"));
    // The dialog is hidden before each open because only a fresh showing parses the line again;
    // reactivating a visible dialog does not.
    d->hide();

    open(*d, QStringLiteral("Label_1.Text=\"x,y\""));
    // In an assignment the target goes to the _prop control and the part before its last dot goes
    // to obj1. The value goes to slot 2 whole, comma and all, because an assignment is not split
    // into fields.
    EXPECT_EQ(text(*d, "pr1_prop"), QStringLiteral("Label_1.Text"));
    EXPECT_EQ(text(*d, "obj1_obj"), QStringLiteral("Label_1"));
    EXPECT_EQ(text(*d, "pr2_dlg"), QStringLiteral("\"x,y\""));
    EXPECT_EQ(text(*d, "comment_dlg"), QString());
    d->hide();

    open(*d, QStringLiteral("$count=5"));
    // "$count" has no dot, so there is no object part and ObjectParam stays empty.
    EXPECT_EQ(d->ObjectParam, QString());
    EXPECT_EQ(text(*d, "obj1_obj"), QString());
    d->hide();

    // A call with fewer fields than controls: the third control shows the previous use's slot.
    open(*d, QStringLiteral("F(1,2,3)"));
    d->hide();
    open(*d, QStringLiteral("G(x,y)"));
    // A slot past the fields of the new line is left as it was, so pr3_dlg still shows "3" from
    // F(1,2,3).
    EXPECT_EQ(text(*d, "pr3_dlg"), QStringLiteral("3"));
    d->hide();

    // Past the ninth field nothing is filled and no other slot is touched.
    d->ObjectParam = QStringLiteral("kept");
    open(*d, QStringLiteral("F(1,2,3,4,5,6,7,8,9,10,11)"));
    // Slot 9 is the last one filled, while ParamText keeps all eleven fields.
    EXPECT_EQ(d->Param[9], QStringLiteral("9"));
    EXPECT_EQ(d->ObjectParam, QStringLiteral("kept"));
    EXPECT_EQ(d->ParamText, QStringLiteral("1,2,3,4,5,6,7,8,9,10,11"));
    d->hide();

    // A comment: the control of comments shows its text, and the line loses its "//".
    open(*d, QStringLiteral("// note"));
    // The comment control gets the text with both the "//" and the space trimmed.
    EXPECT_EQ(text(*d, "comment_dlg"), QStringLiteral("note"));
    // CommandText drops only the "//" and keeps the space, while LineAsGiven keeps the line as it
    // was passed.
    EXPECT_EQ(d->CommandText, QStringLiteral(" note"));
    EXPECT_EQ(d->LineAsGiven, QStringLiteral("// note"));

    // On OK the comment and the parameter text go into slot 1; the later control wins.
    control<TKLVEditBtn>(*d, "prms_dlg")->putText(QStringLiteral("cond"));
    control<TKLVEditBtn>(*d, "comment_dlg")->putText(QStringLiteral("text"));
    d->PressOk();
    // prms_dlg writes ParamText, while both prms_dlg and comment_dlg write slot 1.
    EXPECT_EQ(d->ParamText, QStringLiteral("cond"));
    EXPECT_EQ(d->Param[1], QStringLiteral("text"));
}

TEST_F(ActionForm, MemoParameterIsOneLine)
{
    // Typing "a", Return and "b" into the memo makes two real lines. On OK they are written as one
    // \n\r pair inside back quotes, so the message stays on one script line, and slot 2 keeps list
    // item 0.
    auto d = composeDialog(QStringLiteral("f_MemoTest"), {{"memo", "pr1_memo_cm"}, {"listbox", "pr2_list", "mtInfo|mtError"}});
    d->OnBuildLine = [](TTActionForm &f) { buildCall(f, QStringLiteral("Message"), 2); };
    open(*d, QString());
    auto *memo = control<QPlainTextEdit>(*d, "pr1_memo_cm");
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("b"));
    d->PressOk();
    EXPECT_EQ(d->CommandText, QStringLiteral("Message(`a\\n\\rb`,mtInfo)"));

    // Opening the built line again turns the pair back into a line break, giving a memo of two
    // blocks.
    open(*d, d->CommandText);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(memo->document()->blockCount(), 2);
}

TEST_F(ActionForm, BadCheckBoxSlotStopsTheFilling)
{
    auto d = composeDialog(QStringLiteral("f_CheckTest"), {{"field", "pr1_dlg"}, {"check", "pr2_check"}, {"field", "pr3_dlg"}});
    // The first opening leaves "c" in pr3_dlg, which shows how far the later, failing fill got.
    open(*d, QStringLiteral("F(a,true,c)"));
    d->hide();
    // CommandText is set directly and FormActivate is called by hand, so that EXPECT_THROW can
    // catch the conversion error for "maybe".
    d->CommandText = QStringLiteral("F(x,maybe,z)");
    d->show();
    EXPECT_THROW(d->FormActivate(), EConvertError);
    // pr1_dlg, before the check box, already holds "x", but pr3_dlg, after it, still holds "c".
    // The fill stops at the control that throws.
    EXPECT_EQ(text(*d, "pr1_dlg"), QStringLiteral("x"));
    EXPECT_EQ(text(*d, "pr3_dlg"), QStringLiteral("c"));
}

TEST_F(ActionForm, TypedValuesSurviveReactivation)
{
    // Once the dialog is showing, a further FormActivate does not parse the line again, so text
    // typed into pr1 survives. Only hiding and opening again reads the line anew.
    auto d = copyDialog();
    open(*d, QStringLiteral("CopyFile(a,b,tcStream)"));
    auto *first = control<TKLVEditBtn>(*d, "pr1_dlg_cm");
    first->putText(QStringLiteral("typed"));
    // A picker closes, the dialog becomes active again.
    services.value = QStringLiteral("C:\\picked");
    // whilePicking runs during the pick, so activation happens in the middle of picking the way a
    // picker window closing would cause it.
    services.whilePicking = [&] { d->FormActivate(); };
    control<TKLVEditBtn>(*d, "pr2_dlg_cm")->button()->click();
    EXPECT_EQ(first->getText(), QStringLiteral("typed"));
    EXPECT_EQ(text(*d, "pr2_dlg_cm"), QStringLiteral("C:\\picked"));
    d->FormActivate();
    EXPECT_EQ(first->getText(), QStringLiteral("typed"));

    // The next showing parses its line again.
    d->hide();
    open(*d, QStringLiteral("CopyFile(c,d,tcStream)"));
    EXPECT_EQ(first->getText(), QStringLiteral("c"));
}

TEST_F(ActionForm, PickersAndEnter)
{
    // The suffix picks the picker: _dlg a value, _prop a property, _obj an object. "pr4_" has
    // nothing after the underscore, so four clicks give only three picker calls.
    auto d = composeDialog(QStringLiteral("f_Pickers"),
                           {{"field", "pr1_dlg"}, {"field", "pr2_prop"}, {"field", "pr3_obj"}, {"field", "pr4_"}});
    d->OnBuildLine = [](TTActionForm &f) { buildCall(f, QStringLiteral("P"), 4); };
    open(*d, QStringLiteral("P(a,b,c,d)"));
    services.value = QStringLiteral("$Temp$");
    services.property = QStringLiteral("Form1.Caption");
    services.object = QStringLiteral("Button_1");
    for (const char *name : {"pr1_dlg", "pr2_prop", "pr3_obj", "pr4_"})
        control<TKLVEditBtn>(*d, name)->button()->click();
    EXPECT_EQ(services.calls, (QStringList{"PickValue", "PickProperty", "PickObject"}));
    EXPECT_EQ(text(*d, "pr1_dlg"), QStringLiteral("$Temp$"));
    EXPECT_EQ(text(*d, "pr2_prop"), QStringLiteral("Form1.Caption"));
    EXPECT_EQ(text(*d, "pr3_obj"), QStringLiteral("Button_1"));

    // A cancelled picker leaves the field as it was; so does a second activation's binding.
    services.value.clear();
    d->FormActivate();
    control<TKLVEditBtn>(*d, "pr1_dlg")->button()->click();
    // That is the three calls above plus this one click. If the second FormActivate had connected
    // the button again, one click would show up here as two calls.
    EXPECT_EQ(services.calls.size(), 4);
    EXPECT_EQ(text(*d, "pr1_dlg"), QStringLiteral("$Temp$"));

    // Enter in a plain field does nothing; in a picker field it presses OK.
    QTest::keyClick(control<TKLVEditBtn>(*d, "pr4_")->edit(), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    // Enter in an object field presses OK. The built line carries the three picked values and the
    // untouched "d" of pr4_.
    QTest::keyClick(control<TKLVEditBtn>(*d, "pr3_obj")->edit(), Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->CommandText, QStringLiteral("P($Temp$,Form1.Caption,Button_1,d)"));
}

TEST_F(ActionForm, WindowPositionByTheOptions)
{
    // ToAll, the global SaveOpt, the dialog's own SaveOpt: whether the stored place is taken.
    const struct { bool toAll, globalSave, ownSave, restored; } cases[] = {
        {true, true, false, true},  {true, false, true, false}, {true, false, false, false},
        {false, true, true, true},  {false, false, true, true}, {false, true, false, false},
    };
    // With ToAll on, the global SaveOpt alone decides whether the stored place is taken. Without
    // it, the dialog's own SaveOpt decides. Either way the dialog's SaveOpt reads its own file.
    for (const auto &c : cases) {
        ActionEditorOptions.ToAll = c.toAll;
        ActionEditorOptions.SaveOpt = c.globalSave;
        // The dialog's own file is written before the dialog is made, so each case reads it fresh.
        writeFile(QStringLiteral("Config/f_CopyTest.ini"),
                  QStringLiteral("[Main]\r\nLeft=37\r\nTop=41\r\nSaveOpt=%1\r\n").arg(int(c.ownSave)).toLatin1());
        auto d = copyDialog();
        // Moving to 300,200 first makes a restore to 37,41 visible.
        d->move(300, 200);
        open(*d, QString());
        EXPECT_EQ(d->pos() == QPoint(37, 41), c.restored) << c.toAll << c.globalSave << c.ownSave;
        EXPECT_EQ(d->SaveOpt, c.ownSave);
    }

    // Each dialog keeps its own choice.
    ActionEditorOptions.ToAll = false;
    // f_Other's file holds SaveOpt=1, while f_CopyTest's file still holds the last case's
    // SaveOpt=0.
    writeFile(QStringLiteral("Config/f_Other.ini"), "[Main]\r\nLeft=12\r\nTop=13\r\nSaveOpt=1\r\n");
    auto kept = copyDialog();
    auto other = composeDialog(QStringLiteral("f_Other"), {{"field", "pr1_dlg"}});
    kept->move(300, 200);
    other->move(300, 200);
    open(*kept, QString());
    open(*other, QString());
    EXPECT_FALSE(kept->SaveOpt);
    EXPECT_NE(kept->pos(), QPoint(37, 41));
    EXPECT_TRUE(other->SaveOpt);
    EXPECT_EQ(other->pos(), QPoint(12, 13));
}

TEST_F(ActionForm, OptionsWrittenOnOkAndCancel)
{
    writeFile(QStringLiteral("Config.ini"), "[main]\r\nlng=Russian (RU)\r\n[Actions]\r\nToAll=1\r\n");
    // The five expected values written below (SaveOpt 0, Commas 0, TypeComma 1, EasyParser 1) come
    // from this aggregate, with ToAll on.
    ActionEditorOptions = {true, false, false, 1, true};
    auto d = copyDialog();
    open(*d, QString());
    d->move(55, 66);
    d->PressOk();
    // ToAll: the global options go to the main window's file, whatever its spelling.
    EXPECT_FALSE(exists(QStringLiteral("config.ini")));
    IniFile config(path(QStringLiteral("Config.ini")));
    EXPECT_EQ(config.readString(QStringLiteral("actions"), QStringLiteral("SaveOpt"), {}), QStringLiteral("0"));
    EXPECT_EQ(config.readString(QStringLiteral("actions"), QStringLiteral("Commas"), {}), QStringLiteral("0"));
    EXPECT_EQ(config.readString(QStringLiteral("actions"), QStringLiteral("TypeComma"), {}), QStringLiteral("1"));
    EXPECT_EQ(config.readString(QStringLiteral("actions"), QStringLiteral("EasyParser"), {}), QStringLiteral("1"));
    EXPECT_EQ(config.readString(QStringLiteral("main"), QStringLiteral("lng"), {}), QStringLiteral("Russian (RU)"));
    IniFile own(path(QStringLiteral("Config/f_CopyTest.ini")));
    // The position still goes to the dialog's own file under ToAll, but the Commas option does
    // not.
    EXPECT_EQ(own.readInteger(QStringLiteral("Main"), QStringLiteral("Left"), 0), 55);
    EXPECT_EQ(own.readInteger(QStringLiteral("Main"), QStringLiteral("Top"), 0), 66);
    EXPECT_FALSE(own.valueExists(QStringLiteral("Main"), QStringLiteral("Commas")));

    // Without ToAll the dialog's own options go to its own file.
    ActionEditorOptions.ToAll = false;
    open(*d, QString());
    d->Commas = false;
    d->TypeComma = 1;
    d->PressOk();
    EXPECT_EQ(own.readString(QStringLiteral("Main"), QStringLiteral("Commas"), {}), QStringLiteral("0"));
    EXPECT_EQ(own.readString(QStringLiteral("Main"), QStringLiteral("TypeComma"), {}), QStringLiteral("1"));
    EXPECT_EQ(own.readString(QStringLiteral("Main"), QStringLiteral("SaveOpt"), {}), QStringLiteral("1"));

    // Cancel: the own options always, the position only when it is kept; the line is cleared.
    own.writeBool(QStringLiteral("Main"), QStringLiteral("SaveOpt"), false);
    own.writeBool(QStringLiteral("Main"), QStringLiteral("EasyParser"), true);
    open(*d, QStringLiteral("CopyFile(a,b,tcStream)"));
    d->move(77, 88);
    // Escape rejects the dialog, which clears CommandText and writes the dialog's own options,
    // SaveOpt included.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(d->CommandText, QString());
    EXPECT_EQ(own.readInteger(QStringLiteral("Main"), QStringLiteral("Left"), 0), 55);
    EXPECT_EQ(own.readString(QStringLiteral("Main"), QStringLiteral("EasyParser"), {}), QStringLiteral("1"));
    EXPECT_EQ(own.readString(QStringLiteral("Main"), QStringLiteral("SaveOpt"), {}), QStringLiteral("0"));
    d->SaveOpt = true;
    // Opening reads SaveOpt back from the file, where Cancel has just written 0. That is why it is
    // set to true again after opening, so this Cancel stores the place.
    open(*d, QString());
    d->SaveOpt = true;
    d->move(77, 88);
    mouseClick(d->b_Cancel);
    EXPECT_EQ(own.readInteger(QStringLiteral("Main"), QStringLiteral("Left"), 0), 77);
}

// Without a template nothing is copied. The template is found under Scripts with the form name in
// any case (F_COPYTEST), and it overwrites an existing copy in the project.
TEST_F(ActionForm, TemplateCopiedIntoTheProject)
{
    auto d = copyDialog();
    open(*d, QString());
    d->PressOk();
    EXPECT_FALSE(exists(QStringLiteral("Project/Package/f_CopyTest.vlnsc")));

    writeFile(QStringLiteral("temples/Scripts/F_COPYTEST.vlnsc"), "new");
    writeFile(QStringLiteral("Project/Package/f_CopyTest.vlnsc"), "old");
    open(*d, QString());
    d->PressOk();
    EXPECT_EQ(read(QStringLiteral("Project/Package/f_CopyTest.vlnsc")), QByteArray("new"));

    // A form name that is no identifier touches no file.
    writeFile(QStringLiteral("Temples/Scripts/f_x.y.vlnsc"), "x");
    // "f_x.y" fails IsFormIdentifier because of its dot. So OK copies no template, no settings
    // file is made, and SettingsFile is empty.
    auto odd = composeDialog(QStringLiteral("f_x.y"), {{"field", "pr1_dlg"}});
    open(*odd, QString());
    odd->PressOk();
    EXPECT_FALSE(exists(QStringLiteral("Project/Package/f_x.y.vlnsc")));
    EXPECT_FALSE(exists(QStringLiteral("Config/f_x.y.ini")));
    EXPECT_EQ(odd->SettingsFile(), QString());
}

TEST_F(ActionForm, HelpButtonOnlyWithAPage)
{
    // b_Options stays hidden. b_Help shows only when a page named after the form exists under the
    // current language's Help folder, and it is checked again on each FormActivate.
    auto d = copyDialog();
    open(*d, QString());
    EXPECT_FALSE(d->b_Options->isVisible());
    EXPECT_FALSE(d->b_Help->isVisible());
    EXPECT_EQ(d->b_Help->x(), 8);

    writeFile(QStringLiteral("Language/Russian (RU)/Help/f_CopyTest.html"), "<p>help</p>");
    d->FormActivate();
    EXPECT_TRUE(d->b_Help->isVisible());
    mouseClick(d->b_Help);
    // The click hands the page's full path to the help service.
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHelp ") + path(QStringLiteral("Language/Russian (RU)/Help/f_CopyTest.html"))});

    // Switching to a language without the page hides the button at the next activation.
    LanguageName = QStringLiteral("English");
    d->FormActivate();
    EXPECT_FALSE(d->b_Help->isVisible());
}

TEST_F(ActionForm, LayoutAndLog)
{
    SessionLog.clear();
    {
        TTActionForm d(QStringLiteral("f_Base"));
        // The base dialog is 408 by 153, with Cancel to the left of OK, both in the bottom row.
        EXPECT_EQ(d.size(), QSize(408, 153));
        EXPECT_EQ(d.b_Ok->geometry(), QRect(302, 118, 97, 26));
        EXPECT_EQ(d.b_Cancel->geometry(), QRect(198, 118, 97, 26));
        EXPECT_EQ(d.b_Ok->text(), QStringLiteral("OK"));
        EXPECT_EQ(d.b_Cancel->text(), QStringLiteral("Отмена"));
        EXPECT_EQ(d.b_Ok->property("Tag").toInt(), 1989);
        EXPECT_TRUE(d.b_Ok->font().bold());
        // The splash message names the form with its "f_" dropped: f_Base gives "Action: Base...".
        EXPECT_EQ(services.splash, QStringList{QStringLiteral("Action: Base...")});
        d.setFixedSize(500, 200);
        d.CommandText = QStringLiteral("x");
        d.show();
        // The buttons keep their distance from the bottom-right corner. Growing the dialog by 92
        // by 47 moves OK from 302,118 to 394,165.
        EXPECT_EQ(d.b_Ok->geometry(), QRect(394, 165, 97, 26));
        d.FormActivate();
        d.PressOk();
    }
    QStringList messages;
    // Each log line carries a prefix before ": ", and section() keeps only the part after it.
    for (const QString &line : std::as_const(SessionLog))
        messages << line.section(QStringLiteral(": "), 1);
    // "Create Form" and "Destroy Form" each appear twice for this one dialog.
    EXPECT_EQ(messages, (QStringList{"Create Form f_Base", "Create Form f_Base", "Show Form f_Base",
                                     "Before active Form f_Base", "After active Form f_Base", "Close Form f_Base",
                                     "Destroy Form f_Base", "Destroy Form f_Base"}));
}

TEST_F(ActionForm, RegistryFindsDialogsIgnoringCase)
{
    // find ignores case. With two dialogs named alike but for case, the one made later is found.
    auto first = composeDialog(QStringLiteral("f_Registry"), {});
    EXPECT_EQ(ActionDialogs::find(QStringLiteral("F_REGISTRY")), first.get());
    auto second = composeDialog(QStringLiteral("f_registry"), {});
    EXPECT_EQ(ActionDialogs::find(QStringLiteral("f_Registry")), second.get());
    second.reset();
    // Once the later dialog is destroyed, the earlier one is found again.
    EXPECT_EQ(ActionDialogs::find(QStringLiteral("f_Registry")), first.get());
    first->setObjectName(QStringLiteral("f_Renamed"));
    // find goes by the current objectName, so a rename moves the dialog to its new name.
    EXPECT_EQ(ActionDialogs::find(QStringLiteral("f_registry")), nullptr);
    EXPECT_EQ(ActionDialogs::find(QStringLiteral("f_renamed")), first.get());
    EXPECT_TRUE(ActionDialogs::all().contains(first.get()));
}

} // namespace
