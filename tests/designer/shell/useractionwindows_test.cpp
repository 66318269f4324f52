// The windows of user-defined actions in the running designer: made at start-up with the
// dialogs of the definitions, and reached from the action dialogs through the main window.
#include "common/klveditbtn.h"
#include "common/runstate.h"
#include "designer/designerstate.h"
#include "designer/designerwindows.h"
#include "designer/project/projectcommands.h"
#include "designer/shell/mainwindow.h"
#include "designer/shell/startup.h"
#include "designer/surface/designsurface.h"
#include "designer_fixture.h"
#include "waits.h"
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
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// Fixture that adds one helper to the program folder fixture: copying files from the source tree's
// data/ folder into the temporary program folder, keeping their relative paths.
class UserActionWindows : public ProgramFolderTest {
protected:
    // The shipped files below data/ (a file, or a folder with everything in it) in the program
    // folder.
    void copyShipped(const QString &relative)
    {
        // The trailing slash lets relative paths be appended directly, and relativeFilePath below
        // then yields paths such as "Language/Russian (RU)/Actions/x.vrl4".
        const QString data = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/");
        QStringList files{data + relative};
        // A path that is not a plain file is treated as a folder and replaced by every file below
        // it, subfolders included. A missing path gives an empty walk, so nothing is copied and no
        // assertion fails.
        if (!QFileInfo(data + relative).isFile()) {
            files.clear();
            QDirIterator it(data + relative, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        }
        for (const QString &file : files) {
            // Each copy keeps its place relative to data/, so a shipped "Resource/..." file lands
            // at "Resource/..." in the program folder.
            const QString target = path(QDir(data).relativeFilePath(file));
            // QFile::copy does not create missing folders, so the target's parent folders are made
            // first.
            QDir().mkpath(QFileInfo(target).absolutePath());
            // QFile::copy does not overwrite, so copying the same file twice in one test fails
            // here.
            ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
        }
    }
};

// Builds a minimal action definition in which only the form name varies. It has one added line,
// Note($pr1$), and a form with a single TKLVEditBtn named pr1_dlg. The later test shows $pr1$
// taking that field's text: with "x" typed, the line is Note(x).
QStringList definition(const char *form)
{
    return {QStringLiteral("[REGISTRATION]"), QStringLiteral("Form=") + QLatin1String(form), QStringLiteral("[ADD]"),
            QStringLiteral("Str=Note($pr1$)"), QStringLiteral("[FORM]"), QStringLiteral("CompCount=1"),
            QStringLiteral("[COMP1]"), QStringLiteral("Name=pr1_dlg"), QStringLiteral("Type=TKLVEditBtn")};
}

// Of four definitions, two name forms of their own, one names the main window and one names a form
// that already has a dialog. The test checks which of them get a definition dialog, and how the
// installation hooks free the dialogs and build them again.
TEST_F(UserActionWindows, DefinitionsGetDialogsAtStartAndTheMainWindowServesTheirWindows)
{
    const QString language = QStringLiteral("Language/Russian (RU)/");
    writeLines(language + QStringLiteral("Actions/f_Note.vrl4"), definition("f_Note"));
    writeLines(language + QStringLiteral("AdvActions/inst.vrl4"), definition("f_Inst"));
    // Definitions naming windows of the designer get no dialog.
    writeLines(language + QStringLiteral("AdvActions/main.vrl4"), definition("Form1"));
    // f_CopyFile names a dialog that is not built from a definition (IsDefinitionDialog is false
    // for it below), so this definition must not replace it.
    writeLines(language + QStringLiteral("AdvActions/fixed.vrl4"), definition("f_CopyFile"));
    // The help page carries the form's name; its text is what the dialog's help button must bring
    // up.
    writeLines(language + QStringLiteral("Help/f_Note.html"), {QStringLiteral("<p>Заметка</p>")});
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());

    // Start-up makes these windows, so they exist before any of them has been opened.
    for (const char *name : {"d_AdvActions", "d_ActionBuilder", "SelFiles", "d_MiniHelp"})
        EXPECT_NE(FindDesignerWindow(QLatin1String(name)), nullptr) << name;
    // QPointer turns null when the dialog is deleted, which lets the later release be observed
    // instead of leaving a dangling pointer.
    QPointer<TTActionForm> note = ActionDialogs::find(QStringLiteral("f_Note"));
    ASSERT_FALSE(note.isNull());
    EXPECT_TRUE(IsDefinitionDialog(note));
    // A definition dialog is parented to the main window.
    EXPECT_EQ(note->parent(), Form1);
    EXPECT_NE(ActionDialogs::find(QStringLiteral("f_Inst")), nullptr);
    // The definition naming "Form1" must leave the main window's object name untouched.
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
    // The help window is not closed by this answer; its plain text is captured so the page's
    // content can be compared.
    answerModal(QStringLiteral("d_MiniHelp"), [&help](QDialog &dialog) {
        help = static_cast<Td_MiniHelp &>(dialog).WB->toPlainText();
    });
    // CommandText is emptied so the dialog starts from no previous command, and FormActivate is
    // run by hand on the shown window.
    note->CommandText.clear();
    note->show();
    note->FormActivate();
    auto *field = qobject_cast<TKLVEditBtn *>(note->FindComponent(QStringLiteral("pr1_dlg")));
    ASSERT_NE(field, nullptr);
    // The field's "..." button opens SelFiles modally, and the answer above fills the field.
    QTest::mouseClick(field->button(), Qt::LeftButton);
    EXPECT_EQ(field->getText(), QStringLiteral("$Temp$"));
    // Its help page opens in the help window.
    ASSERT_TRUE(note->b_Help->isVisible());
    QTest::mouseClick(note->b_Help, Qt::LeftButton);
    // Trimmed so that only the paragraph's text is compared, without surrounding whitespace.
    EXPECT_EQ(help.trimmed(), QStringLiteral("Заметка"));
    // reject closes the dialog without taking a command from it.
    note->reject();

    // The event editor's "Другие действия"; the installer and the builder from there.
    Form1->ShowUserActions();
    // With no answers registered, each modal window is recorded and rejected at once, so
    // modalWindows lists them in opening order: d_AdvActions from ShowUserActions, d_RegActions
    // from its BitBtn1, then d_ActionBuilder from the installer.
    QTest::mouseClick(d_AdvActions->BitBtn1, Qt::LeftButton);
    d_RegActions->showActionBuilder();
    EXPECT_EQ(modalWindows, (QStringList{"SelFiles", "d_MiniHelp", "d_AdvActions", "d_RegActions", "d_ActionBuilder"}));

    // An installation frees only dialogs built from definitions, and rebuilds them.
    d_RegActions->releaseActionDialogHook(QStringLiteral("f_Note"));
    d_RegActions->releaseActionDialogHook(QStringLiteral("f_CopyFile"));
    d_RegActions->releaseActionDialogHook(QStringLiteral("Form1"));
    EXPECT_TRUE(note.isNull());
    EXPECT_EQ(ActionDialogs::find(QStringLiteral("f_CopyFile")), copy);
    EXPECT_EQ(Form1->objectName(), QStringLiteral("Form1"));
    // After the actions change, a new f_Note dialog exists again.
    d_RegActions->actionsChangedHook();
    EXPECT_NE(ActionDialogs::find(QStringLiteral("f_Note")), nullptr);

    // Answers the exit question with No; the result tells whether the main window closed.
    EXPECT_TRUE(closeWith(QMessageBox::No));
}

// Copies the shipped definitions and adds one installed action. The event editor's buttons are
// driven so that each answered dialog becomes an editor line, with the installed action's line
// last.
TEST_F(UserActionWindows, EventEditorGetsTheLinesOfShippedAndInstalledActions)
{
    // The program folder with the shipped definitions and one installed action.
    const QString language = QStringLiteral("Language/Russian (RU)/");
    copyShipped(language + QStringLiteral("Actions"));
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
    // In the shipped forms the fields are named pr1_dlg_cm; the typed values come back inside
    // backquotes in the lines expected below.
    answerModal(QStringLiteral("f_IfFileExists"), typeAndConfirm("pr1_dlg_cm", "a.txt"));
    answerModal(QStringLiteral("f_Include"), typeAndConfirm("pr1_dlg_cm", "lib.vlnsc"));
    // Each button's dialog is the shipped form with the matching name, answered above.
    EasyEditor->b_CallDlg(EasyEditor->Button(QStringLiteral("b_IfFileExists")));
    EasyEditor->b_CallDlg(EasyEditor->Button(QStringLiteral("b_Include")));
    // "Другие действия": the installed action's dialog, its line after the others.
    answerModal(QStringLiteral("d_AdvActions"), [](QDialog &dialog) {
        auto &window = static_cast<Td_AdvActions &>(dialog);
        // RowFiles lists only the installed definition, inst.vrl4; the shipped Actions folder
        // gives no rows here.
        ASSERT_EQ(window.RowFiles, QStringList{QStringLiteral("inst.vrl4")});
        // Choosing the first row and pressing OK opens f_Inst, which is answered next.
        window.LW->setCurrentItem(window.LW->topLevelItem(0));
        QTest::mouseClick(window.b_Ok, Qt::LeftButton);
    });
    // f_Inst's line Note($pr1$) becomes Note(x) from the typed field.
    answerModal(QStringLiteral("f_Inst"), typeAndConfirm("pr1_dlg", "x"));
    // Opens d_AdvActions, whose answer leads on to f_Inst.
    Form1->ShowUserActions();
    EXPECT_EQ(EasyEditor->EditorLines,
              (QStringList{"IfFileExists(`a.txt`)", "Include(`lib.vlnsc`)", "Note(x)"}));
    // An empty list means that no message box and no error dialog appeared during the whole
    // sequence.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();

    EXPECT_TRUE(closeWith(QMessageBox::No));
}

// Puts a video and a button on the form and inserts the four video commands into the button's
// event list through the media page. The saved project is then run in the command-line tool to
// check that the click activates the video.
TEST_F(UserActionWindows, TheMediaPagesVideoButtonsInsertLinesThatTheRunRuns)
{
    for (const char *shipped : {"Language/Russian (RU)/Actions", "Language/Russian (RU)/Actions.ini", "Resource"})
        copyShipped(QLatin1String(shipped));
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());
    ASSERT_NE(EasyEditor, nullptr);
    // The objects get fixed names because the dialogs' answers and the expected lines refer to
    // Video_1 and Button_1.
    for (const char *className : {"TVLNVideo", "TVLNButton"})
        Form1->CreateDesignObject(QLatin1String(className), QLatin1String(className) == QLatin1String("TVLNVideo")
                                                                 ? QStringLiteral("Video_1")
                                                                 : QStringLiteral("Button_1"));

    // Each button of the media page opens its dialog; the video's name typed, OK.
    const char *const buttons[] = {"SpeedButton11", "SpeedButton12", "SpeedButton13", "SpeedButton14"};
    QStringList dialogCaptions;
    for (const char *button : buttons) {
        // Each media button's dialog is "f_" plus the button's name; for example SpeedButton11
        // opens f_SpeedButton11.
        const QString form = QStringLiteral("f_") + QLatin1String(button);
        answerModal(form, [&dialogCaptions, form](QDialog &dialog) {
            auto &action = static_cast<TTActionForm &>(dialog);
            dialogCaptions << action.windowTitle();
            auto *field = qobject_cast<TKLVEditBtn *>(action.FindComponent(QStringLiteral("obj1_obj")));
            ASSERT_NE(field, nullptr);
            // Focus is set first so that the key clicks reach the field's edit, as a user's typing
            // would.
            field->edit()->setFocus();
            QTest::keyClicks(field->edit(), QStringLiteral("Video_1"));
            test::saveScreenshot(&action, QStringLiteral("scripteditors/%1.png").arg(form));
            QTest::mouseClick(action.b_Ok, Qt::LeftButton);
        });
    }
    QStringList captions, details;
    // The event editor is itself modal and answered here. Inside it, clicking the four buttons
    // opens the four dialogs answered above, and each one adds a row.
    answerModal(QStringLiteral("EasyEditor"), [&](QDialog &) {
        QTabWidget *pages = EasyEditor->PageControl2;
        // Checking the tab's text makes a change in page order fail here rather than at the button
        // clicks.
        pages->setCurrentIndex(2);
        ASSERT_EQ(pages->tabText(2), QStringLiteral("Медиа"));
        for (const char *button : buttons) {
            QToolButton *b = EasyEditor->Button(QLatin1String(button));
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(b->isVisible()) << button;
            EXPECT_FALSE(b->icon().isNull()) << button;
            QTest::mouseClick(b, Qt::LeftButton);
        }
        // In each row of L, column 0 holds the caption and column 1 the object the command acts
        // on; every row must carry an icon.
        for (int i = 0; i < EasyEditor->L->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = EasyEditor->L->topLevelItem(i);
            captions << row->text(0);
            details << row->text(1);
            EXPECT_FALSE(row->icon(0).isNull()) << i;
        }
        test::saveScreenshot(EasyEditor, QStringLiteral("scripteditors/easyeditor_video_lines.png"));
        // Button3 closes the editor; the check of Button_1's CodeList below shows that the rows
        // were taken over.
        QTest::mouseClick(EasyEditor->Button3, Qt::LeftButton);
    });
    // Page 1 holds btn_CodeList; clicking its centre opens the event editor answered above, and
    // its lines end up on Button_1.
    Form1->sPageControl1->setCurrentIndex(1);
    auto *eventButton = Form1->findChild<QWidget *>(QStringLiteral("btn_CodeList"));
    ASSERT_NE(eventButton, nullptr);
    QTest::mouseClick(eventButton, Qt::LeftButton, {}, eventButton->rect().center());

    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(dialogCaptions, (QStringList{"Воспроизвести видео", "Пауза видео", "Остановить видео", "Очистить видео"}));
    const QStringList lines{"Video_1.Play", "Video_1.Pause", "Video_1.Stop", "Video_1.Clear"};
    EXPECT_EQ(Form1->surface()->FindComponent(QStringLiteral("Button_1"))->property("CodeList").toStringList(), lines);
    EXPECT_EQ(captions, (QStringList{"Видео: воспроизвести", "Видео: пауза", "Видео: остановить", "Видео: очистить"}));
    EXPECT_EQ(details, (QStringList(4, QStringLiteral("Video_1"))));

    // The project saved, its button clicked in a run of the form: each line is carried out on
    // the video (Play activates its player) without an error.
    SaveProject();
    QProcess run;
    // runform gets the project folder and a list of steps: "?Video_1.Active" prints the property,
    // and "Button_1.ONCLICK" fires the event. The expected "False\nTrue\n" means Active was false
    // before the click and true after it.
    run.start(QStringLiteral(VRLTOOL_PATH), {QStringLiteral("runform"), ProjectDir, QStringLiteral("?Video_1.Active"),
                                             QStringLiteral("Button_1.ONCLICK"), QStringLiteral("?Video_1.Active")});
    // waitForFinished returns false on timeout, so a run that hangs fails the test instead of
    // blocking it.
    ASSERT_TRUE(run.waitForFinished(kProgramDeadlineMs)) << "vrltool runform";
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(run.readAllStandardOutput().toStdString(), "False\nTrue\n");

    EXPECT_TRUE(closeWith(QMessageBox::No));
}

// Installs a package from a folder through d_RegActions. The new row in d_AdvActions and the event
// editor's picture lists must show the package's bitmap straight after the install.
TEST_F(UserActionWindows, AnInstalledActionsRowHasItsPictureAtOnce)
{
    for (const char *shipped : {"Language/Russian (RU)/Actions.ini", "Resource"})
        copyShipped(QLatin1String(shipped));
    // A package: one definition and its 32-pixel picture, green on the transparent colour.
    writeLines(QStringLiteral("pkg/MyAct.vrl4"),
               QStringList{QStringLiteral("[MAIN]"), QStringLiteral("Name=Моё действие"), QStringLiteral("[REGISTRATION]"),
                           QStringLiteral("Mask=^NOTE\\(")}
                   + definition("f_MyAct").mid(1));
    // A plain green 32×32 bitmap with one pixel in another colour. The centre pixel at (16,16) is
    // later checked for this green, which shows that the icon comes from this file.
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(QColor(40, 160, 60));
    picture.setPixelColor(0, 31, QColor(255, 0, 255));
    ASSERT_TRUE(picture.save(path(QStringLiteral("pkg/f_MyAct32.bmp")), "BMP"));
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());
    ASSERT_NE(EasyEditor, nullptr);
    // Counted before the install, so that growth by exactly one can be checked.
    const qsizetype iconsBefore = EasyEditor->PicList32.size();

    // "Другие действия", "Добавить", the package's folder, "Установить".
    QIcon rowIcon;
    QString rowName;
    // Fills the installer's path field with the package folder, then installs with BitBtn1. This
    // window is opened from d_AdvActions below, which makes d_RegActions the second entry of
    // modalWindows.
    answerModal(QStringLiteral("d_RegActions"), [this](QDialog &dialog) {
        auto &installer = static_cast<Td_RegActions &>(dialog);
        installer.KLVEditBtn1->edit()->setFocus();
        QTest::keyClicks(installer.KLVEditBtn1->edit(), path(QStringLiteral("pkg")));
        QTest::mouseClick(installer.BitBtn1, Qt::LeftButton);
    });
    // BitBtn1 opens the installer modally and returns only after it is answered, so the row count
    // and the icon read next already include the installed action.
    answerModal(QStringLiteral("d_AdvActions"), [&](QDialog &dialog) {
        auto &window = static_cast<Td_AdvActions &>(dialog);
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        ASSERT_EQ(window.LW->topLevelItemCount(), 1);
        rowName = window.LW->topLevelItem(0)->text(0);
        rowIcon = window.LW->topLevelItem(0)->icon(0);
        test::saveScreenshot(&window, QStringLiteral("scripteditors/advactions_after_install.png"));
    });
    // SpeedButton4 opens d_AdvActions, which is answered above.
    QTest::mouseClick(EasyEditor->Button(QStringLiteral("SpeedButton4")), Qt::LeftButton);

    EXPECT_EQ(modalWindows, (QStringList{"d_AdvActions", "d_RegActions"}));
    // The install produces exactly one message, and it names the definition file.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("MyAct.vrl4"))) << messages[0].toStdString();
    EXPECT_EQ(rowName, QStringLiteral("Моё действие"));
    ASSERT_FALSE(rowIcon.isNull());
    // pixmap(32) gives the 32-pixel image, so (16,16) is its centre.
    EXPECT_EQ(rowIcon.pixmap(32).toImage().pixelColor(16, 16), QColor(40, 160, 60));
    // The event editor's pictures hold the new section's, at its place in the catalogue.
    ASSERT_EQ(EasyEditor->PicList32.size(), iconsBefore + 1);
    EXPECT_EQ(EasyEditor->PicList32.last().pixmap(32).toImage().pixelColor(16, 16), QColor(40, 160, 60));
    EXPECT_EQ(EasyEditor->PicList16.size(), iconsBefore + 1);

    EXPECT_TRUE(closeWith(QMessageBox::No));
}

} // namespace
