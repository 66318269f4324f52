// The event editor: rows for the lines of a script, the buttons of its pages (dialogs, fixed
// lines, object lines, the key menu), editing a line in its dialog, OK and Cancel, the code
// editor on its lines, its bounds, and screenshots of every page.
#include "scripteditors/easyeditor.h"

#include "common/modalhook.h"
#include "common/runstate.h"
#include "easyeditor_fixture.h"
#include "typical_lines_fixture.h"
#include "scripteditors/codeeditor.h"
#include "scripteditors/dllmodules.h"
#include "scripteditors/fixedactions.h"
#include "scripteditors/scripttextedit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace vrl;
using namespace vrl::test;

namespace {

// Joins the lines with " | " into one std::string so that a failed EXPECT_EQ prints both lists as
// readable text, e.g. {"x=1", "y=2"} prints as "x=1 | y=2".
std::string s(const QStringList &lines)
{
    return lines.join(QStringLiteral(" | ")).toStdString();
}

// Decodes each literal as UTF-8, so expected lists that hold Cyrillic captions, such as the page
// names, compare equal to the editor's QStrings.
QStringList q(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out << QString::fromUtf8(item);
    return out;
}

} // namespace

// ShowEditor splits each item of the caller's list at semicolons, both in place and into
// EditorLines. A semicolon inside double or back quotes, or anywhere in a "//" comment, does not
// split. Items are trimmed and empty ones dropped. The quote cases show that the split runs per
// item, so a lone ";" item between two quote items is kept as its own row.
TEST_F(EasyEditorTest, ShowEditorSplitsTheCallersListAndShowsOneRowPerLine)
{
    struct Case {
        const char *what;
        QStringList in;
        QStringList out;
    };
    const Case cases[] = {
        {"four assignments", {"x=1;y=2;z=3;w=4"}, {"x=1", "y=2", "z=3", "w=4"}},
        {"a quoted semicolon stays", {"Message(\"a; b\",mtInfo);Close"}, {"Message(\"a; b\",mtInfo)", "Close"}},
        {"back quotes", {"Message(`a;b`)"}, {"Message(`a;b`)"}},
        {"a comment keeps its semicolons", {"// note; DeleteFile(x)", "Close"}, {"// note; DeleteFile(x)", "Close"}},
        {"trimmed, blank lines dropped", {"  Hide ; ", "", "\t"}, {"Hide"}},
        {"lines no section knows", {"Whatever(1)", "$a=2"}, {"Whatever(1)", "$a=2"}},
        {"a semicolon alone inside a quote keeps its row", {"x=\"", ";", "\""}, {"x=\"", ";", "\""}},
        {"empty", {}, {}},
    };
    // Filled once before the loop, so each case's ShowEditor runs on rows left by the previous
    // call; equality with c.out shows that the old rows are replaced, not appended to.
    fill({QStringLiteral("Close"), QStringLiteral("Hide")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList callers = c.in;
        editor->ShowEditor(callers, false);
        EXPECT_EQ(s(callers), s(c.out));
        EXPECT_EQ(s(lines()), s(c.out));
        expectRowsShowLines();
    }
    // A line no catalogue section matches gets the caption "Line: ", the whole line as its detail
    // and no icon. The CopyFile row gets the catalogue caption and a detail built from its first
    // two arguments, "`a.txt` -> `b.txt`", with the mode argument left out.
    fill({QStringLiteral("Whatever(1)"), QStringLiteral("CopyFile(`a.txt`,`b.txt`,tcStream)")});
    EXPECT_EQ(row(0)->text(0), QStringLiteral("Line: "));
    EXPECT_EQ(row(0)->text(1), QStringLiteral("Whatever(1)"));
    EXPECT_TRUE(row(0)->icon(0).isNull());
    EXPECT_EQ(row(1)->text(0), QStringLiteral("Копирование"));
    EXPECT_EQ(row(1)->text(1), QStringLiteral("`a.txt` -> `b.txt`"));
    EXPECT_FALSE(row(1)->icon(0).isNull());
    // A comment's row shows the whole comment, dots and all.
    fill({QStringLiteral("// copy the file a.txt to b")});
    // The comment row's detail is not cut at the first dot; the whole line "// copy the file a.txt
    // to b" comes back.
    EXPECT_EQ(row(0)->text(0), QStringLiteral("Комментарий"));
    EXPECT_EQ(row(0)->text(1), QStringLiteral("// copy the file a.txt to b"));
}

// A condition written with its "{" on the same line shows that "{" after its detail, so the
// rows of its block and the "}" below read as they stand in the code.
TEST_F(EasyEditorTest, AConditionThatOpensItsBlockShowsItsBrace)
{
    struct Case {
        const char *line, *caption, *detail;
    };
    // Each case gives the caption and detail expected for one line. A trailing "{", with or
    // without a space before it, is appended to the detail. Without the brace, none is shown. A
    // lone "{" has its own section. "} ELSE {" matches no section, so it falls back to "Line: ".
    const Case cases[] = {
        {"IF ($a > 3) {", "Условие", "если $a > 3 {"},
        {"IFFILEEXISTS(\"data.txt\"){", "Если файл существует", "\"data.txt\" {"},
        {"IF ($a > 3)", "Условие", "если $a > 3"},
        {"{", "Начало блока", "{"},
        {"} ELSE {", "Line: ", "} ELSE {"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        fill({QString::fromUtf8(c.line)});
        // Shown from the lines and added by a dialog alike.
        editor->InsertCommand(QString::fromUtf8(c.line), false, true, -1);
        // Row 0 comes from fill (ShowEditor) and row 1 from InsertCommand on the same line, so
        // both paths must build identical rows.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(row(i)->text(0), QString::fromUtf8(c.caption));
            EXPECT_EQ(row(i)->text(1), QString::fromUtf8(c.detail));
        }
    }
    // The lines themselves stay as written.
    EXPECT_EQ(lines(), QStringList(2, QStringLiteral("} ELSE {")));
}

// InsertCommand(line, replace, updateLines, index): index -1, or any index at or past the row
// count, appends. An index inside the rows inserts before that row, or overwrites it when replace
// is true. A trailing semicolon is stripped, and an empty line or a lone ";" adds nothing whatever
// the index.
TEST_F(EasyEditorTest, InsertCommandAppendsInsertsAndReplaces)
{
    struct Case {
        const char *what;
        const char *line;
        bool replace, updateLines;
        int index;
        QStringList lines;
    };
    // Traced on {"Close", "Hide"}: index 1 puts WinSleep between the two; index 0 with replace
    // turns Close into FullScreen; index 7 is past both rows, so RePaint is appended.
    const Case cases[] = {
        {"appended without its semicolon", "Message(`x`);", false, true, -1, {"Close", "Hide", "Message(`x`)"}},
        {"inserted before a row", "WinSleep", false, true, 1, {"Close", "WinSleep", "Hide"}},
        {"replacing a row", "FullScreen", true, true, 0, {"FullScreen", "Hide"}},
        {"an index past the rows appends", "RePaint", false, true, 7, {"Close", "Hide", "RePaint"}},
        {"an empty line adds nothing", "", false, true, -1, {"Close", "Hide"}},
        {"nor does a lone semicolon", ";", false, true, 0, {"Close", "Hide"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fill({QStringLiteral("Close"), QStringLiteral("Hide")});
        editor->InsertCommand(QString::fromUtf8(c.line), c.replace, c.updateLines, c.index);
        EXPECT_EQ(s(lines()), s(c.lines));
        expectRowsShowLines();
    }
    // Rows only: the lines stay as they were.
    fill({QStringLiteral("Close")});
    // With updateLines false only the tree gains a row; EditorLines keeps one line while L holds
    // two, so rows and lines can differ after this call.
    editor->InsertCommand(QStringLiteral("Hide"), false, false, -1);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Close")});
    ASSERT_EQ(editor->L->topLevelItemCount(), 2);
    // The new row's caption is whatever the catalogue gives for "Hide" under the current folders,
    // which ties the row to the catalogue rather than to a fixed text.
    EXPECT_EQ(row(1)->text(0), catalogue.row(QStringLiteral("Hide"), CatalogueFolders::current()).caption);
}

// A dialog button opens the dialog DialogOfButton names and appends the line that dialog returns,
// without a trailing semicolon. b1_Speed opens f_Speed preset with "SETHSPEED()" while b2_Speed
// opens it empty. A cancelled dialog adds nothing. A button whose dialog is not registered shows a
// warning message box rather than an error.
TEST_F(EasyEditorTest, DialogButtonsAppendTheLineTheirDialogBuilds)
{
    // Only these four dialogs are registered, so b_Include and b_IfFileExists find no dialog and
    // take the "not installed" path that the last two cases check.
    for (const char *name : {"f_CopyFile", "f_Speed", "f_SpeedButton11", "f_Comment"})
        addDialog(QLatin1String(name));
    struct Case {
        const char *button;
        const char *reply;   // nullptr: the dialog is cancelled
        QStringList asked;
        QStringList lines;
        const char *warning = nullptr;
    };
    const Case cases[] = {
        {"b_CopyFile", "CopyFile(`a`,`b`,tcStream)", {"f_CopyFile: "}, {"Close", "CopyFile(`a`,`b`,tcStream)"}},
        {"b_CopyFile", "CopyFile(a,b,tcStream);", {"f_CopyFile: "}, {"Close", "CopyFile(a,b,tcStream)"}},
        {"b2_Speed", "SetVSpeed(Button_1,5)", {"f_Speed: "}, {"Close", "SetVSpeed(Button_1,5)"}},
        {"b1_Speed", "SetHSpeed(Button_1,5)", {"f_Speed: SETHSPEED()"}, {"Close", "SetHSpeed(Button_1,5)"}},
        {"SpeedButton11", "Video_1.Play", {"f_SpeedButton11: "}, {"Close", "Video_1.Play"}},
        {"b_Comment", nullptr, {"f_Comment: "}, {"Close"}},
        // A user-defined action that is not installed: a warning, not the error dialog.
        {"b_Include", "Include(`x`)", {}, {"Close"},
         "Действие \"f_Include\" не установлено. Дополнительные действия устанавливаются кнопкой \"Другие действия\"."},
        {"b_IfFileExists", "If FileExists(`x`)", {}, {"Close"},
         "Действие \"f_IfFileExists\" не установлено. Дополнительные действия устанавливаются кнопкой \"Другие действия\"."},
    };
    showWindow(editor.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // Lines, replies, the asked log, caught errors and messages are reset for each case, so
        // each expectation sees only what its own button caused.
        fill({QStringLiteral("Close")});
        replies.clear();
        asked.clear();
        caughtErrors().clear();
        messages.clear();
        // Replies are keyed by dialog name, not by button; b1_Speed and b2_Speed both map to
        // f_Speed, so the same key serves both.
        const QString dialog = DialogOfButton(QLatin1String(c.button));
        if (c.reply)
            replies[dialog] = QString::fromUtf8(c.reply);
        // Brings the button's page to the front before the click, so the button is on the visible
        // page when it is pressed.
        editor->PageControl2->setCurrentWidget(button(c.button)->parentWidget());
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        EXPECT_EQ(s(asked), s(c.asked));
        EXPECT_EQ(s(lines()), s(c.lines));
        EXPECT_EQ(messages, c.warning ? QStringList{QString::fromUtf8(c.warning)} : QStringList());
        EXPECT_TRUE(caughtErrors().isEmpty());
        expectRowsShowLines();
    }
}

// Fixed buttons append a constant line, which is also their HelpKeyword. Object buttons ask the
// services for an object (PickObject) and append its name plus a suffix. An empty pick adds
// nothing. SpeedButton4 asks the services to show the user actions.
TEST_F(EasyEditorTest, FixedLineObjectLineAndStripButtons)
{
    // The fixed lines, each also the button's help keyword.
    const std::pair<const char *, const char *> fixed[] = {
        {"SpeedButton50", "WinShutdown"}, {"SpeedButton51", "WinRestart"}, {"SpeedButton16", "Hide"},
        {"SpeedButton15", "Close"}, {"SpeedButton8", "WinSleep"}, {"SpeedButton10", "WinLogoff"},
        {"b_FullScreen", "FullScreen"}, {"b_MciPause", "MciPause"}, {"b_MciStop", "MciStop"},
        {"b_MciResume", "MciPlay"}, {"b_Refresh", "RePaint"}, {"SpeedButton2", "{"}, {"SpeedButton1", "}"},
        {"b_ElseThen", "else"},
    };
    const std::pair<const char *, const char *> objectLines[] = {
        {"SpeedButton55", ".Free"}, {"SpeedButton58", ".Jump"}, {"SpeedButton59", ".SetDate"},
        {"SpeedButton60", ".SetTime"}, {"SpeedButton61", ".Hide"}, {"SpeedButton62", ".Show"},
        {"SpeedButton54", ".GoBack"}, {"SpeedButton53", ".GoForward"}, {"SpeedButton64", ".Refresh"},
        {"SpeedButton63", ".GoHome"}, {"b_NextImg", ".NextImage"}, {"b_PrevImg", ".BackImage"},
        {"b_FirstImg", ".FirstImage"}, {"b_LastImg", ".LastImage"}, {"b_RandomImg", ".RandomImage"},
    };
    showWindow(editor.get());
    const auto click = [this](const char *name) {
        editor->PageControl2->setCurrentWidget(button(name)->parentWidget());
        QTest::mouseClick(button(name), Qt::LeftButton);
    };
    for (const auto &[name, line] : fixed) {
        SCOPED_TRACE(name);
        fill({QStringLiteral("Hide")});
        EXPECT_EQ(button(name)->property("HelpKeyword").toString(), QLatin1String(line));
        click(name);
        EXPECT_EQ(lines(), (QStringList{QStringLiteral("Hide"), QLatin1String(line)}));
        expectRowsShowLines();
    }
    // services.object is the object picker's answer; every object button in the loop receives
    // "Image_1".
    services.object = QStringLiteral("Image_1");
    for (const auto &[name, suffix] : objectLines) {
        SCOPED_TRACE(name);
        // Starting empty makes the single expected line exactly the picked name plus the suffix,
        // e.g. "Image_1" + ".Free" gives "Image_1.Free".
        fill({});
        services.calls.clear();
        click(name);
        EXPECT_EQ(services.calls, QStringList{QStringLiteral("PickObject")});
        EXPECT_EQ(lines(), QStringList{QStringLiteral("Image_1") + QLatin1String(suffix)});
        expectRowsShowLines();
    }
    // A cancelled picker adds nothing.
    services.object.clear();
    // No fill before this click, so the lines still hold the last loop case's
    // "Image_1.RandomImage"; an empty pick must leave that line alone.
    click("SpeedButton55");
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Image_1.RandomImage")});

    services.calls.clear();
    // Only the services call is checked here, not the lines.
    QTest::mouseClick(button("SpeedButton4"), Qt::LeftButton);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowUserActions")});
}

// Every dialog button must exist under its name and have a tooltip. An icon is required only for
// buttons whose parent is not the editor itself.
TEST_F(EasyEditorTest, EveryControlOfTheEditorStandsUnderItsOwnName)
{
    const char *const dialogButtons[] = {
        "b_TaskMng", "b_Run", "b_RunWith", "b_Message", "b_Script", "b_LoadForm", "b_ShowForm", "b_HideForm",
        "b_WriteReg", "b_ReadReg", "b_AnimateWindow", "b_SetupINF", "b_CopyFile", "b_DeleteFile", "b_MoveFile",
        "b_NewFolder", "b_SaveFile", "b_NewFile", "b_NewLink", "b_WriteIni", "b_ReadIni", "b_EraseIni",
        "b_LoadFile", "b_MciPlay", "b_PicPath", "b_SetVar", "b_DelVar", "b_InstallFont", "b_UninstallFont",
        "b_XYWH", "b_Caption", "b_WebUrl", "b_SetProp", "b2_Speed", "b_IfThen", "b_Comment", "b_Include",
        "b_IfFileExists", "b_IfDirExists", "b_IfSelectItem", "b_IfText", "b_OpenDialog", "b_SaveDialog",
        "b_ColorDialog", "SpeedButton11", "SpeedButton12", "SpeedButton13", "SpeedButton14", "b1_Speed",
        "b_OnKeyUp", "SpeedButton3", "SpeedButton5", "SpeedButton17", "SpeedButton9", "SpeedButton4",
    };
    for (const char *name : dialogButtons) {
        const QToolButton *b = button(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->toolTip().isEmpty()) << name;
        if (b->parentWidget() != editor.get()) {
            EXPECT_FALSE(b->icon().isNull()) << name;
        }
    }
    // Button-to-dialog pairs: a b_ prefix becomes f_, both b1_Speed and b2_Speed give f_Speed, and
    // SpeedButton12 keeps its whole name behind the f_ prefix.
    const std::pair<const char *, const char *> dialogs[] = {
        {"b_CopyFile", "f_CopyFile"}, {"b2_Speed", "f_Speed"}, {"b1_Speed", "f_Speed"},
        {"SpeedButton12", "f_SpeedButton12"}, {"b_If_Text", "f_If_Text"},
    };
    for (const auto &[name, dialog] : dialogs)
        EXPECT_EQ(DialogOfButton(QLatin1String(name)), QLatin1String(dialog));

    QStringList pages;
    for (int i = 0; i < editor->PageControl2->count(); ++i)
        pages << editor->PageControl2->tabText(i);
    EXPECT_EQ(pages, q({"Общие", "Файловая система", "Медиа", "Скрипт", "Свойства", "Условия"}));
    EXPECT_EQ(editor->objectName(), QStringLiteral("EasyEditor"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Easy Редактор для событий"));
    EXPECT_EQ(editor->Button3->text(), QStringLiteral("ОК"));
    EXPECT_EQ(editor->Button4->text(), QStringLiteral("Отмена"));

    // The list's fixed layout: two columns of set widths, extended row selection and 32-pixel
    // icons.
    QTreeWidget *list = editor->L;
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Command"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Params"));
    EXPECT_EQ(list->columnWidth(0), 227);
    EXPECT_EQ(list->columnWidth(1), 335);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->iconSize(), QSize(32, 32));
    // One 16-pixel and one 32-pixel icon per catalogue section; the 16-pixel list holds only that
    // size.
    EXPECT_EQ(editor->PicList16.size(), catalogue.sections().size());
    EXPECT_EQ(editor->PicList32.size(), catalogue.sections().size());
    EXPECT_EQ(editor->PicList16.constFirst().availableSizes(), QList<QSize>{QSize(16, 16)});

    // Context-menu items with their caption and shortcut; an empty QKeySequence means the item has
    // none. Each must also be among PopupMenu1's actions.
    const std::tuple<const char *, const char *, QKeySequence> items[] = {
        {"m_Edit", "Редактировать", {}},
        {"m_Delete", "Удалить", QKeySequence(Qt::Key_Delete)},
        {"m_Copy", "Копировать", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"m_Cut", "Вырезать", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"m_Paste", "Вставить", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"m_Up", "Вверх", {}},
        {"m_Down", "Вниз", {}},
    };
    for (const auto &[name, caption, keys] : items) {
        const QAction *item = menuItem(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->text(), QString::fromUtf8(caption));
        EXPECT_EQ(item->shortcut(), keys) << name;
        EXPECT_TRUE(editor->PopupMenu1->actions().contains(item));
    }
}

// The b_DllModuls button opens the module navigator held in the global e_DllModuls. The test
// points that global at a local navigator and clears it at the end. The command picked there is
// inserted as a line. A cancel, or an accept with nothing selected, inserts nothing.
TEST_F(EasyEditorTest, TheModuleNavigatorButtonInsertsTheCommandPickedThere)
{
    // Full.dll is copied into the project's Package folder so that the navigator lists it in
    // ListBox1.
    QDir().mkpath(ProjectDir + QStringLiteral("Package"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VRL_BUILD_DIR "/scriptmodules/Full.dll"),
                            ProjectDir + QStringLiteral("Package/Full.dll")));
    Te_DllModuls navigator;
    e_DllModuls = &navigator;
    QToolButton *modules = button("b_DllModuls");
    ASSERT_NE(modules, nullptr);
    // Among the script page's insert buttons, with its own picture and hint.
    EXPECT_EQ(modules->parentWidget(), button("b_Include")->parentWidget());
    EXPECT_EQ(modules->toolTip(), QStringLiteral("Навигатор Dll - модулей"));
    // A section whose form names no dialog gets the default picture; the button's 32-pixel icon
    // must differ from it.
    CatalogueSection none;
    none.form = QStringLiteral("NoSuchDialog");
    EXPECT_NE(modules->icon().pixmap(32, 32).toImage(),
              QPixmap::fromImage(LoadCatalogueIcon(none, 32, CatalogueFolders::current())).toImage())
        << "not the default picture";

    // Clicks the single exact match in ListBox2; the ASSERT inside the lambda returns only from
    // the lambda.
    const auto pick = [&navigator](const QString &row) {
        const QList<QListWidgetItem *> found = navigator.ListBox2->findItems(row, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(navigator.ListBox2->viewport(), Qt::LeftButton, {},
                          navigator.ListBox2->visualItemRect(found.first()).center());
    };
    // The navigator is shown as a modal window that is neither an action dialog nor the editor, so
    // the fixture hands it here. Choosing the module fills ListBox2, "Сигнал" is picked, and
    // Button1 accepts.
    inOtherWindow = [&](QDialog &dialog) {
        ASSERT_EQ(&dialog, &navigator);
        QListWidgetItem *module = navigator.ListBox1->findItems(QStringLiteral("Full.dll"), Qt::MatchExactly).value(0);
        ASSERT_NE(module, nullptr);
        QTest::mouseClick(navigator.ListBox1->viewport(), Qt::LeftButton, {},
                          navigator.ListBox1->visualItemRect(module).center());
        pick(QStringLiteral("Сигнал"));
        saveScreenshot(&navigator, QStringLiteral("e_dllmoduls_from_easyeditor.png"));
        QTest::mouseClick(navigator.Button1, Qt::LeftButton);
    };
    showWindow(editor.get());
    editor->PageControl2->setCurrentWidget(modules->parentWidget());
    fill({QStringLiteral("Hide")});
    QTest::mouseClick(modules, Qt::LeftButton);
    // The inserted line is the text of the picked ListBox2 row.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Hide"), QStringLiteral("Сигнал")}));
    expectRowsShowLines();

    // Cancelled, or accepted with nothing chosen: nothing is inserted, not the last pick again.
    inOtherWindow = [&navigator](QDialog &) { QTest::mouseClick(navigator.Button2, Qt::LeftButton); };
    QTest::mouseClick(modules, Qt::LeftButton);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Hide"), QStringLiteral("Сигнал")}));
    inOtherWindow = [&navigator](QDialog &) {
        navigator.ListBox2->clearSelection();
        navigator.ListBox3->clearSelection();
        QTest::mouseClick(navigator.Button1, Qt::LeftButton);
    };
    // ModuleItemName is set by hand to a value from an earlier opening. With both lists deselected
    // and Button1 pressed, the lines must not grow, so the stale name is not reused.
    navigator.ModuleItemName = QStringLiteral("Сигнал");   // the pick of an earlier opening
    QTest::mouseClick(modules, Qt::LeftButton);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Hide"), QStringLiteral("Сигнал")}));
    e_DllModuls = nullptr;
}

// b_OnKeyUp pops up PopupMenu2 instead of a dialog. Each key item then opens f_OnKeyUp with
// "OnKeyUp(<key>)" as its command text and appends the dialog's answer.
TEST_F(EasyEditorTest, TheKeyMenuOpensOnKeyUpOnTheKeysConstant)
{
    addDialog(QStringLiteral("f_OnKeyUp"));
    showWindow(editor.get());
    fill({QStringLiteral("Close")});
    editor->PageControl2->setCurrentWidget(button("b_OnKeyUp")->parentWidget());
    QTest::mouseClick(button("b_OnKeyUp"), Qt::LeftButton);
    EXPECT_TRUE(editor->PopupMenu2->isVisible());
    editor->PopupMenu2->hide();

    struct Case {
        const char *item;
        const char *asked;
    };
    const Case cases[] = {
        {"key_VK_LEFT", "f_OnKeyUp: OnKeyUp(VK_LEFT)"},
        {"key_VK_F21", "f_OnKeyUp: OnKeyUp(VK_F21)"},
        {"key_VK_22", "f_OnKeyUp: OnKeyUp(VK_22)"},
        {"key_VK_24", "f_OnKeyUp: OnKeyUp(VK_24)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        asked.clear();
        // The dialog always answers with the same line, so only the asked text tells the key items
        // apart.
        replies[QStringLiteral("f_OnKeyUp")] = QStringLiteral("OnKeyUp(VK_X)");
        fill({QStringLiteral("Close")});
        menuItem(c.item)->trigger();
        EXPECT_EQ(asked, QStringList{QString::fromUtf8(c.asked)});
        EXPECT_EQ(lines(), (QStringList{QStringLiteral("Close"), QStringLiteral("OnKeyUp(VK_X)")}));
        expectRowsShowLines();
    }
    // The keys under "Другие ->" are listed and do nothing.
    asked.clear();
    const QMenu *others = editor->PopupMenu2->findChild<QMenu *>(QStringLiteral("m_Others"));
    ASSERT_NE(others, nullptr);
    EXPECT_EQ(others->title(), QStringLiteral("Другие ->"));
    ASSERT_FALSE(others->actions().isEmpty());
    for (QAction *item : others->actions())
        item->trigger();
    EXPECT_TRUE(asked.isEmpty());
    // Two lines remain, "Close" and the last case's "OnKeyUp(VK_X)"; triggering the items under
    // "Другие ->" added nothing.
    EXPECT_EQ(lines().size(), 2);
}

// A double click, or m_Edit on the selected row, opens the dialog the catalogue names for the
// line. A line no section knows, or a section with no dialog, opens f_LineCode. A line with a dot
// goes to the object picker and gets a new object name. A cancel keeps the line.
TEST_F(EasyEditorTest, EditingALineOpensTheDialogTheCatalogueNames)
{
    addDialog(QStringLiteral("f_CopyFile"));
    addDialog(QStringLiteral("f_LineCode"));
    const QStringList start{QStringLiteral("Close"), QStringLiteral("CopyFile(`a`,`b`,tcStream)"),
                            QStringLiteral("Image_1.NextImage"), QStringLiteral("Whatever(1)")};
    struct Case {
        const char *what;
        int row;
        bool viaMenu;
        const char *dialog;   // the dialog that answers, with `reply`
        const char *reply;
        const char *picked;   // the object picker's answer
        QStringList asked;
        const char *result;   // the line the row then holds
    };
    const Case cases[] = {
        {"the catalogue's dialog", 1, false, "f_CopyFile", "CopyFile(`c`,`d`,tcStream)", "", {"f_CopyFile: CopyFile(`a`,`b`,tcStream)"}, "CopyFile(`c`,`d`,tcStream)"},
        {"through the menu", 1, true, "f_CopyFile", "CopyFile(`e`,`f`,tcShellApi)", "", {"f_CopyFile: CopyFile(`a`,`b`,tcStream)"}, "CopyFile(`e`,`f`,tcShellApi)"},
        {"a line no section knows", 3, false, "f_LineCode", "Other(2)", "", {"f_LineCode: Whatever(1)"}, "Other(2)"},
        {"a section without a dialog", 0, false, "f_LineCode", "Hide", "", {"f_LineCode: Close"}, "Hide"},
        {"a cancelled dialog", 1, false, "", "", "", {"f_CopyFile: CopyFile(`a`,`b`,tcStream)"}, "CopyFile(`a`,`b`,tcStream)"},
        {"OBJ re-targets the line", 2, false, "", "", "Image_2", {}, "Image_2.NextImage"},
        {"OBJ with the picker cancelled", 2, false, "", "", "", {}, "Image_1.NextImage"},
    };
    showWindow(editor.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fill(start);
        replies.clear();
        asked.clear();
        services.calls.clear();
        // An empty dialog name leaves replies empty, so the dialog that opens is cancelled.
        if (*c.dialog)
            replies[QLatin1String(c.dialog)] = QString::fromUtf8(c.reply);
        services.object = QLatin1String(c.picked);
        if (c.viaMenu) {
            select({c.row});
            menuItem("m_Edit")->trigger();
        } else {
            // The double click goes to the list's viewport at the row's centre, the way the window
            // system would deliver it.
            doubleClick(editor->L->viewport(), rowCentre(c.row));
        }
        EXPECT_EQ(s(asked), s(c.asked));
        // The picker is asked exactly when the start line contains a dot; of the four start lines,
        // only row 2, "Image_1.NextImage", does.
        EXPECT_EQ(services.calls.contains(QStringLiteral("PickObject")), start.at(c.row).contains(u'.'));
        // Only the edited row may change; every other start line must come back as it was.
        QStringList expected = start;
        expected[c.row] = QString::fromUtf8(c.result);
        EXPECT_EQ(s(lines()), s(expected));
        expectRowsShowLines();
    }

    // The selected row is the one replaced, and the selection comes back.
    fill(start);
    // Two rows are selected and row 1 is current; ChangeScript overwrites row 1 only and then
    // restores both selections.
    select({1, 3});
    replies[QStringLiteral("f_CopyFile")] = QStringLiteral("CopyFile(x,y,tcStream)");
    editor->ChangeScript(start.at(1));
    EXPECT_EQ(lines().at(1), QStringLiteral("CopyFile(x,y,tcStream)"));
    EXPECT_EQ(editor->SelectedRows(), (QList<int>{1, 3}));
    // With no selection the first row is the one replaced.
    fill(start);
    // Right after fill nothing is selected, so row 0 ("Close") is overwritten. The dialog is still
    // f_CopyFile, chosen from the given line, and receives that line without its semicolon. The
    // reply set at 537 still applies.
    editor->ChangeScript(QStringLiteral("CopyFile(a,b,tcStream);"));
    EXPECT_EQ(lines().at(0), QStringLiteral("CopyFile(x,y,tcStream)"));
    EXPECT_EQ(asked.last(), QStringLiteral("f_CopyFile: CopyFile(a,b,tcStream)"));
}

// Each typical line with a dialog button is built by that button's real dialog from the recorded
// control values. The catalogue must then map the line back to the same form, and a double click
// must reopen that form on it.
TEST_F(EasyEditorTest, EveryFixedDialogsLineComesBackToItsDialog)
{
    // Through the designer's own dialogs: a button opens its dialog, the line the user
    // composes there shows the dialog's row, and a double click opens that dialog on it again.
    addFixedDialogs();
    const QList<TypicalLine> typical = readTypicalLines(QStringLiteral(VRL_TEST_DATA_DIR "/typical_lines.tsv"));
    ASSERT_EQ(typical.size(), 38);
    QStringList withButton;
    showWindow(editor.get());
    for (const TypicalLine &row : typical) {
        const EasyControl *control = nullptr;
        // Takes a Dialog-action control with empty text whose button maps to this form. With no
        // break, the last match in EasyControls wins.
        for (const EasyControl &c : EasyControls())
            if (c.action == EasyAction::Dialog && !*c.text && DialogOfButton(QLatin1String(c.name)) == row.form)
                control = &c;
        if (!control)
            continue;   // reached through other lines only (f_LineCode, f_Dialog, f_ExtractFile)
        SCOPED_TRACE(row.form.toStdString());
        withButton << row.form;
        fill({QStringLiteral("Close")});
        // inDialog takes the place of replies. FormActivate runs first, as on a real showing, then
        // each recorded value is set through the control found by name, then OK.
        inDialog = [&row](TTActionForm &dialog) {
            dialog.FormActivate();
            for (const auto &[name, value] : row.controls)
                setAsUser(qobject_cast<QWidget *>(dialog.FindComponent(name)), value);
            QTest::mouseClick(dialog.b_Ok, Qt::LeftButton);
        };
        editor->PageControl2->setCurrentWidget(button(control->name)->parentWidget());
        QTest::mouseClick(button(control->name), Qt::LeftButton);
        ASSERT_EQ(lines(), (QStringList{QStringLiteral("Close"), row.line}));
        expectRowsShowLines();
        EXPECT_EQ(catalogue.row(row.line, CatalogueFolders::current()).form, row.form);

        // Opened again on its line and confirmed unchanged, the line stays.
        asked.clear();
        inDialog = [](TTActionForm &dialog) {
            dialog.FormActivate();
            QTest::mouseClick(dialog.b_Ok, Qt::LeftButton);
        };
        // Row 1 is the line just added; the dialog must receive it unchanged as its command text.
        doubleClick(editor->L->viewport(), rowCentre(1));
        EXPECT_EQ(asked, QStringList{row.form + QStringLiteral(": ") + row.line});
        EXPECT_EQ(lines(), (QStringList{QStringLiteral("Close"), row.line}));
    }
    // 35 of the 38 typical lines can be reached by a button; the other three are skipped at the
    // continue above.
    EXPECT_EQ(withButton.size(), 35);
}

// ShowEditor(script, true) runs the editor modally, and the fixture calls inEditor while it is up.
// OK returns Accepted and copies the edited lines to ResultLines; Cancel returns Rejected and
// leaves them as they were.
TEST_F(EasyEditorTest, OkHandsTheLinesToTheCallerAndCancelKeepsThem)
{
    showWindow(editor.get());
    editor->hide();
    const auto append = [this] {
        editor->PageControl2->setCurrentWidget(button("SpeedButton15")->parentWidget());
        QTest::mouseClick(button("SpeedButton15"), Qt::LeftButton);
    };
    inEditor = [&] {
        append();
        QTest::mouseClick(editor->Button3, Qt::LeftButton);
    };
    QStringList script{QStringLiteral("x=1;y=2")};
    EXPECT_EQ(editor->ShowEditor(script, true), QDialog::Accepted);
    EXPECT_EQ(script, (QStringList{QStringLiteral("x=1"), QStringLiteral("y=2")}));
    EXPECT_EQ(editor->ResultLines, (QStringList{QStringLiteral("x=1"), QStringLiteral("y=2"), QStringLiteral("Close")}));

    // Cancel: the caller's list is split all the same, the result stays as it was.
    inEditor = [&] {
        append();
        QTest::mouseClick(editor->Button4, Qt::LeftButton);
    };
    script = {QStringLiteral("a=1;b=2")};
    EXPECT_EQ(editor->ShowEditor(script, true), QDialog::Rejected);
    EXPECT_EQ(script, (QStringList{QStringLiteral("a=1"), QStringLiteral("b=2")}));
    // Still three lines from the accepted run; the cancelled run did not overwrite them.
    EXPECT_EQ(editor->ResultLines.size(), 3);

    // The main window's hook: its caption, the result after OK only.
    std::optional<QStringList> result = editor->EditEvent(QStringLiteral("VLNScript 4: CodeList - \"Button_1\""), script);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("VLNScript 4: CodeList - \"Button_1\""));
    // inEditor still presses Button4 (Cancel) from the previous assignment, so EditEvent returns
    // no value even though its caption was applied.
    EXPECT_FALSE(result.has_value());
    inEditor = [&] {
        append();
        QTest::mouseClick(editor->Button3, Qt::LeftButton);
    };
    // script was already split to {"a=1", "b=2"} by the cancelled run, and Close is appended after
    // it.
    result = editor->EditEvent(QStringLiteral("x"), script);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (QStringList{QStringLiteral("a=1"), QStringLiteral("b=2"), QStringLiteral("Close")}));
}

// SpeedButton9 opens the code editor held in the global CodEdit on the editor's lines, one per
// text line. Its callback passes the edited text back through ShowEditor, which splits it again:
// blank lines are dropped and quoted semicolons kept.
TEST_F(EasyEditorTest, TheCodeEditorEditsTheLinesAsText)
{
    TCodEdit code(&services);
    code.setEventEditor(&editor->EditorLines, [this](QStringList &l) { editor->ShowEditor(l, false); });
    TCodEdit *const previous = CodEdit;
    CodEdit = &code;
    QString shown;
    inOtherWindow = [&](QDialog &dialog) {
        ASSERT_EQ(&dialog, &code);
        shown = code.SynEdit1->toPlainText();
        code.SynEdit1->setPlainText(QStringLiteral("x=1;y=2\n\nMessage(`a;b`)"));
        QTest::mouseClick(code.b_Ok, Qt::LeftButton);
    };
    fill({QStringLiteral("Close"), QStringLiteral("Hide")});
    // Stale text in the code editor proves that it reloads from EditorLines when opened, rather
    // than keeping what it held.
    code.SynEdit1->setPlainText(QStringLiteral("left over"));
    QTest::mouseClick(button("SpeedButton9"), Qt::LeftButton);
    // The global is put back right after the click, before any check can stop the test.
    CodEdit = previous;
    EXPECT_EQ(shown, QStringLiteral("Close\nHide"));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("x=1"), QStringLiteral("y=2"), QStringLiteral("Message(`a;b`)")}));
    expectRowsShowLines();
}

// After the code editor replaces the rows, every row, including one without an icon, must be at
// least as tall as the icon size, and no row may overlap the one above it.
TEST_F(EasyEditorTest, RowsKeepAPicturesHeightAfterTheCodeEditor)
{
    TCodEdit code(&services);
    code.setEventEditor(&editor->EditorLines, [this](QStringList &l) { editor->ShowEditor(l, false); });
    TCodEdit *const previous = CodEdit;
    CodEdit = &code;
    // The first line has no picture of its own (no action makes it), the others have one.
    inOtherWindow = [&](QDialog &) {
        code.SynEdit1->setPlainText(QStringLiteral("STATIC $left\nDEC($left)\nMessage(`Осталось $left сек.`,mtInfo)\nClose"));
        QTest::mouseClick(code.b_Ok, Qt::LeftButton);
    };
    fill({QStringLiteral("Close")});
    editor->resize(680, 560);
    showWindow(editor.get());
    QTest::mouseClick(button("SpeedButton9"), Qt::LeftButton);
    CodEdit = previous;
    ASSERT_EQ(editor->L->topLevelItemCount(), 4);
    ASSERT_TRUE(row(0)->icon(0).isNull());
    ASSERT_FALSE(row(2)->icon(0).isNull());
    // Lets pending layout events run before the row rectangles are read.
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i) {
        const QRect r = editor->L->visualItemRect(row(i));
        EXPECT_GE(r.height(), editor->L->iconSize().height()) << "row " << i;
        if (i > 0) {
            // QRect::bottom() is top + height - 1, so adjacent rows give a top exactly one more
            // than the previous bottom; a smaller top means overlap.
            EXPECT_GE(r.top(), editor->L->visualItemRect(row(i - 1)).bottom()) << "row " << i;
        }
    }
    saveScreenshot(editor.get(), QStringLiteral("easyeditor_rows_after_code_editor.png"));
}

// SetBounds takes optional x, y, width, height and two column widths. Traced: after the second
// call, y, h and cw1 take 70, 560 and 250, while x, w and cw0 keep 40, 700 and 200 from the first
// call.
TEST_F(EasyEditorTest, BoundsAndColumnWidthsComeAndGoThroughTheSettings)
{
    editor->SetBounds({40, 50, 700, 520, 200, 300});
    EasyEditorBounds b = editor->Bounds();
    EXPECT_EQ(std::tuple(*b.x, *b.y, *b.w, *b.h, *b.cw0, *b.cw1), std::tuple(40, 50, 700, 520, 200, 300));
    // A value that is not given keeps the editor's own.
    editor->SetBounds({std::nullopt, 70, std::nullopt, 560, std::nullopt, 250});
    b = editor->Bounds();
    EXPECT_EQ(std::tuple(*b.x, *b.y, *b.w, *b.h, *b.cw0, *b.cw1), std::tuple(40, 70, 700, 560, 200, 250));
}

TEST_F(EasyEditorTest, ABrokenMaskIsReportedOnceAndMatchesNothing)
{
    const QString file = dir.filePath(QStringLiteral("Broken.ini"));
    // The file is written in CP1251. [Bad]'s mask "^(" is not a valid pattern, while [Good]'s
    // "^CLOSE$" must match the line "Close".
    writeCp1251(file, QStringLiteral("[Good]\r\nMask=^CLOSE$\r\nCap=Закрыть\r\n[Bad]\r\nMask=^(\r\nCap=Никогда\r\n"));
    const ActionCatalogue broken = ActionCatalogue::load(file);
    TEasyEditor other(&services, broken);
    QStringList script{QStringLiteral("Close;(")};
    // Filled twice with the same script: the broken mask must be reported once, not once per fill
    // or per line.
    other.ShowEditor(script, false);
    other.ShowEditor(script, false);
    // Lets pending events run before caughtErrors is counted.
    QApplication::processEvents();
    ASSERT_EQ(caughtErrors().size(), 1);
    EXPECT_TRUE(caughtErrors().constFirst().contains(QStringLiteral("[Bad]")));
    // "Close" matches [Good] despite the case difference; "(" matches nothing, since the broken
    // mask matches no line, and falls back to "Line: ".
    EXPECT_EQ(other.L->topLevelItem(0)->text(0), QStringLiteral("Закрыть"));
    EXPECT_EQ(other.L->topLevelItem(1)->text(0), QStringLiteral("Line: "));
}

// Ten rows of mixed kinds, with rows 3 and 4 selected. Each page of PageControl2 is brought to the
// front and saved, and every saved file must load as a non-null image.
TEST_F(EasyEditorTest, ScreenshotsOfEveryPageWithTenRows)
{
    fill({QStringLiteral("// Приветствие и копирование"),
          QStringLiteral("Message(`Добро пожаловать!`,mtInfo)"),
          QStringLiteral("CopyFile(`%SrcDir%\\readme.txt`,`C:\\Temp\\readme.txt`,tcStream)"),
          QStringLiteral("$count=$count+1"),
          QStringLiteral("If ($count>3)"),
          QStringLiteral("{"),
          QStringLiteral("Image_1.NextImage"),
          QStringLiteral("Button_1.Text=`Далее`"),
          QStringLiteral("}"),
          QStringLiteral("Run(`setup.exe`)")});
    editor->resize(680, 560);
    showWindow(editor.get());
    select({3, 4});
    for (int page = 0; page < editor->PageControl2->count(); ++page) {
        editor->PageControl2->setCurrentIndex(page);
        QApplication::processEvents();
        const QString file = saveScreenshot(editor.get(), QStringLiteral("easyeditor_page%1.png").arg(page + 1));
        EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
    }
}
