// The code editor driven with keys and clicks (offscreen): completion lists while typing,
// Apply for the event editor and for other callers, OK and Cancel, file dialogs, and that
// typed text survives dialogs and the pop-up.
#include "scripteditors/codeeditor.h"

#include "common/messages.h"
#include "common/modalhook.h"
#include "common/runstate.h"
#include "editors_fixture.h"
#include "modals.h"
#include "objects/vlnbutton.h"
#include "objects/vlnlabel.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "scripteditors/actioncatalogue.h"
#include "scripteditors/completionpopup.h"
#include "scripteditors/scripttextedit.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// The fixture provides a temporary program folder with a small completion list, a surface holding
// Button_1 and Label_1, and a TCodEdit built over the fake services.
class CodeEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        ProgramDir = programDir.path() + u'/';
        ScriptVersion = QStringLiteral("4.0.0.0");
        // The list is written in Windows-1251 with CRLF line ends; the tests expect its Message(
        // and Close entries among the inserts the pop-up shows.
        test::writeCp1251(programDir.filePath(QStringLiteral("Temples/CompList.lst")),
                          QStringLiteral("Message(\r\n[B]Message[/B](text)\r\nClose\r\nclose the program\r\n"));
        // The controls are children of the services' surface and carry names, which is how
        // Button_1 and Label_1 and their properties appear in the completion lists.
        auto *button = new TVLNButton(&services.surface());
        button->setObjectName(QStringLiteral("Button_1"));
        auto *label = new TVLNLabel(&services.surface());
        label->setObjectName(QStringLiteral("Label_1"));
        editor = std::make_unique<TCodEdit>(&services);
    }

    // Only the program folder and the modal hook are reset here; hooks set inside a test are
    // cleared by that test itself.
    void TearDown() override
    {
        ProgramDir.clear();
        modalHook = nullptr;
    }

    void show(QStringList &lines)
    {
        // The editor holds a pointer to the caller's list, so the list must outlive the showing.
        // OK and Apply write back into that list, as the later tests check.
        editor->Code = &lines;
        test::showWindow(editor.get());
        // Focus goes to the text edit so that key clicks and completion act there.
        editor->SynEdit1->setFocus();
    }

    // Key events go to the text edit itself rather than to the window.
    void type(const QString &text) { QTest::keyClicks(editor->SynEdit1, text); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(editor->SynEdit1, k, mods); }

    // What the pop-up's timer does when it runs out.
    void timerRunsOut()
    {
        // The timer must already be running, armed by the last typed key. execute() then does at
        // once what its timeout would do, so the tests need not wait.
        ASSERT_TRUE(editor->CP->timer()->isActive());
        editor->CP->execute();
    }

    // Answers the editor's file dialogs: `file` is chosen, or with none the dialog is
    // cancelled; the dialog answered is recorded.
    void answerDialogs(const QString &file)
    {
        // This replaces the global modal hook. Each dialog it receives is cast to QFileDialog with
        // static_cast, so only file dialogs may appear while it is set; file is captured by value.
        modalHook = [this, file](QDialog &dialog) {
            answered = dialog.objectName();
            auto &files = static_cast<QFileDialog &>(dialog);
            if (file.isEmpty()) {
                files.reject();
            } else {
                files.selectFile(file);
                dialog.accept();   // checks the name as a click on Open does
            }
        };
    }

    QTemporaryDir programDir;
    QString answered;
    test::FakeEditorServices services;
    std::unique_ptr<TCodEdit> editor;
};

} // namespace

// Each case types into a cleared editor, fires the timer, then checks whether the pop-up opened
// and which inserts it shows. A number, a quoted text or a line comment before the point keeps it
// closed. A word the list cannot resolve, such as Nothing, gets the top-level list of controls and
// commands.
TEST_F(CodeEditorTest, TypingAPointListsWhatTheWordBeforeItHas)
{
    struct Case {
        const char *typed;
        bool opens;
        QStringList listed;
        QStringList absent;
    };
    const Case cases[] = {
        {"Button_1.", true, {"Caption", "Font", "Layout", "CodeList", "Message(", "Close"}, {"Button_1", "Charset"}},
        {"Font.", true, {"Charset", "Color", "Style", "Message("}, {"Caption"}},
        {"x=Label_1.Font.", true, {"Charset", "Size"}, {"Transparent"}},
        {"Label_1.", true, {"Transparent", "Font", "ShadowBlur"}, {"Glyph"}},
        {"Lines.", true, {"Message(", "Close"}, {"Caption", "Button_1"}},
        {"Nothing.", true, {"Button_1", "Label_1", "Message("}, {"Caption"}},
        {"12.", false, {}, {}},
        {"'abc.", false, {}, {}},
        {"//Button_1.", false, {}, {}},
    };
    QStringList lines;
    show(lines);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Clearing between cases keeps one case's text from becoming the word before the next
        // point.
        editor->SynEdit1->clear();
        type(QString::fromUtf8(c.typed));
        timerRunsOut();
        ASSERT_EQ(editor->CP->isOpen(), c.opens);
        const QStringList shown = editor->CP->shownInserts();
        for (const QString &name : c.listed)
            EXPECT_TRUE(shown.contains(name)) << name.toStdString();
        for (const QString &name : c.absent)
            EXPECT_FALSE(shown.contains(name)) << name.toStdString();
        // Escape shuts the list so the next case starts closed; the following check confirms that
        // Escape closes it.
        if (editor->CP->isOpen())
            key(Qt::Key_Escape);
        EXPECT_FALSE(editor->CP->isOpen());
    }
}

TEST_F(CodeEditorTest, TheListFollowsTypingAndCompletes)
{
    QStringList lines;
    show(lines);
    type(QStringLiteral("Button_1."));
    timerRunsOut();
    // Letters typed after the list opens narrow it by prefix regardless of case, so "ca" leaves
    // only Caption; Return then inserts the choice in place of the typed part.
    type(QStringLiteral("ca"));
    EXPECT_EQ(editor->CP->shownInserts(), QStringList{QStringLiteral("Caption")});
    key(Qt::Key_Return);
    EXPECT_FALSE(editor->CP->isOpen());
    EXPECT_EQ(editor->SynEdit1->toPlainText(), QStringLiteral("Button_1.Caption"));

    // An end-of-token character completes first; a point then starts the next list.
    type(QStringLiteral(";Button_1.Fo"));
    EXPECT_FALSE(editor->CP->isOpen());   // typing after the point stopped the timer
    // Ctrl+Space opens the list at once, without the timer, already filtered by "Fo".
    key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(editor->CP->isOpen());
    // The point first completes Fo to Font and is then inserted after it, as the expected text
    // shows.
    type(QStringLiteral("."));
    EXPECT_EQ(editor->SynEdit1->toPlainText(), QStringLiteral("Button_1.Caption;Button_1.Font."));
    timerRunsOut();
    EXPECT_TRUE(editor->CP->shownInserts().contains(QStringLiteral("Charset")));

    // Typing something no entry begins with closes the list; Tab completes.
    type(QStringLiteral("zz"));
    EXPECT_FALSE(editor->CP->isOpen());
    editor->SynEdit1->clear();
    type(QStringLiteral("Butt"));
    key(Qt::Key_Space, Qt::ControlModifier);
    // Without a point the list comes from the top level, so "Butt" matches only Button_1.
    EXPECT_EQ(editor->CP->shownInserts(), QStringList{QStringLiteral("Button_1")});
    key(Qt::Key_Tab);
    EXPECT_EQ(editor->SynEdit1->toPlainText(), QStringLiteral("Button_1"));

    // Moving back before the typed text closes the list.
    type(QStringLiteral("."));
    timerRunsOut();
    // Backspace deletes the point the list was opened after, which moves the cursor before the
    // list's start.
    key(Qt::Key_Backspace);
    EXPECT_FALSE(editor->CP->isOpen());
}

// Apply writes the text back into Code. Only the event editor gets its refill callback, which
// splits commands joined by semicolons; a file keeps its lines as typed, and blank text gives an
// empty list either way.
TEST_F(CodeEditorTest, ApplySplitsOnlyTheEventEditorsLines)
{
    QStringList editorLines;
    int refills = 0;
    // The event editor's ShowEditor(lines, false): split in place, then copied into its list.
    editor->setEventEditor(&editorLines, [&](QStringList &lines) {
        ++refills;
        SplitScriptLines(lines);
        editorLines = lines;
    });
    struct Case {
        const char *what;
        bool eventEditor;
        QString text;
        QStringList code;
        QString shown;
    };
    const Case cases[] = {
        {"blanks", true, QStringLiteral("   \t"), {}, QString()},
        {"two commands", true, QStringLiteral("x=1;y=2"), {"x=1", "y=2"}, QStringLiteral("x=1\ny=2")},
        {"blank lines and semicolons of a file stay", false, QStringLiteral("a\n\n;b "), {"a", "", ";b "},
         QStringLiteral("a\n\n;b ")},
        {"blanks of a file", false, QStringLiteral("  "), {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList fileLines{QStringLiteral("old")};
        editorLines = {QStringLiteral("old")};
        refills = 0;
        // The same editor is shown over either list, and Code decides which one Apply writes. Each
        // round resets both lists to "old", so an untouched list can be recognised.
        show(c.eventEditor ? editorLines : fileLines);
        editor->SynEdit1->setPlainText(c.text);
        QTest::mouseClick(editor->b_Apply, Qt::LeftButton);
        EXPECT_EQ(*editor->Code, c.code);
        EXPECT_EQ(editor->SynEdit1->toPlainText(), c.shown);
        EXPECT_EQ(refills, c.eventEditor ? 1 : 0);
        if (!c.eventEditor) {
            EXPECT_EQ(editorLines, QStringList{QStringLiteral("old")});
        }
        editor->hide();
    }
}

// A quoted text that runs on past its line would take the lines after it (a quote after a
// backslash does not close): OK and Apply warn, naming the line; "No" goes back to it.
TEST_F(CodeEditorTest, WarnsOfAQuotedTextThatRunsPastItsLine)
{
    QStringList editorLines;
    editor->setEventEditor(&editorLines, [&](QStringList &lines) {
        SplitScriptLines(lines);
        editorLines = lines;
    });
    // The helper clicks OK and answers the warning with the given button. It checks the title and
    // that No is the default, and returns the warning text; an empty shot name skips the
    // screenshot.
    const auto pressOkAnswering = [this](QMessageBox::StandardButton button, const QString &shot) {
        QString text;
        test::answerNextModal<QMessageBox>(
            "the warning of the quoted text", [this] { QTest::mouseClick(editor->b_Ok, Qt::LeftButton); },
            [&](QMessageBox &box) {
                text = box.text();
                EXPECT_EQ(box.windowTitle(), QStringLiteral("Проверка скрипта"));
                EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
                if (!shot.isEmpty())
                    test::saveScreenshot(&box, shot);
                box.button(button)->click();
            });
        return text;
    };

    editorLines = {QStringLiteral("Close")};
    show(editorLines);
    // On the second script line the backslash before the closing backtick keeps the backtick from
    // closing, so the quoted text runs on. The warning shows the text with [] after the backslash,
    // the form the next step writes.
    editor->SynEdit1->setPlainText(QStringLiteral("Message(\"start\")\n$p = `C:\\Docs\\`\nMessage($p)\nClose"));
    const QString warning = pressOkAnswering(QMessageBox::No, QStringLiteral("codeeditor_runaway_quote.png"));
    EXPECT_TRUE(warning.contains(QStringLiteral("не закрыт до конца строки 2:"))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("`C:\\Docs\\[]`"))) << warning.toStdString();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editorLines, QStringList{QStringLiteral("Close")});
    // No keeps the dialog open and leaves the list unchanged. It puts the cursor on block 1, the
    // runaway line, since block numbers count from 0.
    EXPECT_EQ(editor->SynEdit1->textCursor().blockNumber(), 1);
    test::saveScreenshot(editor.get(), QStringLiteral("codeeditor_back_on_the_line.png"));

    // Written as the warning says, the text ends on its line: OK says nothing.
    QStringList asked;
    // The hook records the text and answers No, so any warning would be both counted and refused.
    messageBoxHook = [&asked](const QString &, const QString &text, QMessageBox::StandardButtons) {
        asked << text;
        return QMessageBox::No;
    };
    editor->SynEdit1->setPlainText(QStringLiteral("$p = `C:\\Docs\\[]`\nMessage($p)"));
    QTest::mouseClick(editor->b_Apply, Qt::LeftButton);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(editorLines, (QStringList{QStringLiteral("$p = `C:\\Docs\\[]`"), QStringLiteral("Message($p)")}));

    // Two such texts are named together; a text written over two lines on purpose is kept
    // when the user applies anyway.
    editor->SynEdit1->setPlainText(QStringLiteral("$a = `x\\`\n$b = 1`\n$c = \"y\\\"\nClose"));
    QTest::mouseClick(editor->b_Apply, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral("до конца строк 1, 3:"))) << asked.first().toStdString();
    messageBoxHook = nullptr;
    // With the hook cleared the real box appears again. Yes accepts the dialog and keeps the text
    // split across its two lines as written.
    editor->SynEdit1->setPlainText(QStringLiteral("Message(`a\nb`)"));
    pressOkAnswering(QMessageBox::Yes, {});
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(editorLines, (QStringList{QStringLiteral("Message(`a"), QStringLiteral("b`)")}));

    // A script file of the resource editor is checked the same; "No" keeps the file's lines.
    messageBoxHook = [&asked](const QString &, const QString &text, QMessageBox::StandardButtons) {
        asked << text;
        return QMessageBox::No;
    };
    asked.clear();
    QStringList fileLines{QStringLiteral("Close")};
    show(fileLines);
    // In single quotes too, a trailing backslash keeps the quote from closing. This time the file
    // list is shown, and No leaves both the list and the dialog as they were.
    editor->SynEdit1->setPlainText(QStringLiteral("Close\nRun('C:\\')\nHide"));
    QTest::mouseClick(editor->b_Ok, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral("до конца строки 2:"))) << asked.first().toStdString();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(fileLines, QStringList{QStringLiteral("Close")});
    messageBoxHook = nullptr;
}

// The title and label are built from ScriptVersion. Activation calls SetActionNull, closing calls
// SetAction and then BringSurfaceToFront, and only OK adds SetProp after them.
TEST_F(CodeEditorTest, OkAndCancelTellTheMainWindow)
{
    QStringList lines{QStringLiteral("Close")};
    show(lines);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("VLNScript v4.0.0.0"));
    EXPECT_EQ(editor->Label1->text(), QStringLiteral("VLN Script 4.0.0.0"));
    EXPECT_EQ(editor->SynEdit1->toPlainText(), QStringLiteral("Close"));
    editor->FormActivate();
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("SetActionNull")});

    editor->SynEdit1->moveCursor(QTextCursor::End);
    type(QStringLiteral(";Hide"));
    QTest::mouseClick(editor->b_Cancel, Qt::LeftButton);
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Close")});
    EXPECT_EQ(services.calls, (QStringList{"SetActionNull", "SetAction", "BringSurfaceToFront"}));

    services.calls.clear();
    show(lines);   // a new showing reads the list again
    EXPECT_EQ(editor->SynEdit1->toPlainText(), QStringLiteral("Close"));
    editor->FormActivate();
    editor->FormDeactivate();   // another window took the focus
    // Each deactivation adds a SetAction and each activation another SetActionNull, which is why
    // the OK run lists six calls.
    editor->FormActivate();
    editor->SynEdit1->moveCursor(QTextCursor::End);
    type(QStringLiteral(";Hide"));
    QTest::mouseClick(editor->b_Ok, Qt::LeftButton);
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Close;Hide")});
    EXPECT_EQ(services.calls, (QStringList{"SetActionNull", "SetAction", "SetActionNull", "SetAction",
                                           "BringSurfaceToFront", "SetProp"}));
}

// Text typed before the pop-up and a cancelled file dialog survives, and typing resumes at the
// cursor. The final line contains only what was typed, with nothing inserted by the dismissed list
// or the cancelled open.
TEST_F(CodeEditorTest, TypedTextOutlivesDialogsAndThePopup)
{
    QStringList lines{QStringLiteral("Close")};
    show(lines);
    editor->SynEdit1->moveCursor(QTextCursor::End);
    type(QStringLiteral(";Button_1."));
    timerRunsOut();
    ASSERT_TRUE(editor->CP->isOpen());
    key(Qt::Key_Escape);
    answerDialogs(QString());   // the file dialog is cancelled
    QTest::mouseClick(editor->SpeedButton7, Qt::LeftButton);
    EXPECT_EQ(answered, QStringLiteral("ShowOpen"));
    EXPECT_FALSE(editor->ShowOpen->isVisible());
    // The window is activated and the activation handler run as after a real dialog closes;
    // pending events are processed before typing continues.
    editor->activateWindow();
    editor->FormActivate();
    QApplication::processEvents();
    type(QStringLiteral("Hide"));
    QTest::mouseClick(editor->b_Ok, Qt::LeftButton);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Close;Button_1.Hide")});
}

TEST_F(CodeEditorTest, OpensAndSavesWindows1251Files)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("script.txt"));
    QStringList lines;
    show(lines);
    editor->SynEdit1->setPlainText(QStringLiteral("Message(\"Привет\")\nClose"));
    answerDialogs(file);
    QTest::mouseClick(editor->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(answered, QStringLiteral("ShowSave"));
    // The file holds the text in Windows-1251 with CRLF after every line, including the last.
    EXPECT_EQ(readFileBytes(file), QByteArray("Message(\"\xCF\xF0\xE8\xE2\xE5\xF2\")\r\nClose\r\n"));

    QTest::mouseClick(editor->SpeedButton6, Qt::LeftButton);
    EXPECT_TRUE(editor->SynEdit1->toPlainText().isEmpty());
    // The button that empties the text does so as a separate undoable edit, so one undo brings the
    // text back.
    editor->SynEdit1->undo();   // clearing is an edit of its own
    EXPECT_EQ(editor->SynEdit1->toPlainText(), QStringLiteral("Message(\"Привет\")\nClose"));

    editor->SynEdit1->clear();
    QTest::mouseClick(editor->SpeedButton7, Qt::LeftButton);
    EXPECT_EQ(answered, QStringLiteral("ShowOpen"));
    // Opening the saved file gives back the original two lines with the line ends stripped.
    EXPECT_EQ(editor->SynEdit1->lines(), (QStringList{QStringLiteral("Message(\"Привет\")"), QStringLiteral("Close")}));
}

// Ctrl+F1 hands the language's user's guide to the desktop, as "Справка" does; F1 alone is
// not the editor's, and a guide that is missing is reported before it is handed over.
TEST_F(CodeEditorTest, ContextHelpKeyOpensTheUsersGuideOfTheLanguage)
{
    // Both hooks record instead of showing anything: the desktop hook reports success and the
    // message hook answers Ok.
    QStringList opened, messages;
    desktopOpenHook = [&opened](const QString &target) {
        opened << target;
        return true;
    };
    messageBoxHook = [&messages](const QString &, const QString &text, QMessageBox::StandardButtons) {
        messages << text;
        return QMessageBox::Ok;
    };
    QStringList lines{QStringLiteral("Close")};
    show(lines);
    // With no guide in the program folder the message is shown, and a path ending in /Help.chm is
    // still handed to the desktop.
    key(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Help not found!")});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.at(0).endsWith(QStringLiteral("/Help.chm"))) << opened.at(0).toStdString();

    // The folders as shipped, found whatever the case of their names.
    test::writeCp1251(programDir.filePath(QStringLiteral("language/russian (ru)/HELP.CHM")), QStringLiteral("x"));
    opened.clear();
    messages.clear();
    // F1 without Ctrl opens nothing.
    key(Qt::Key_F1);
    EXPECT_TRUE(opened.isEmpty());
    key(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_TRUE(messages.isEmpty());
    // The lower-case folder names and upper-case file name are found as they are on disk, and that
    // exact path is handed over; the script list stays untouched.
    EXPECT_EQ(opened, QStringList{programDir.filePath(QStringLiteral("language/russian (ru)/HELP.CHM"))});
    EXPECT_EQ(lines, QStringList{QStringLiteral("Close")});
    desktopOpenHook = nullptr;
    messageBoxHook = nullptr;
}

// The test loads the shipped completion list, opens the list after Button_1. on a new last line,
// checks the gutter and pop-up sizes against their constants and saves a screenshot.
TEST_F(CodeEditorTest, ScreenshotWithHighlightingAndTheList)
{
    // The shipped completion list and a script with every kind of stretch.
    ProgramDir = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/");
    // The lines cover a block comment, a condition, braces, strings, variables, a line comment and
    // quoted paths with backslashes.
    QStringList lines{
        QStringLiteral("/* Кнопка: показать время */"),
        QStringLiteral("If (Label_1.Visible==TRUE)"),
        QStringLiteral("{"),
        QStringLiteral("  $text = \"Сейчас \" . $TIME$"),
        QStringLiteral("  Message($text, mtInfo)"),
        QStringLiteral("  $count = $count + 1 // счётчик"),
        QStringLiteral("}"),
        QStringLiteral("else"),
        QStringLiteral("  CopyFile(\"C:\\a.txt\",\"D:\\b.txt\",tcStream)"),
    };
    show(lines);
    editor->SynEdit1->moveCursor(QTextCursor::End);
    key(Qt::Key_Return);
    type(QStringLiteral("Button_1."));
    timerRunsOut();
    ASSERT_TRUE(editor->CP->isOpen());
    // The gutter is at least its minimum width, and the pop-up is exactly its fixed width.
    EXPECT_GE(editor->SynEdit1->gutterWidth(), ScriptTextEdit::kGutterMinWidth);
    EXPECT_EQ(editor->CP->width(), CompletionPopup::kWidth);
    const QString path = test::saveScreenshot(editor.get(), QStringLiteral("codeeditor.png"));
    EXPECT_FALSE(QImage(path).isNull());
}
