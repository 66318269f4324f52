// The script module navigator with real shared libraries named like Windows DLLs (built
// beside the tests, some lacking exports) and a Windows image that cannot load here.
#include "scripteditors/dllmodules.h"

#include "common/runstate.h"
#include "editors_fixture.h"
#include "platform/files.h"
#include "platform/pe/pewriter.h"
#include "scripteditors/scriptmodule.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// Holds the test modules built with the tests, copied into the package folder under Windows-style
// names.
const QString kModules = QStringLiteral(VRL_BUILD_DIR "/scriptmodules/");
// The template is kept verbatim; %1 is the name of the missing export.
const QString canNotFind = QStringLiteral("Can't found Function %1:PChar");

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Requires exactly one exact match. It clicks the row's centre on the viewport so the list's own
// click handling runs. The ASSERT only leaves this helper, not the calling test.
void clickRow(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Each test gets its own project folder with a Package subfolder. The module listing and the
// navigator both read the global ProjectDir.
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(projectDir.isValid());
        // The code under test appends file names directly to ProjectDir, hence the trailing slash.
        ProjectDir = projectDir.path() + u'/';
        package = projectDir.filePath(QStringLiteral("Package"));
        // A folder ending in ".dll" must not be listed; the expected listing leaves it out.
        QDir().mkpath(package + QStringLiteral("/Folder.dll"));
        // Listed whatever the case of ".dll"; other files are not.
        for (const auto &[module, name] : {std::pair{"Full", "Full.DLL"}, std::pair{"NoInfoFunc", "NoInfoFunc.dll"},
                                           std::pair{"NoInfoProc", "NoInfoProc.dll"}, std::pair{"NoNameProc", "noNameProc.dll"},
                                           std::pair{"NoNameFunc", "NoNameFunc.dll"}, std::pair{"FuncsOnly", "FuncsOnly.Dll"}})
            ASSERT_TRUE(QFile::copy(kModules + QLatin1String(module) + QStringLiteral(".dll"), package + u'/' + QLatin1String(name)))
                << module;
        // A minimal PE32 image that the platform loader rejects, giving the "can't loading" error.
        writeFileAtomically(package + QStringLiteral("/Windows.dll"), pe::writeMinimalPe32({}));
        // Files not ending in ".dll" are skipped.
        writeFileAtomically(package + QStringLiteral("/readme.txt"), "not a module");
    }

    // Clearing ProjectDir keeps later tests from reading a removed temporary folder.
    void TearDown() override { ProjectDir.clear(); }

    QTemporaryDir projectDir;
    QString package;
};

TEST_F(ModuleTest, ModulesAreListedSortedAndAskedForTheirNames)
{
    // The sort ignores case: "noNameProc.dll" comes after "NoNameFunc.dll" because "func" sorts
    // before "proc".
    EXPECT_EQ(ListScriptModules(ProjectDir),
              (QStringList{QStringLiteral("Full.DLL"), QStringLiteral("FuncsOnly.Dll"), QStringLiteral("NoInfoFunc.dll"),
                           QStringLiteral("NoInfoProc.dll"), QStringLiteral("NoNameFunc.dll"), QStringLiteral("noNameProc.dll"),
                           QStringLiteral("Windows.dll")}));
    // A project without a Package folder lists nothing.
    EXPECT_TRUE(ListScriptModules(projectDir.filePath(QStringLiteral("nothing")) + u'/').isEmpty());

    struct Case {
        const char *file;
        QString error;
        QStringList functions;
        QStringList commands;
    };
    const Case cases[] = {
        {"Full.DLL", {}, {QStringLiteral("Sum"), QStringLiteral("Mul")}, {QStringLiteral("Beep"), QStringLiteral("Сигнал")}},
        {"FuncsOnly.Dll", {}, {QStringLiteral("Avg")}, {}},
        // Missing exports are named in the order InfoFunc, InfoProc, NameProc, NameFunc.
        {"NoInfoFunc.dll", canNotFind.arg(QStringLiteral("InfoFunc")), {}, {}},
        {"NoInfoProc.dll", canNotFind.arg(QStringLiteral("InfoProc")), {}, {}},
        {"noNameProc.dll", canNotFind.arg(QStringLiteral("NameProc")), {}, {}},
        {"NoNameFunc.dll", canNotFind.arg(QStringLiteral("NameFunc")), {}, {}},
        {"Windows.dll", QStringLiteral("can't loading Windows.dll"), {}, {}},
        {"Gone.dll", QStringLiteral("can't loading Gone.dll"), {}, {}},
    };
    for (const Case &c : cases) {
        const QString name = QLatin1String(c.file);
        // The first argument is the full path and the second is the name used in messages. The
        // missing Gone.dll reports the same load error as the unloadable image.
        const ScriptModuleInfo info = QueryScriptModule(package + u'/' + name, name);
        EXPECT_EQ(info.error, c.error) << c.file;
        EXPECT_EQ(info.functions, c.functions) << c.file;
        EXPECT_EQ(info.commands, c.commands) << c.file;
        // offersCommands is set exactly when a module returns commands.
        EXPECT_EQ(info.offersCommands, !c.commands.isEmpty()) << c.file;
    }
}

TEST_F(ModuleTest, NavigatorShowsWhatTheClickedModuleOffersAndReturnsThePick)
{
    // Showing, hiding and showing again checks that the module list is refilled without
    // duplicates.
    Te_DllModuls navigator;
    test::showWindow(&navigator);
    navigator.hide();
    test::showWindow(&navigator);
    EXPECT_EQ(texts(navigator.ListBox1), ListScriptModules(ProjectDir));   // each once

    clickRow(navigator.ListBox1, QStringLiteral("Full.DLL"));
    EXPECT_EQ(texts(navigator.ListBox2), (QStringList{QStringLiteral("Beep"), QStringLiteral("Сигнал")}));
    EXPECT_EQ(texts(navigator.ListBox3), (QStringList{QStringLiteral("Sum"), QStringLiteral("Mul")}));
    // A successful query leaves the status bar empty.
    EXPECT_TRUE(navigator.StatusBar1->currentMessage().isEmpty());

    // Failures only report; what the lists showed stays.
    for (const auto &[file, message] : {std::pair{"NoNameFunc.dll", canNotFind.arg(QStringLiteral("NameFunc"))},
                                        std::pair{"Windows.dll", QStringLiteral("can't loading Windows.dll")}}) {
        clickRow(navigator.ListBox1, QLatin1String(file));
        // Errors reach the status bar with an "[Error]: " prefix, and the two result lists keep
        // Full.DLL's entries.
        EXPECT_EQ(navigator.StatusBar1->currentMessage(), QStringLiteral("[Error]: ") + message);
        EXPECT_EQ(navigator.ListBox2->count(), 2);
        EXPECT_EQ(navigator.ListBox3->count(), 2);
    }
    test::saveScreenshot(&navigator, QStringLiteral("e_dllmoduls.png"), QStringLiteral("actions"));
    // A module without commands replaces only the functions.
    clickRow(navigator.ListBox1, QStringLiteral("FuncsOnly.Dll"));
    // ListBox3 now holds FuncsOnly's function, while ListBox2 still shows Full.DLL's commands.
    EXPECT_EQ(texts(navigator.ListBox3), QStringList{QStringLiteral("Avg")});
    EXPECT_EQ(texts(navigator.ListBox2), (QStringList{QStringLiteral("Beep"), QStringLiteral("Сигнал")}));

    struct Case {
        int page;                 // the page active when "Принять" is clicked
        const char *command;      // selected on "Команды" (nullptr: none)
        const char *function;     // selected on "Функции"
        QString result;
    };
    // Page 0 takes the selected command, or the selected function if no command is selected. Page
    // 1 takes only the function.
    const Case cases[] = {
        {0, "Сигнал", "Avg", QStringLiteral("Сигнал")},
        {0, nullptr, "Avg", QStringLiteral("Avg")},
        {1, "Beep", "Avg", QStringLiteral("Avg")},
        // Nothing to take on the page shown, or nothing chosen at all: nothing, never the
        // last pick again.
        {1, "Beep", nullptr, QString()},
        {0, nullptr, "Avg", QStringLiteral("Avg")},
        {0, nullptr, nullptr, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        test::showWindow(&navigator);
        // Clearing both lists keeps a previous round's selection from deciding this round.
        navigator.ListBox2->clearSelection();
        navigator.ListBox3->clearSelection();
        if (c.command) {
            // Switching to the page first puts the list on screen so its rows have rectangles to
            // click.
            navigator.PageControl1->setCurrentIndex(0);
            clickRow(navigator.ListBox2, QString::fromUtf8(c.command));
        }
        if (c.function) {
            navigator.PageControl1->setCurrentIndex(1);
            clickRow(navigator.ListBox3, QLatin1String(c.function));
        }
        navigator.PageControl1->setCurrentIndex(c.page);
        // Button1 accepts the dialog.
        QTest::mouseClick(navigator.Button1, Qt::LeftButton);
        EXPECT_EQ(navigator.result(), QDialog::Accepted);
        EXPECT_EQ(navigator.ModuleItemName, c.result);
    }
    test::showWindow(&navigator);
    // Button2 rejects it and leaves ModuleItemName empty.
    QTest::mouseClick(navigator.Button2, Qt::LeftButton);
    EXPECT_EQ(navigator.result(), QDialog::Rejected);
    EXPECT_TRUE(navigator.ModuleItemName.isEmpty());
}

TEST_F(ModuleTest, NoPackageFolderShowsNoModules)
{
    // Removing Package leaves the project folder in place but takes away the folder modules are
    // listed from.
    QDir(package).removeRecursively();
    Te_DllModuls navigator;
    test::showWindow(&navigator);
    EXPECT_EQ(navigator.ListBox1->count(), 0);
}

} // namespace
