// The text editor and its component: the field form of the text, OK and the cancel value,
// Windows-1251 text files, and the memo's tool buttons.
#include "common/klvtextdialog.h"
#include "common/klvtextdialogfrm.h"
#include "common/messages.h"
#include "platform/files.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include "common_fixture.h"
#include "modals.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vrl;
using namespace vrl::test;

namespace {

using FormAction = std::function<void(TKLVTextDialogFrm &)>;

// Answers the editor with `act` and a file dialog inside it with `path` (empty: cancelled)
// under the name filter `filter`.
ModalHook editor(FormAction act, QString path = {}, int filter = 0)
{
    // The hook tells the dialogs apart by type: the editor form runs act, and a file dialog opened
    // from inside it gets the filter and file.
    return [=](QDialog &dialog) {
        if (auto *form = qobject_cast<TKLVTextDialogFrm *>(&dialog)) {
            act(*form);
        } else if (auto *files = qobject_cast<QFileDialog *>(&dialog); files && !path.isEmpty()) {
            // The filter is chosen before the file so the save code sees it. With filter 1, "All",
            // no .txt is added.
            files->selectNameFilter(files->nameFilters().at(filter));
            files->selectFile(path);
            static_cast<QDialog *>(files)->accept(); // QFileDialog hides accept()
        }
    };
}

// Clicks the button as a user would, so OK goes through the button's own click path.
void ok(TKLVTextDialogFrm &form)
{
    mouseClick(form.OkBtn);
}

// The editor's open button, the file `path` chosen, then OK.
ModalHook openAndAccept(const QString &path)
{
    // Clicking Open shows a file dialog, which this same hook answers with path. OK then closes
    // the editor with the loaded text.
    return editor(
        [](TKLVTextDialogFrm &f) {
            mouseClick(f.OpenBtn);
            ok(f);
        },
        path);
}

// Each test needs the application object before any widget can be built.
class TextDialog : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
};

} // namespace

TEST_F(TextDialog, FormLayout)
{
    TKLVTextDialog dialog;
    TKLVTextDialogFrm &form = *dialog.form();
    EXPECT_EQ(form.windowTitle(), "Text editor");
    EXPECT_EQ(form.size(), QSize(449, 300));
    EXPECT_EQ(form.minimumSize(), QSize(449, 150));
    EXPECT_EQ(form.font().family(), "Verdana");
    EXPECT_EQ(form.OkBtn->text(), "OK");
    EXPECT_EQ(form.CancelBtn->text(), "Cancel");
    EXPECT_EQ(form.CancelBtn->size(), QSize(89, 25));
    for (QToolButton *b : {form.OpenBtn, form.SaveBtn, form.CutBtn, form.CopyBtn, form.PasteBtn,
                           form.ClearBtn, form.UndoBtn})
        EXPECT_EQ(b->size(), QSize(25, 25)) << b->objectName().toStdString();
    // The two dialogs differ in wording: "Text files" for opening, "Text file" for saving.
    EXPECT_EQ(form.OpenDialog()->nameFilters(), QStringList({"Text files (*.txt)", "All (*)"}));
    EXPECT_EQ(form.SaveDialog()->nameFilters(), QStringList({"Text file (*.txt)", "All (*)"}));

    // Each {#13} becomes a line break in the memo, so the screenshot shows four lines, one of them
    // empty.
    dialog.putText(QStringLiteral("Первая строка{#13}Вторая строка{#13}{#13}Последняя"));
    const ModalAnswer answer([](QDialog &d) {
        saveScreenshot(d, QStringLiteral("textdialog"));
        ok(static_cast<TKLVTextDialogFrm &>(d));
    });
    EXPECT_TRUE(dialog.Execute());
}

TEST_F(TextDialog, TextAndTextNormal)
{
    // {#13}, {#10} and the pair {#13}{#10} each become one line break. TextNormal writes it as
    // CRLF and Text writes it back as {#13} alone: "a{#10}b{#13}" shows "a\nb\n", gives
    // "a\r\nb\r\n" and returns as "a{#13}b{#13}".
    struct Case { const char *text, *memo, *normal, *field; } cases[] = {
        // Text set -> memo shown -> TextNormal after OK -> Text after OK
        {"a{#13}b", "a\nb", "a\r\nb", "a{#13}b"},
        {"a{#13}{#10}b", "a\nb", "a\r\nb", "a{#13}b"},
        {"a{#10}b{#13}", "a\nb\n", "a\r\nb\r\n", "a{#13}b{#13}"},
        {"plain", "plain", "plain", "plain"},
    };
    for (const Case &c : cases) {
        TKLVTextDialog dialog;
        dialog.putText(QString::fromUtf8(c.text));
        // TextNormal is already in CRLF form before Execute, so it is derived from Text and not
        // only from the memo.
        EXPECT_EQ(dialog.getTextNormal().toStdString(), QString::fromUtf8(c.normal).toStdString()) << c.text;
        QString memo;
        const ModalAnswer answer([&](QDialog &d) {
            auto &form = static_cast<TKLVTextDialogFrm &>(d);
            memo = form.Memo->toPlainText();
            ok(form);
        });
        EXPECT_TRUE(dialog.Execute()) << c.text;
        EXPECT_EQ(memo.toStdString(), c.memo) << c.text;
        EXPECT_EQ(dialog.getTextNormal().toStdString(), c.normal) << c.text;
        EXPECT_EQ(dialog.getText().toStdString(), c.field) << c.text;
    }
}

TEST_F(TextDialog, ExecuteResults)
{
    struct Case {
        const char *name;
        FormAction act;
        bool result;
        // Every way of leaving without OK, and OK on the cancel value itself, returns false and
        // leaves the cancel value "@@@#$-1" in Text.
        const char *text; // Text afterwards (set to "old{#13}text" before)
    } cases[] = {
        {"OK", [](TKLVTextDialogFrm &f) { ok(f); }, true, "old{#13}text"},
        {"typed and OK", [](TKLVTextDialogFrm &f) {
             f.Memo->selectAll();
             QTest::keyClicks(f.Memo, QStringLiteral("new"));
             ok(f);
         }, true, "new"},
        {"Cancel", [](TKLVTextDialogFrm &f) { mouseClick(f.CancelBtn); }, false, "@@@#$-1"},
        {"Escape", [](TKLVTextDialogFrm &f) { QTest::keyClick(f.Memo, Qt::Key_Escape); }, false, "@@@#$-1"},
        {"closed", [](TKLVTextDialogFrm &f) { f.close(); }, false, "@@@#$-1"},
        // The cancel value typed and confirmed counts as a cancel.
        {"cancel value confirmed", [](TKLVTextDialogFrm &f) {
             f.Memo->setPlainText(QStringLiteral("@@@#$-1"));
             ok(f);
         }, false, "@@@#$-1"},
    };
    for (const Case &c : cases) {
        TKLVTextDialog dialog;
        dialog.putText(QStringLiteral("old{#13}text"));
        const ModalAnswer answer([&](QDialog &d) { c.act(static_cast<TKLVTextDialogFrm &>(d)); });
        EXPECT_EQ(dialog.Execute(), c.result) << c.name;
        EXPECT_EQ(dialog.getText().toStdString(), c.text) << c.name;
    }

    // The real modal loop, answered once the window runs.
    TKLVTextDialog dialog;
    dialog.putText(QStringLiteral("timer"));
    // Here Execute runs inside answerNextModal, and the answer clicks OK on dialog.form() once the
    // editor window is running. Nothing is typed, so Text stays "timer".
    answerNextModal<QDialog>(
        "the text editor", [&] { EXPECT_TRUE(dialog.Execute()); }, [&](QDialog &) { ok(*dialog.form()); });
    EXPECT_EQ(dialog.getText(), "timer");
}

TEST_F(TextDialog, OpenReadsWindows1251)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    // The file holds Windows-1251 bytes ending in CRLF. After loading, TextNormal no longer has
    // the final CRLF.
    writeFileAtomically(path, toCp1251(QStringLiteral("Привет\r\nмир\r\n")));
    TKLVTextDialog dialog;
    dialog.putText(QStringLiteral("old"));
    const ModalAnswer answer(openAndAccept(path));
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.getTextNormal(), QStringLiteral("Привет\r\nмир"));

    // A cancelled open dialog keeps the memo.
    const ModalAnswer cancelled(editor([](TKLVTextDialogFrm &f) {
        mouseClick(f.OpenBtn);
        ok(f);
    }));
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.getTextNormal(), QStringLiteral("Привет\r\nмир"));

    // LoadFromFile can be called on the form directly. A missing file throws EFOpenError.
    EXPECT_THROW(dialog.form()->LoadFromFile(dir.filePath(QStringLiteral("missing.txt"))), EFOpenError);
}

// A pipe or a link to a device chosen to be opened is refused with a message naming it before
// anything is read (reading it might never end); the memo keeps its text.
TEST_F(TextDialog, OpenRefusesDevicesAndPipes)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.txt"));
    // A named pipe and a symbolic link to /dev/zero. Reading either could block or never end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zeros = dir.filePath(QStringLiteral("zeros.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeros));
    for (const QString &path : {pipe, zeros}) {
        SCOPED_TRACE(path.toStdString());
        QStringList shown;
        // Captures each message instead of showing a box. The hook is cleared right after Execute,
        // so it stays installed for this iteration only.
        messageBoxHook = [&](const QString &, const QString &text, QMessageBox::StandardButtons) {
            shown << text;
            return QMessageBox::Ok;
        };
        TKLVTextDialog dialog;
        dialog.putText(QStringLiteral("old"));
        const ModalAnswer answer(openAndAccept(path));
        EXPECT_TRUE(dialog.Execute());
        messageBoxHook = nullptr;
        EXPECT_EQ(dialog.getTextNormal(), QStringLiteral("old"));
        EXPECT_EQ(shown, QStringList{"\"" + path + "\" - не файл и не папка (устройство, канал или сокет): его нельзя "
                                     "добавить в проект."});
    }
}

TEST_F(TextDialog, SaveWritesWindows1251AndAddsTxt)
{
    // With filter 0, ".txt" is added unless the name already ends in exactly ".txt": "out.TXT"
    // becomes "out.TXT.txt". With filter 1 the name is kept as typed.
    struct Case { const char *typed; int filter; const char *written; } cases[] = {
        {"out", 0, "out.txt"},
        {"out.txt", 0, "out.txt"},
        {"out.TXT", 0, "out.TXT.txt"},   // only exactly ".txt" counts
        {"out.log", 0, "out.log.txt"},
        {"out.log", 1, "out.log"},       // "All": as typed
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        TKLVTextDialog dialog;
        dialog.putText(QStringLiteral("Строка{#13}вторая"));
        const ModalAnswer answer(editor(
            [](TKLVTextDialogFrm &f) {
                // Save writes the file at once, so it exists even though the editor is then
                // cancelled. Execute's result is not checked.
                mouseClick(f.SaveBtn);
                mouseClick(f.CancelBtn);
            },
            dir.filePath(QString::fromLatin1(c.typed)), c.filter));
        dialog.Execute();
        const QString written = dir.filePath(QString::fromLatin1(c.written));
        ASSERT_TRUE(QFile::exists(written)) << c.typed << " / " << c.filter;
        // {#13} is written as CRLF, and a final CRLF is added after the last line.
        EXPECT_EQ(readFileBytes(written), toCp1251(QStringLiteral("Строка\r\nвторая\r\n"))) << c.typed;
        // Exactly one file means nothing was also written under the typed name.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << c.typed;
    }

    TKLVTextDialogFrm form;
    // SaveToFile can be called on a bare form. A missing folder throws EFCreateError.
    EXPECT_THROW(form.SaveToFile(QStringLiteral("/nonexistent-folder/x.txt")), EFCreateError);
}

TEST_F(TextDialog, ToolButtonsEditTheMemo)
{
    TKLVTextDialog dialog;
    dialog.putText(QStringLiteral("one{#13}two"));
    const ModalAnswer answer([](QDialog &d) {
        auto &f = static_cast<TKLVTextDialogFrm &>(d);
        // The memo uses \n, so the clipboard gets "one\ntwo". Clear can be undone, and two pastes
        // after the cut append the text twice, which Text reports with {#13} for each break.
        f.Memo->selectAll();
        mouseClick(f.CopyBtn);
        EXPECT_EQ(QApplication::clipboard()->text(), "one\ntwo");
        mouseClick(f.ClearBtn);
        EXPECT_EQ(f.Memo->toPlainText(), "");
        mouseClick(f.UndoBtn);
        EXPECT_EQ(f.Memo->toPlainText(), "one\ntwo");
        f.Memo->selectAll();
        mouseClick(f.CutBtn);
        EXPECT_EQ(f.Memo->toPlainText(), "");
        mouseClick(f.PasteBtn);
        mouseClick(f.PasteBtn);
        ok(f);
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.getText(), "one{#13}twoone{#13}two");
}
