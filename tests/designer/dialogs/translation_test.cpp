// The translation engine on windows made for the test, and on the designer's own windows.
#include "builder/form6.h"
#include "common/modalhook.h"
#include "designer/designerstate.h"
#include "designer/designerwindows.h"
#include "designer/dialogs/daytip.h"
#include "designer/dialogs/swftoexe.h"
#include "designer/dialogs/translation.h"
#include "designer/shell/maincommands.h"
#include "designer/shell/mainwindow.h"
#include "designer_fixture.h"
#include "scripteditors/fixedactions.h"
#include "startup_fixture.h"
#include "text/cp1251.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// Creates a widget from the given arguments, passing the parent last as Qt constructors take it,
// and names it. The object name is the section name a language file uses.
template <typename T, typename... Args>
T *make(QWidget *parent, const char *name, Args &&...args)
{
    // Owned by the parent, so SampleWindow keeps the result as a plain pointer and never deletes
    // it.
    auto *w = new T(std::forward<Args>(args)..., parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A window with one component of each kind the language files name.
struct SampleWindow {
    // Its object name, Sample, selects Sample.lng, and it owns every component below.
    QWidget window;
    QLabel *label;
    QPushButton *button;
    QComboBox *combo;
    QComboBox *fixedCombo;
    QListWidget *list;
    QLineEdit *edit;
    QPlainTextEdit *memo;
    QTabWidget *tabs;
    QWidget *page;
    QMenu *menu;
    QAction *action;
    // The component tagged not to be translated.
    QLabel *keep;

    SampleWindow()
    {
        window.setObjectName(QStringLiteral("Sample"));
        window.setWindowTitle(QStringLiteral("Окно"));
        label = make<QLabel>(&window, "Label1", QStringLiteral("Имя:"));
        button = make<QPushButton>(&window, "Button1", QStringLiteral("Закрыть"));
        combo = make<QComboBox>(&window, "ComboBox1");
        combo->addItems({QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")});
        // Index 1 is selected so the tests can check that replacing the items keeps the selection.
        combo->setCurrentIndex(1);
        fixedCombo = make<QComboBox>(&window, "ComboBox2");
        // No language file in these tests has a section for it, so it shows that lists without a
        // section stay as they are.
        fixedCombo->addItems({QStringLiteral("Left"), QStringLiteral("Right")});
        list = make<QListWidget>(&window, "ListBox1");
        list->addItems({QStringLiteral("a"), QStringLiteral("b")});
        list->setCurrentRow(1);
        edit = make<QLineEdit>(&window, "Edit1", QStringLiteral("текст"));
        memo = make<QPlainTextEdit>(&window, "Memo1", QStringLiteral("строка 1\nстрока 2"));
        tabs = make<QTabWidget>(&window, "PageControl1");
        // Made without a parent; addTab puts it under the tab widget.
        page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet1"));
        tabs->addTab(page, QStringLiteral("Свойства"));
        // Parented to the window but not put in the layout, which takes only the widgets listed
        // below. Its action Exit1 is still expected to count as a component of the window.
        menu = make<QMenu>(&window, "File1", QStringLiteral("Файл"));
        action = menu->addAction(QStringLiteral("Выход"));
        action->setObjectName(QStringLiteral("Exit1"));
        keep = make<QLabel>(&window, "Label2", QStringLiteral("Не переводить"));
        // The Tag property marks this label to keep its texts.
        keep->setProperty("Tag", kNotTranslatedTag);
        auto *column = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(button), static_cast<QWidget *>(combo),
                           static_cast<QWidget *>(fixedCombo), static_cast<QWidget *>(list), static_cast<QWidget *>(edit),
                           static_cast<QWidget *>(memo), static_cast<QWidget *>(tabs), static_cast<QWidget *>(keep)})
            column->addWidget(w);
    }
};

// Each test gets a temporary program folder with an empty Language/Test (TS) folder, that language
// selected and interface character set 1. TearDown unregisters the windows and restores Russian
// (RU) with set 1.
class Translation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramDir = withTrailingSlash(tmp.path());
        LanguageName = QStringLiteral("Test (TS)");
        UICharSet = 1;
        // Files written into folder() are the ones TranslateAllForms reads through
        // LanguageFolder().
        QDir().mkpath(folder());
    }
    void TearDown() override
    {
        // Drops the registered windows; the SampleWindow objects they point to are destroyed at
        // the end of each test.
        ClearDesignerWindows();
        LanguageName = QStringLiteral("Russian (RU)");
        UICharSet = 1;
    }
    QString folder() const { return tmp.filePath(QStringLiteral("Language/Test (TS)")); }
    // Adds a slash only when one is missing, so a path already ending in / is not doubled.
    static QString withTrailingSlash(const QString &p) { return p.endsWith(u'/') ? p : p + u'/'; }
    // Writes <window>.lng with CR LF after every line, including the last, encoded in the given
    // code page (Windows-1251 unless another is named).
    void writeLanguageFile(const QString &window, const QStringList &lines, const char *codePage = "windows-1251")
    {
        QStringEncoder encoder(codePage);
        QFile f(folder() + u'/' + window + QStringLiteral(".lng"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encoder.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    QTemporaryDir tmp;
};

TEST_F(Translation, EveryKindOfComponentTakesItsTexts)
{
    SampleWindow s;
    // Only registered windows are translated.
    RegisterDesignerWindow(&s.window);
    // Keys used: c is the caption, h the tool tip, iN the list items counted from 1, t the edit
    // text, and CHR_SET in [form] the font character set.
    writeLanguageFile(QStringLiteral("Sample"),
                      {"[form]", "c=\"Window\"", "h=\"A window\"", "CHR_SET=\"204\"",
                       "[Label1]", "c=\"Name:\"", "h=\"Your name\"",
                       "[Button1]", "c=\"Close\"",
                       "[ComboBox1]", "i1=\"one\"", "i2=\"two\"", "i3=\"three\"",
                       "[ListBox1]", "i1=\"x\"", "i2=\"y\"", "i3=\"z\"",
                       "[Edit1]", "t=\"text\"",
                       "[Memo1]", "i1=\"line 1\"", "i2=\"line 2\"", "i3=\"line 3\"",
                       "[TabSheet1]", "c=\"Properties\"",
                       "[File1]", "c=\"File\"",
                       "[Exit1]", "c=\"Exit\"", "h=\"Leave\"",
                       "[Label2]", "c=\"Translated anyway\""});
    // Reads each registered window's file from the language folder and applies it to that window's
    // components.
    TranslateAllForms(LanguageFolder());

    EXPECT_EQ(s.window.windowTitle(), QStringLiteral("Window"));
    EXPECT_EQ(s.window.toolTip(), QStringLiteral("A window"));
    EXPECT_EQ(s.label->text(), QStringLiteral("Name:"));
    EXPECT_EQ(s.label->toolTip(), QStringLiteral("Your name"));
    EXPECT_EQ(s.button->text(), QStringLiteral("Close"));
    // The three items are replaced while the current index stays at 1.
    EXPECT_EQ(s.combo->itemText(2), QStringLiteral("three"));
    EXPECT_EQ(s.combo->currentIndex(), 1) << "the selected index is kept";
    // The list had two items and takes the three of its section, keeping row 1 selected.
    EXPECT_EQ(s.list->count(), 3);
    EXPECT_EQ(s.list->currentRow(), 1);
    EXPECT_EQ(s.edit->text(), QStringLiteral("text"));
    // The memo's lines come from i1, i2 and i3, joined with newlines.
    EXPECT_EQ(s.memo->toPlainText(), QStringLiteral("line 1\nline 2\nline 3"));
    // A tab sheet's caption becomes the text of its tab.
    EXPECT_EQ(s.tabs->tabText(0), QStringLiteral("Properties"));
    EXPECT_EQ(s.menu->title(), QStringLiteral("File"));
    EXPECT_EQ(s.action->text(), QStringLiteral("Exit"));
    EXPECT_EQ(s.action->toolTip(), QStringLiteral("Leave"));
    // Tag 1989 keeps the texts, but every font takes the window's character set.
    EXPECT_EQ(s.keep->text(), QStringLiteral("Не переводить"));
    // Every component checked here takes charset 204 from CHR_SET, including the tab page and the
    // tagged label.
    for (QWidget *w : {&s.window, static_cast<QWidget *>(s.keep), static_cast<QWidget *>(s.label),
                       static_cast<QWidget *>(s.memo), static_cast<QWidget *>(s.page)})
        EXPECT_EQ(FontCharset(w), 204) << w->objectName().toStdString();
    // Untouched by the file: the fixed list without a section.
    EXPECT_EQ(s.fixedCombo->count(), 2);
}

TEST_F(Translation, ListsChangeOnlyWithTheirSection)
{
    struct Case {
        const char *name;
        QStringList file;
        int comboCount, listCount;
    };
    // Expected counts: 0, because items are read from i1 on; 1, because i1 is taken and the
    // missing i2 stops the list before i3; 3 and 2 unchanged; 1 through a lower-case section name.
    const Case cases[] = {
        {"a section without i1 empties the combo box", {"[ComboBox1]", "c=\"ignored\""}, 0, 2},
        {"a gap ends the list", {"[ListBox1]", "i1=\"p\"", "i3=\"r\""}, 3, 1},
        {"lists without a section stay", {"[form]", "c=\"Window\""}, 3, 2},
        {"section names match without regard to case", {"[combobox1]", "i1=\"only\""}, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SampleWindow s;
        RegisterDesignerWindow(&s.window);
        writeLanguageFile(QStringLiteral("Sample"), c.file);
        TranslateAllForms(LanguageFolder());
        EXPECT_EQ(s.combo->count(), c.comboCount);
        EXPECT_EQ(s.list->count(), c.listCount);
        // Cleared within the iteration, before s is destroyed at its end.
        ClearDesignerWindows();
    }
}

TEST_F(Translation, LineBreaksOfTheFileShowAsLineBreaks)
{
    // The store reads a written CR LF back as one CR; Qt breaks lines at LF only.
    SampleWindow s;
    RegisterDesignerWindow(&s.window);
    // ~#13~#10 and a lone ~#13 are written into the file as they stand.
    writeLanguageFile(QStringLiteral("Sample"), {"[Button1]", "c=\"Load~#13~#10from WEB\"", "h=\"one~#13two\""});
    TranslateAllForms(LanguageFolder());
    // CR LF gives a single line break, not two.
    EXPECT_EQ(s.button->text(), QStringLiteral("Load\nfrom WEB"));
    // A lone CR also becomes a line break.
    EXPECT_EQ(s.button->toolTip(), QStringLiteral("one\ntwo"));
}

TEST_F(Translation, WindowsWithTag1989OrWithoutAFileStayAsTheyAre)
{
    SampleWindow tagged, unnamed;
    // The Tag is on the whole window rather than on one component.
    tagged.window.setProperty("Tag", kNotTranslatedTag);
    // Renamed, so it would need Other.lng, which is never written.
    unnamed.window.setObjectName(QStringLiteral("Other"));
    RegisterDesignerWindow(&tagged.window);
    RegisterDesignerWindow(&unnamed.window);
    writeLanguageFile(QStringLiteral("Sample"), {"[form]", "c=\"Window\"", "CHR_SET=\"204\"", "[Label1]", "c=\"Name:\""});
    TranslateAllForms(LanguageFolder());
    EXPECT_EQ(tagged.window.windowTitle(), QStringLiteral("Окно"));
    EXPECT_EQ(tagged.label->text(), QStringLiteral("Имя:"));
    // Even CHR_SET is not applied to the tagged window, unlike a tagged component inside a
    // translated window.
    EXPECT_EQ(FontCharset(tagged.label), 1);
    EXPECT_EQ(unnamed.label->text(), QStringLiteral("Имя:"));
}

TEST_F(Translation, TextsAreReadInTheCodePageOfTheirCharacterSet)
{
    struct Case {
        const char *name;
        int uiCharSet;
        const char *chrSet;    // nullptr: the key is missing
        const char *codePage;
        QString caption;
    };
    // Each caption is written in the code page of its set, so reading it back unchanged shows the
    // set chose the decoder. Set 161 reads as Windows-1253; with no CHR_SET, UICharSet 0 reads as
    // Windows-1252; set 2 falls back to Windows-1251.
    const Case cases[] = {
        {"Greek", 1, "161", "windows-1253", QStringLiteral("Κλείσιμο")},
        {"western without CHR_SET, from the interface's set", 0, nullptr, "windows-1252", QStringLiteral("Fermé")},
        {"Russian", 1, "204", "windows-1251", QStringLiteral("Закрыть окно")},
        {"a set without a code page of its own reads as Windows-1251", 1, "2", "windows-1251", QStringLiteral("Ёлка")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UICharSet = c.uiCharSet;
        SampleWindow s;
        RegisterDesignerWindow(&s.window);
        QStringList lines = {"[Button1]", QStringLiteral("c=\"") + c.caption + u'"'};
        if (c.chrSet)
            lines = QStringList{"[form]", QStringLiteral("CHR_SET=\"%1\"").arg(QLatin1String(c.chrSet))} + lines;
        writeLanguageFile(QStringLiteral("Sample"), lines, c.codePage);
        TranslateAllForms(LanguageFolder());
        EXPECT_EQ(s.button->text(), c.caption);
        // The font takes CHR_SET when the file gives one, and the interface's set otherwise.
        EXPECT_EQ(FontCharset(s.button), c.chrSet ? QString::fromLatin1(c.chrSet).toInt() : c.uiCharSet);
        ClearDesignerWindows();
    }
}

TEST_F(Translation, OtherWindowsInsideAWindowKeepTheirOwnComponents)
{
    SampleWindow outer;
    // Qt::Dialog makes this child a separate window. Its label shares the name Label1 with the
    // outer window's label.
    auto *dialog = new QWidget(&outer.window, Qt::Dialog);
    auto *inner = make<QLabel>(dialog, "Label1", QStringLiteral("внутри"));
    RegisterDesignerWindow(&outer.window);
    // Component collection stops at the child window, so the inner label is not translated along
    // with the outer one.
    EXPECT_FALSE(WindowComponents(&outer.window).contains(inner));
    // Menu actions are not widgets, yet they are collected with the window's components.
    EXPECT_TRUE(WindowComponents(&outer.window).contains(outer.action)) << "menus belong to their window";
    writeLanguageFile(QStringLiteral("Sample"), {"[Label1]", "c=\"Name:\""});
    TranslateAllForms(LanguageFolder());
    EXPECT_EQ(outer.label->text(), QStringLiteral("Name:"));
    EXPECT_EQ(inner->text(), QStringLiteral("внутри"));
}

// The designer's own windows, translated at the end of start-up.
using StartupLanguage = test::ProgramFolderTest;

TEST_F(StartupLanguage, WindowsOfStartupAreTranslatedAndTheMainCaptionIsSetLast)
{
    // Prepares a program folder that starts in English (EN) and writes language files for five
    // windows made during start-up.
    addRuntimeModule();
    writeQuietConfig({QStringLiteral("lng=English (EN)")});
    writeLines(QStringLiteral("Language/English (EN)/d_DayTip.lng"),
               {"[form]", "c=\"Tip of the day\"", "[CheckBox1]", "c=\"Show at start\"", "[BitBtn2]", "c=\"Next tip\""});
    writeLines(QStringLiteral("Language/English (EN)/Form1.lng"),
               {"[form]", "c=\"Designer\"", "[N89]", "c=\"Environment folders\""});
    writeLines(QStringLiteral("Language/English (EN)/Form6.lng"), {"[BitBtn4]", "c=\"Folders\""});
    writeLines(QStringLiteral("Language/English (EN)/About.lng"), {"[form]", "c=\"About\""});
    writeLines(QStringLiteral("Language/English (EN)/d_SwfToExe.lng"), {"[form]", "c=\"SWF to EXE\""});
    ASSERT_TRUE(start());
    ASSERT_NE(d_DayTip, nullptr);
    EXPECT_EQ(d_DayTip->windowTitle(), QStringLiteral("Tip of the day"));
    EXPECT_EQ(d_DayTip->CheckBox1->text(), QStringLiteral("Show at start"));
    EXPECT_EQ(d_DayTip->BitBtn2->text(), QStringLiteral("Next tip"));
    // Form1.lng gives Designer, but the main caption is set after translation to a fixed name
    // followed by ProgramVersion.
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Vorlane VRL ") + ProgramVersion);
    // The environment folders' menu item and compile settings button, like every command.
    EXPECT_EQ(Form1->commands()->action(QStringLiteral("N89"))->text(), QStringLiteral("Environment folders"));
    // Form6's BitBtn4 takes its caption from Form6.lng.
    EXPECT_EQ(Form6->BitBtn4->text(), QStringLiteral("Folders"));
    EXPECT_EQ(FindDesignerWindow(QStringLiteral("About"))->windowTitle(), QStringLiteral("О программе"))
        << "the about box carries Tag 1989";

    // A window made later is not translated.
    QString swfTitle;
    modalHook = [&swfTitle](QDialog &dialog) { swfTitle = dialog.windowTitle(); };
    // Made now, after start-up translation: d_SwfToExe.lng exists, but the title stays in Russian.
    ShowSwfToExe(Form1);
    EXPECT_EQ(swfTitle, QStringLiteral("Конвертатор SWF -> EXE"));
}

TEST_F(StartupLanguage, WindowsAreListedInCreationOrder)
{
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());
    QStringList names;
    // DesignerWindows returns the registered windows in the order they were registered.
    for (QWidget *w : DesignerWindows())
        names << w->objectName();
    // Four action dialogs have their own lines; the others come at the line of their base.
    const QStringList early{"f_ExtractFile", "f_LineCode", "f_LoadFile", "f_SaveFile"};
    // FixedActionFormNames gives the block's order. The four early names are removed so they are
    // not expected twice.
    QStringList actions = FixedActionFormNames();
    for (const QString &name : early)
        actions.removeAll(name);
    EXPECT_EQ(names, (QStringList{"Form1", "LoadProject", "e_DllModuls", "FontDlg", "NewTemp", "FastChange", "InfoFile",
                                  "ObjectInspector", "ReplaceProject", "f_ExtractFile", "d_AddCur", "d_DayTip",
                                  "m_ResEdit", "d_EditButton", "RichEditor", "d_Excaption", "d_BugReport",
                                  "d_AdvActions", "d_RegActions", "f_LineCode", "d_ActionBuilder", "f_LoadFile",
                                  "f_SaveFile", "scriptPak", "fmPicView", "CodEdit", "Form5", "Form2"}
                      + actions
                      + QStringList{"PropObj", "Archiv_Progress", "SelFiles", "d_MiniHelp", "Form6", "Sound", "Temples",
                                    "EasyEditor", "obj_select", "SkinMaster", "About", "FORM_PROP", "Lng", "d_Anchors",
                                    "ItemsEditor", "Var_Temp", "Form20"}));
}

} // namespace
