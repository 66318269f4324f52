// The tip of the day: its tips, the next button, its start option, and its showing at start.
#include "designer/designerstate.h"
#include "common/modalhook.h"
#include "designer/dialogs/daytip.h"
#include "designer/shell/mainwindow.h"
#include "designer_fixture.h"
#include "platform/inifile.h"
#include "startup_fixture.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// Points the program folder at the test's temporary folder, with a trailing slash, and picks the
// language whose folder holds the tips file.
class DayTip : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ProgramDir = dir.path() + u'/';
        LanguageName = QStringLiteral("Russian (RU)");
    }
};

// The tips file's path inside the program folder, under the language's own folder.
const QString kTips = QStringLiteral("Language/Russian (RU)/Tips.lst");

TEST_F(DayTip, NextWalksThroughTheTipsAndWraps)
{
    struct Case {
        const char *name;
        QStringList tips;
    };
    const Case cases[] = {
        {"three tips", {"Первый совет.", "Второй совет.", "Третий совет."}},
        {"one tip", {"Единственный совет."}},
    };
    // With one tip the next button stays enabled and each click wraps back to the same tip.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeLines(kTips, c.tips);
        Td_DayTip tip;
        showWindow(&tip);
        // The first tip is random, so the test reads TipIndex and checks the rest relative to it.
        ASSERT_GE(tip.TipIndex, 0);
        const int first = tip.TipIndex;
        EXPECT_TRUE(tip.BitBtn2->isEnabled());
        EXPECT_EQ(tip.Label2->text(), c.tips.at(first));
        // After as many clicks as there are tips the text is back at the first: with three tips
        // starting at 1 the clicks show 2, 0 and 1.
        for (int step = 1; step <= c.tips.size(); ++step) {
            QTest::mouseClick(tip.BitBtn2, Qt::LeftButton);
            EXPECT_EQ(tip.Label2->text(), c.tips.at((first + step) % c.tips.size()));
        }
        // Shown again in the same run: the next tip, not a new random one.
        tip.hide();
        showWindow(&tip);
        // Showing again moves one step past where the clicks left it: (first + size + 1) % size,
        // so with three tips from 1 it shows tip 2.
        EXPECT_EQ(tip.Label2->text(), c.tips.at((first + c.tips.size() + 1) % c.tips.size()));
        QTest::mouseClick(tip.BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(tip.isVisible());
    }
}

TEST_F(DayTip, WithoutTipsShowsDotsAndNoNext)
{
    // No tips file is written, so the list is empty.
    Td_DayTip tip;
    showWindow(&tip);
    EXPECT_EQ(tip.Label2->text(), QStringLiteral("..."));
    EXPECT_FALSE(tip.BitBtn2->isEnabled());
}

TEST_F(DayTip, TipsAreReadInTheInterfacesCodePage)
{
    QDir().mkpath(path(QStringLiteral("Language/Russian (RU)")));
    QFile f(path(kTips));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes a Greek line in a single-byte code page with a CR LF ending.
    f.write(QStringEncoder("windows-1253").encode(QStringLiteral("Καλημέρα\r\n")));
    f.close();
    // The tips are read while the dialog is built, so the character set is set only for the
    // constructor and put back at once for later tests.
    UICharSet = 161;
    Td_DayTip tip;
    UICharSet = 1;
    // Decoded in that code page, with the line ending removed.
    EXPECT_EQ(tip.Tips, QStringList{QStringLiteral("Καλημέρα")});
}

TEST_F(DayTip, ShownAtStartByItsOptionWhichItsCheckBoxSets)
{
    addRuntimeModule();
    writeLines(kTips, {"Совет дня: объекты можно копировать и вставлять на другую форму."});
    // Templates off and tips on, so the tip is the only dialog expected at start.
    writeLines(QStringLiteral("config.ini"), {"[main]", "temples=0", "tips=1", "state=0"});
    QString shownTip;
    // Records every modal dialog by name; for the tip it checks the box is ticked, unticks it and
    // closes.
    modalHook = [&](QDialog &dialog) {
        modalWindows << dialog.objectName();
        auto *tip = qobject_cast<Td_DayTip *>(&dialog);
        if (!tip)
            return;
        showWindow(tip);
        shownTip = tip->Label2->text();
        EXPECT_TRUE(tip->CheckBox1->isChecked());
        QTest::mouseClick(tip->CheckBox1, Qt::LeftButton);
        saveScreenshot(tip, QStringLiteral("dialogs/daytip.png"));
        QTest::mouseClick(tip->BitBtn1, Qt::LeftButton);
    };
    ASSERT_TRUE(start());
    EXPECT_EQ(modalWindows, QStringList{QStringLiteral("d_DayTip")});
    EXPECT_EQ(shownTip, QStringLiteral("Совет дня: объекты можно копировать и вставлять на другую форму."));
    // Unticking the box turns the option off in the running config; the file holds 0 after the
    // main window closes, as the next check reads it then.
    EXPECT_FALSE(Form1->config().tips);
    EXPECT_TRUE(closeWith(QMessageBox::No));
    EXPECT_EQ(IniFile(path(QStringLiteral("config.ini"))).readInteger(QStringLiteral("main"), QStringLiteral("tips"), -1), 0);

    // With the option off nothing is shown at start.
    modalWindows.clear();
    // A second start reads tips=0 and opens no dialog.
    ASSERT_TRUE(start());
    EXPECT_TRUE(modalWindows.isEmpty());
}

} // namespace
