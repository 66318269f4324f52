// The script packages dialog on a plugins folder of three packages.
#include "designer/designerstate.h"
#include "designer/dialogs/scriptpak.h"
#include "designer/messages.h"
#include "designer_fixture.h"
#include "text/cp1251.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

class ScriptPackages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the program folder at the temporary directory, so plugins/ below is the folder
        // the dialog reads.
        ProgramDir = tmp.path() + u'/';
        // The directories are made as C, A, B while the tests expect A, B, C, so the dialog's list
        // does not follow creation order.
        for (const char *name : {"C", "A", "B"})
            QDir().mkpath(tmp.filePath(QStringLiteral("plugins/") + QLatin1String(name)));
        QFile info(tmp.filePath(QStringLiteral("plugins/A/info.txt")));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        // The description is stored in Windows-1251, and the info test expects the same Cyrillic
        // text back, so the dialog decodes it with that code page.
        info.write(toCp1251(QStringLiteral("Пакет A: работа с архивами.")));
        // B counts as already in the project, so on showing it goes to the right-hand list and is
        // left out of the left one.
        ProjectPlugins = {QStringLiteral("B")};
        messageBoxHook = [this](const QString &, const QString &text, QMessageBox::StandardButtons) {
            shown << text;
            return QMessageBox::Ok;
        };
    }
    void TearDown() override
    {
        // Resets the globals so that no later test sees this project, or a hook that writes into a
        // destroyed fixture.
        ProjectPlugins.clear();
        messageBoxHook = nullptr;
    }
    // Returns the item texts top to bottom, so comparisons also check order.
    static QStringList texts(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Clicks the centre of the one item with exactly this text, selecting it the way a user would.
    // On zero or several matches the ASSERT ends only this helper, not the calling test.
    static void select(QListWidget *list, const QString &name)
    {
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
    }

    QTemporaryDir tmp;
    QStringList shown;
};

TEST_F(ScriptPackages, PackagesMoveBetweenTheLists)
{
    TscriptPak dialog;
    // Filled when the dialog is made, before it is shown: every entry of plugins/, sorted.
    EXPECT_EQ(dialog.AvailablePackages, (QStringList{"A", "B", "C"}));
    test::showWindow(&dialog);
    // Showing splits the packages: those in ProjectPlugins go right and the rest stay left.
    EXPECT_EQ(texts(dialog.l_allPlugins), (QStringList{"A", "C"}));
    EXPECT_EQ(texts(dialog.l_yourPlugins), QStringList{"B"});

    select(dialog.l_allPlugins, QStringLiteral("C"));
    // BitBtn1 moves the selected left item to the right list and appends it to ProjectPlugins,
    // giving B then C.
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(ProjectPlugins, (QStringList{"B", "C"}));
    EXPECT_EQ(texts(dialog.l_allPlugins), QStringList{"A"});
    EXPECT_EQ(texts(dialog.l_yourPlugins), (QStringList{"B", "C"}));
    test::saveScreenshot(&dialog, QStringLiteral("dialogs/scriptpak.png"));

    // B leaves the project; opened again, every package is listed once.
    select(dialog.l_yourPlugins, QStringLiteral("B"));
    // BitBtn2 does the reverse, removing B from ProjectPlugins and from the right list.
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(ProjectPlugins, QStringList{"C"});
    QTest::mouseClick(dialog.b_Ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // Reopening rebuilds both lists from AvailablePackages and ProjectPlugins, so B is back on the
    // left without a duplicate.
    test::showWindow(&dialog);
    EXPECT_EQ(texts(dialog.l_allPlugins), (QStringList{"A", "B"}));
    EXPECT_EQ(texts(dialog.l_yourPlugins), QStringList{"C"});

    // Nothing selected: the arrows do nothing.
    dialog.l_allPlugins->setCurrentRow(-1);
    // Called directly because there is no item to click. With row -1 nothing is added.
    dialog.BitBtn1Click();
    EXPECT_EQ(ProjectPlugins, QStringList{"C"});
}

TEST_F(ScriptPackages, EveryOpeningListsThePluginsFolderAsItIsThen)
{
    TscriptPak dialog;
    test::showWindow(&dialog);
    select(dialog.l_allPlugins, QStringLiteral("C"));
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QTest::mouseClick(dialog.b_Ok, Qt::LeftButton);
    EXPECT_EQ(ProjectPlugins, (QStringList{"B", "C"}));

    // Another project, which uses no package; a package was added to plugins/ meanwhile.
    ProjectPlugins.clear();
    // Added after the dialog was made, so seeing D below shows the folder is read again on each
    // showing.
    QDir().mkpath(tmp.filePath(QStringLiteral("plugins/D")));
    test::showWindow(&dialog);
    EXPECT_EQ(texts(dialog.l_allPlugins), (QStringList{"A", "B", "C", "D"}));
    // ProjectPlugins was cleared, so the right list starts empty and C can be added again.
    EXPECT_TRUE(texts(dialog.l_yourPlugins).isEmpty());
    select(dialog.l_allPlugins, QStringLiteral("C"));
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(ProjectPlugins, QStringList{"C"});
}

TEST_F(ScriptPackages, InfoShowsTheDescriptionsOfTheSelectedPackages)
{
    TscriptPak dialog;
    test::showWindow(&dialog);
    select(dialog.l_allPlugins, QStringLiteral("A"));
    select(dialog.l_yourPlugins, QStringLiteral("B"));
    // BitBtn4 reports the packages selected in both lists. A has a description and B has none, so
    // exactly one message appears.
    QTest::mouseClick(dialog.BitBtn4, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Пакет A: работа с архивами.")}) << "B has no info.txt";
    shown.clear();
    // C replaces A as the left selection while B stays selected on the right. Neither has an
    // info.txt, so no message appears.
    select(dialog.l_allPlugins, QStringLiteral("C"));
    QTest::mouseClick(dialog.BitBtn4, Qt::LeftButton);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ScriptPackages, PlainFilesOfThePluginsFolderAreListedToo)
{
    QFile loose(tmp.filePath(QStringLiteral("plugins/readme.txt")));
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.close();
    TscriptPak dialog;
    // readme.txt is a plain file yet it is listed, so entries of plugins/ are not limited to
    // folders.
    EXPECT_EQ(dialog.AvailablePackages, (QStringList{"A", "B", "C", "readme.txt"}));
}

} // namespace
