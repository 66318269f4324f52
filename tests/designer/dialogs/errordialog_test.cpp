// The error dialog of unhandled exceptions: its four buttons, driven as a user would.
#include "designer/shell/application.h"
#include "common/modalhook.h"
#include "designer/designerstate.h"
#include "designer/dialogs/bugreport.h"
#include "designer/dialogs/errordialog.h"
#include "designer/shell/mainwindow.h"
#include "designer_fixture.h"
#include "waits.h"
#include "startup_fixture.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

class ErrorDialog : public ProgramFolderTest {
protected:
    // Starts the program with its runtime module and a quiet config, then swaps the process halt
    // for a counter and Save As for one that counts and confirms only when confirmSave is set.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        ASSERT_TRUE(start());
        HaltProcess = [this] { ++halts; };
        Form1->saveAsCommand = [this] {
            ++saves;
            SaveAsConfirmed = confirmSave;
        };
    }
    void TearDown() override
    {
        // Puts back a halt that ends the process at once; std::_Exit runs no destructors or exit
        // handlers.
        HaltProcess = [] { std::_Exit(0); };
        ProgramFolderTest::TearDown();
    }
    // An error reaches the application; `press` answers the dialog while it is open. Returns
    // whether the dialog was still open afterwards.
    bool raise(const std::function<void(Td_Excaption *)> &press)
    {
        bool openAfter = false;
        // The hook runs while the dialog is modal, so openAfter is read after `press` while the
        // dialog still exists.
        modalHook = [&](QDialog &dialog) {
            auto *d = qobject_cast<Td_Excaption *>(&dialog);
            if (!d) {
                // Any other dialog, such as the bug report the error dialog opens, goes to
                // `otherDialog` when one is set.
                if (otherDialog)
                    otherDialog(dialog);
                return;
            }
            shownMessage = d->Exc_Lab->text();
            press(d);
            openAfter = d->isVisible();
        };
        // runGuarded catches the thrown error and shows the error dialog, whose modal run reaches
        // the hook.
        runGuarded([this] { throw EConvertError(errorText); });
        return openAfter;
    }

    // Answers the windows the error dialog opens.
    std::function<void(QDialog &)> otherDialog;
    int halts = 0, saves = 0;
    bool confirmSave = false;
    QString shownMessage;
    QString errorText = QStringLiteral("'abc' is not a valid integer value");
};

TEST_F(ErrorDialog, ContinueClosesAndTheProgramGoesOn)
{
    // BitBtn3 closes the dialog without halting, so the main window stays shown.
    EXPECT_FALSE(raise([](Td_Excaption *d) {
        saveScreenshot(d, QStringLiteral("dialogs/excaption.png"));
        QTest::mouseClick(d->BitBtn3, Qt::LeftButton);
    }));
    EXPECT_EQ(shownMessage, QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_EQ(halts, 0);
    EXPECT_TRUE(Form1->isVisible());
}

TEST_F(ErrorDialog, ALongMessageIsShownWholeAboveTheAdvice)
{
    errorText = QStringLiteral("Не удается прочитать файл \"/home/user/Проекты/Меню диска/MainForm.vnf\". "
                               "Неизвестный формат изображения (.txt)");
    raise([](Td_Excaption *d) {
        // Lets the layout settle before sizes are measured.
        QApplication::processEvents();
        saveScreenshot(d, QStringLiteral("dialogs/excaption-long.png"));
        // The message has the height its lines need, and the advice starts below it.
        EXPECT_GE(d->Exc_Lab->height(), d->Exc_Lab->heightForWidth(d->Exc_Lab->width()));
        EXPECT_LT(d->Exc_Lab->geometry().bottom(), d->Label2->geometry().top());
        EXPECT_GE(d->Label2->height(), d->Label2->heightForWidth(d->Label2->width()));
        QTest::mouseClick(d->BitBtn3, Qt::LeftButton);
    });
    EXPECT_EQ(halts, 0);
}

TEST_F(ErrorDialog, QuitDeletesTheMarkerAndEndsAtOnce)
{
    // Close.sys exists after start; BitBtn1 deletes it and halts once, without the orderly exit
    // that writes Last.lst.
    ASSERT_TRUE(exists(QStringLiteral("Close.sys")));
    raise([](Td_Excaption *d) { QTest::mouseClick(d->BitBtn1, Qt::LeftButton); });
    EXPECT_EQ(halts, 1);
    EXPECT_FALSE(exists(QStringLiteral("Close.sys")));
    EXPECT_FALSE(exists(QStringLiteral("Last.lst"))) << "no orderly exit";
}

TEST_F(ErrorDialog, SaveAndQuitEndsOnlyAfterAConfirmedSave)
{
    // The save is cancelled: back in the dialog, whose buttons still work.
    confirmSave = false;
    // The first BitBtn2 runs a Save As that is not confirmed, so neither the halt nor the closing
    // happens; the second is confirmed and halts, giving two saves and one halt.
    raise([this](Td_Excaption *d) {
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(halts, 0);
        confirmSave = true;
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(halts, 1);
    // Close.sys is kept on a saved quit.
    EXPECT_TRUE(exists(QStringLiteral("Close.sys"))) << "the next start can reopen the working project";
}

TEST_F(ErrorDialog, EnterPressesTheRecommendedButtonAndLosesNothing)
{
    confirmSave = true;
    QString focused;
    bool defaultButton = false;
    raise([&](Td_Excaption *d) {
        // The dialog is activated and awaited so the key press follows the real focus.
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d, kWaitDeadlineMs)) << "the error dialog did not become active";
        // The button the dialog gives the focus when it comes up.
        QWidget *focus = d->focusWidget();
        ASSERT_NE(focus, nullptr);
        focused = focus->objectName();
        defaultButton = d->BitBtn2->isDefault();
        // The key goes where the user's key goes: to the widget with the focus.
        QTest::keyClick(focus, Qt::Key_Return);
    });
    // The focus starts on BitBtn2, which is also the default button, so Enter runs save and quit.
    EXPECT_EQ(focused, QStringLiteral("BitBtn2"));
    EXPECT_TRUE(defaultButton);
    EXPECT_EQ(saves, 1) << "Enter saves first";
    EXPECT_EQ(halts, 1);
    EXPECT_TRUE(exists(QStringLiteral("Close.sys"))) << "the next start can reopen the working project";
}

TEST_F(ErrorDialog, ReportButtonReturnsToTheDialog)
{
    QStringList opened;
    // The report dialog is closed by its BitBtn2 with result 2, and control comes back to the
    // error dialog.
    otherDialog = [&opened](QDialog &report) {
        opened << report.objectName();
        QTest::mouseClick(static_cast<Td_BugReport &>(report).BitBtn2, Qt::LeftButton);
        EXPECT_EQ(report.result(), 2);
    };
    // BitBtn4 opens the report and leaves the error dialog open; BitBtn3 then closes it.
    EXPECT_FALSE(raise([&](Td_Excaption *d) {
        QTest::mouseClick(d->BitBtn4, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->BitBtn3, Qt::LeftButton);
    }));
    EXPECT_EQ(opened, QStringList{QStringLiteral("d_BugReport")});
    EXPECT_EQ(halts, 0);
}

TEST_F(ErrorDialog, AnErrorWhileTheDialogIsOpenReplacesItsMessage)
{
    raise([](Td_Excaption *d) {
        // A second error raised while the dialog is open shows its text in the same dialog.
        runGuarded([] { throw EFOpenError(QStringLiteral("Cannot open file \"x\".")); });
        EXPECT_EQ(d->Exc_Lab->text(), QStringLiteral("Cannot open file \"x\"."));
        QTest::mouseClick(d->BitBtn3, Qt::LeftButton);
    });
    EXPECT_EQ(halts, 0);
}

} // namespace
