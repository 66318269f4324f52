// The windows of user-defined actions in the running designer: made at start-up with the
// dialogs of the definitions, and reached from the action dialogs through the main window.
#include "designer/designerwindows.h"
#include "designer/mainwindow.h"
#include "designer/startup.h"
#include "scripteditors/actionbuilder.h"
#include "scripteditors/actiondialogs.h"
#include "scripteditors/actionform.h"
#include "scripteditors/advactions.h"
#include "scripteditors/easyeditor.h"
#include "scripteditors/minihelp.h"
#include "scripteditors/regactions.h"
#include "scripteditors/selfiles.h"
#include "scripteditors/useractions.h"
#include "startup_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

using UserActionWindows = ProgramFolderTest;

// Builds the lines of one action definition: a registration naming the dialog form, an added line
// Note($pr1$), and a form with one TKLVEditBtn field pr1_dlg. Typing x into that field and
// confirming yields the editor line Note(x), as the second test checks.
QStringList definition(const char *form)
{
    return {QStringLiteral("[REGISTRATION]"), QStringLiteral("Form=") + QLatin1String(form), QStringLiteral("[ADD]"),
            QStringLiteral("Str=Note($pr1$)"), QStringLiteral("[FORM]"), QStringLiteral("CompCount=1"),
            QStringLiteral("[COMP1]"), QStringLiteral("Name=pr1_dlg"), QStringLiteral("Type=TKLVEditBtn")};
}

TEST_F(UserActionWindows, DefinitionsGetDialogsAtStartAndTheMainWindowServesTheirWindows)
{
    const QString language = QStringLiteral("Language/Russian (RU)/");
    writeLines(language + QStringLiteral("Actions/f_Note.vrl4"), definition("f_Note"));
    writeLines(language + QStringLiteral("AdvActions/inst.vrl4"), definition("f_Inst"));
    // Definitions naming windows of the designer get no dialog.
    writeLines(language + QStringLiteral("AdvActions/main.vrl4"), definition("Form1"));
    // f_CopyFile already has a dialog of its own, so the definition does not replace it;
    // IsDefinitionDialog stays false for it below.
    writeLines(language + QStringLiteral("AdvActions/fixed.vrl4"), definition("f_CopyFile"));
    // The help page carries the dialog's form name, which is how the dialog's help button finds
    // it.
    writeLines(language + QStringLiteral("Help/f_Note.html"), {QStringLiteral("<p>Заметка</p>")});
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());

    // These windows are made at start-up whether or not any definition needs them.
    for (const char *name : {"d_AdvActions", "d_ActionBuilder", "SelFiles", "d_MiniHelp"})
        EXPECT_NE(FindDesignerWindow(QLatin1String(name)), nullptr) << name;
    // Held as a QPointer so that freeing the dialog later shows up as a null pointer instead of a
    // dangling one.
    QPointer<TTActionForm> note = ActionDialogs::find(QStringLiteral("f_Note"));
    ASSERT_FALSE(note.isNull());
    EXPECT_TRUE(IsDefinitionDialog(note));
    EXPECT_EQ(note->parent(), Form1);
    EXPECT_NE(ActionDialogs::find(QStringLiteral("f_Inst")), nullptr);
    EXPECT_EQ(Form1->objectName(), QStringLiteral("Form1"));
    TTActionForm *copy = ActionDialogs::find(QStringLiteral("f_CopyFile"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(IsDefinitionDialog(copy));

    // The "..." of a "_DLG" field opens the path and value picker.
    answerModal(QStringLiteral("SelFiles"), [](QDialog &dialog) {
        auto &picker = static_cast<TSelFiles &>(dialog);
        picker.Label2->putText(QStringLiteral("$Temp$"));
        QTest::mouseClick(picker.Button1, Qt::LeftButton);
    });
    QString help;
    answerModal(QStringLiteral("d_MiniHelp"), [&help](QDialog &dialog) {
        help = static_cast<Td_MiniHelp &>(dialog).WB->toPlainText();
    });
    // The dialog starts from empty command text before it is activated by hand.
    note->CommandText.clear();
    note->show();
    note->FormActivate();
    auto *field = qobject_cast<TKLVEditBtn *>(note->FindComponent(QStringLiteral("pr1_dlg")));
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field->button(), Qt::LeftButton);
    EXPECT_EQ(field->getText(), QStringLiteral("$Temp$"));
    // Its help page opens in the help window.
    ASSERT_TRUE(note->b_Help->isVisible());
    QTest::mouseClick(note->b_Help, Qt::LeftButton);
    EXPECT_EQ(help.trimmed(), QStringLiteral("Заметка"));
    note->reject();

    // The event editor's "Другие действия"; the installer and the builder from there.
    Form1->ShowUserActions();
    QTest::mouseClick(d_AdvActions->BitBtn1, Qt::LeftButton);
    d_RegActions->showActionBuilder();
    // modalWindows lists every modal dialog opened so far, in order. The first two come from the
    // note dialog, the rest from the user-actions chain, with d_RegActions between d_AdvActions
    // and the builder.
    EXPECT_EQ(modalWindows, (QStringList{"SelFiles", "d_MiniHelp", "d_AdvActions", "d_RegActions", "d_ActionBuilder"}));

    // An installation frees only dialogs built from definitions, and rebuilds them.
    d_RegActions->releaseActionDialogHook(QStringLiteral("f_Note"));
    d_RegActions->releaseActionDialogHook(QStringLiteral("f_CopyFile"));
    d_RegActions->releaseActionDialogHook(QStringLiteral("Form1"));
    EXPECT_TRUE(note.isNull());
    EXPECT_EQ(ActionDialogs::find(QStringLiteral("f_CopyFile")), copy);
    EXPECT_EQ(Form1->objectName(), QStringLiteral("Form1"));
    // Rebuilds the dialogs from the definitions, so f_Note exists again.
    d_RegActions->actionsChangedHook();
    EXPECT_NE(ActionDialogs::find(QStringLiteral("f_Note")), nullptr);

    // The test ends by closing the designer with the answer No and expects closeWith to report
    // success.
    EXPECT_TRUE(closeWith(QMessageBox::No));
}

TEST_F(UserActionWindows, EventEditorGetsTheLinesOfShippedAndInstalledActions)
{
    // The program folder with the shipped definitions and one installed action.
    const QString language = QStringLiteral("Language/Russian (RU)/");
    // The shipped definitions are read from the source tree's data folder, two levels above the
    // test data folder, and copied into this test's program folder.
    const QString shipped = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/") + language + QStringLiteral("Actions/");
    QDir().mkpath(path(language + QStringLiteral("Actions")));
    for (const QString &file : QDir(shipped).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped + file, path(language + QStringLiteral("Actions/") + file)));
    writeLines(language + QStringLiteral("AdvActions/inst.vrl4"), definition("f_Inst"));
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());
    ASSERT_NE(EasyEditor, nullptr);

    // The event editor's buttons without a fixed dialog find the shipped ones.
    const auto typeAndConfirm = [](const char *field, const char *text) {
        return [field, text](QDialog &dialog) {
            auto &action = static_cast<TTActionForm &>(dialog);
            static_cast<TKLVEditBtn *>(action.FindComponent(QLatin1String(field)))->putText(QLatin1String(text));
            QTest::mouseClick(action.b_Ok, Qt::LeftButton);
        };
    };
    // The event editor's buttons open the shipped dialogs by name. The backquotes in the expected
    // lines come from those definitions, not from the typed text.
    answerModal(QStringLiteral("f_IfFileExists"), typeAndConfirm("pr1_dlg_cm", "a.txt"));
    answerModal(QStringLiteral("f_Include"), typeAndConfirm("pr1_dlg_cm", "lib.vlnsc"));
    EasyEditor->b_CallDlg(EasyEditor->Button(QStringLiteral("b_IfFileExists")));
    EasyEditor->b_CallDlg(EasyEditor->Button(QStringLiteral("b_Include")));
    // "Другие действия": the installed action's dialog, its line after the others.
    answerModal(QStringLiteral("d_AdvActions"), [](QDialog &dialog) {
        auto &window = static_cast<Td_AdvActions &>(dialog);
        // Only the installed inst.vrl4 is listed here. The shipped definitions under Actions do
        // not appear, so row 0 is the installed action.
        ASSERT_EQ(window.RowFiles, QStringList{QStringLiteral("inst.vrl4")});
        window.LW->setCurrentItem(window.LW->topLevelItem(0));
        QTest::mouseClick(window.b_Ok, Qt::LeftButton);
    });
    // f_Inst's definition adds Note($pr1$), so typing x gives the line Note(x).
    answerModal(QStringLiteral("f_Inst"), typeAndConfirm("pr1_dlg", "x"));
    Form1->ShowUserActions();
    // The lines follow the order of the three calls: the two buttons first, then the action chosen
    // through ShowUserActions.
    EXPECT_EQ(EasyEditor->EditorLines,
              (QStringList{"IfFileExists(`a.txt`)", "Include(`lib.vlnsc`)", "Note(x)"}));
    // No message was raised during the run; on failure the collected messages are printed joined
    // by '|'.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();

    EXPECT_TRUE(closeWith(QMessageBox::No));
}

} // namespace
