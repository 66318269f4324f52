// The update program against a real HTTP server on 127.0.0.1: the check list, downloads,
// installation with backups, hostile servers, the command line and the main window.
#include "updatescenario_fixture.h"
#include "waits.h"
#include "zipwriter_fixture.h"

#include "platform/registry.h"
#include "platform/versioninfo.h"
#include "text/cp1251.h"
#include "updater/infodialog.h"
#include "updater/selfupdate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QTimer>
#include <QImage>

#include <gtest/gtest.h>


using namespace vrl;
using namespace vrl::test;
using namespace vrl::updater;

namespace {

// The status shown when no designer folder is known.
const char *kNotFound = "Vorlane VRL не найден на вашем компьютере!";

// Collects the visible check-list row texts top to bottom, so a whole list can be compared in one
// assertion.
QStringList rowTexts(const UpdateWindow &w)
{
    QStringList out;
    for (int i = 0; i < w.checkList()->count(); ++i)
        out << w.checkList()->item(i)->text();
    return out;
}

// The designer's folder as the main scenario starts: a versioned program file with an
// older backup, a folder of templates at 1.0, plug-ins at the offered version, skins newer.
struct MainScenario : UpdateScenario {
    QByteArray oldCore;
    QByteArray newCore = "new core program";
    QByteArray doc = "templates documentation";
    QByteArray pack;

    MainScenario()
    {
        // The built update program's bytes are copied in so the file carries a readable product
        // version; the first test asserts that it reads 4.0.0.0.
        oldCore = contentOf(VRLUPDATE_PATH);
        writeFile(programDir + "vrlcore", oldCore);
        // Mode 0750; the first test checks that this mode survives the replacement.
        QFile::setPermissions(programDir + "vrlcore", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                          | QFile::ReadGroup | QFile::ExeGroup);
        writeFile(programDir + "vrlcore.bak", "ancient backup");
        writeFile(programDir + "Temples/Version.info", "1.0.0.0");
        writeFile(programDir + "Temples/old.vnf", "old template");
        writeFile(programDir + "Plugins/Version.info", " 1.0.0.0 \r\n");
        writeFile(programDir + "Skins/Version.info", "2.0.0.0");
        // Left by an earlier run; its item is pending but not chosen now.
        writeFile(appDir + "download/opt.bin", "stale download");

        // The backslash entry name is expected to unpack into a subfolder, Temples/Def/Def.vnb.
        pack = zipBytes({zipFile("Version.info", "1.2.0.0"), zipFile("new.vnf", "new template"),
                         zipFile("Def\\Def.vnb", "default form")});
        server.setBody("/updates/main/vrlcore", newCore);
        server.setBody("/updates/pack/temples.zip", pack);
        server.setBody("/updates/doc/Temples.txt", doc);
        server.setBody("/updates/opt.bin", "optional");
        // Release notes in Windows-1251 with CR LF; the release-notes test expects them decoded,
        // with the CR gone and the markup kept as text.
        server.setBody("/updates/info/Templates.txt", toCp1251("<b>Новое</b> в шаблонах\r\n"));
        // Six items are offered. Main is mandatory and hash-checked. Plugins and Skins are not
        // newer. Templates is newer. TemplatesDoc names Templates in ifupdate and goes along with
        // it. Optional has no installed file, so its row shows 0.0.0.0.
        setList(QStringLiteral(
                    "[MainPack]\nurl=main/vrlcore\nfile=$VLN$vrlcore\nver=4.0.0.1\nname=Main\nneed=1\nsha256=%1\n"
                    "[Plugins]\nurl=plugins.zip\nfile=$VLN$Plugins\nver=1.0.0.0\nname=Plugins\n"
                    "[Skins]\nurl=skins.zip\nfile=$vln$Skins\nver=1.5.0.0\nname=Skins\n"
                    "[Templates]\nurl=pack/temples.zip\nfile=$VLN$Temples\nver=1.2.0.0\nname=Templates\n"
                    "[TemplatesDoc]\nurl=doc/Temples.txt\nfile=$VLN$Temples.txt\nver=1.0.0.1\nname=Doc\nifupdate=Templates\n"
                    "[Optional]\nurl=opt.bin\nfile=$VLN$opt.bin\nver=1.0\nname=Opt\n")
                    .arg(sha256Hex(newCore)));
    }
};

} // namespace

// Runs a check, unticks the optional row, installs, then inspects the files and the server's
// request log.
TEST(UpdateWindowEndToEnd, ChecksDownloadsAndInstallsWithBackups)
{
    MainScenario s;
    ASSERT_EQ(productVersionText(s.programDir + "vrlcore"), "4.0.0.0");
    auto w = s.makeWindow();
    EXPECT_EQ(w->statusBarText(), " Папка программы: " + s.programDir);
    // Update stays disabled until a check finds something to install.
    EXPECT_FALSE(w->updateButton()->isEnabled());

    w->checkForUpdates();
    // Six items parse and four are pending: Main, Templates, its documentation and Opt. Only three
    // rows show, because the item tied to Templates gets no row of its own.
    EXPECT_EQ(w->allItems().size(), 6);
    ASSERT_EQ(w->pendingItems().size(), 4);
    EXPECT_EQ(rowTexts(*w), QStringList({
        QString("Main 4.0.0.0 -> 4.0.0.1 ; Size: %1 byte").arg(s.newCore.size()),
        QString("Templates 1.0.0.0 -> 1.2.0.0 ; Size: %1 byte").arg(s.pack.size()),
        QString("Opt 0.0.0.0 -> 1.0 ; Size: 8 byte")}));
    // The mandatory row is ticked and cannot be unticked.
    EXPECT_EQ(w->checkList()->item(0)->checkState(), Qt::Checked);
    // The mandatory row lacks the user-checkable flag, while the Opt row keeps it.
    EXPECT_FALSE(w->checkList()->item(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(w->checkList()->item(2)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(w->statusText(), "Найдены обновления...");
    EXPECT_TRUE(w->statusPanel()->isHidden());
    EXPECT_TRUE(w->updateButton()->isEnabled());
    // The list was kept beside the program, in Windows-1251 with CR LF lines.
    EXPECT_TRUE(contentOf(s.appDir + "list.lst").startsWith("[MainPack]\r\nurl=main/vrlcore\r\n"));

    // Row 2 is Opt. Unticking it must keep the stale download already in download/ from being
    // installed.
    w->checkList()->item(2)->setCheckState(Qt::Unchecked);
    w->updateButton()->click();

    EXPECT_EQ(w->statusText(), "Все файлы успешно обновлены!");
    EXPECT_FALSE(w->startButton()->isHidden());
    EXPECT_FALSE(w->updateButton()->isEnabled());
    EXPECT_EQ(w->checkList()->count(), 0);
    EXPECT_TRUE(w->progressBar()->isHidden());

    // A plain file: replaced, the previous one beside it (the older backup replaced), mode kept.
    EXPECT_EQ(contentOf(s.programDir + "vrlcore"), s.newCore);
    // The backup now holds the previous program, replacing "ancient backup".
    EXPECT_EQ(contentOf(s.programDir + "vrlcore.bak"), s.oldCore);
    EXPECT_EQ(modeOf(s.programDir + "vrlcore"), 0750u);
    // A ZIP package over a folder: the old folder moved aside, the archive unpacked.
    EXPECT_EQ(contentOf(s.programDir + "Temples/new.vnf"), "new template");
    EXPECT_EQ(contentOf(s.programDir + "Temples/Def/Def.vnb"), "default form");
    // The old folder's contents moved to Temples.bak and are not mixed into the unpacked archive.
    EXPECT_FALSE(QFile::exists(s.programDir + "Temples/old.vnf"));
    EXPECT_EQ(contentOf(s.programDir + "Temples.bak/old.vnf"), "old template");
    // The hidden item went along with its ticked leader.
    EXPECT_EQ(contentOf(s.programDir + "Temples.txt"), s.doc);
    // The unticked item was neither fetched nor installed from the stale download.
    EXPECT_FALSE(QFile::exists(s.programDir + "opt.bin"));
    // Plugins was not offered as newer, so its version file keeps its exact original bytes.
    EXPECT_EQ(contentOf(s.programDir + "Plugins/Version.info"), " 1.0.0.0 \r\n");

    // Opt is expected once in the log, from the check that sized its row at 8 bytes, and never
    // again at install time.
    int optFetches = 0;
    for (const HttpRequestRecord &r : s.server.requests()) {
        EXPECT_EQ(r.peer, "127.0.0.1");
        EXPECT_TRUE(r.path.startsWith("/updates/")) << r.path.constData();
        if (r.path == "/updates/opt.bin")
            ++optFetches;
        // Only downloads of the main program sent with user agent "vrlUpdate" are checked for an
        // identity accept-encoding.
        if (r.path == "/updates/main/vrlcore" && r.headers.value("user-agent") == "vrlUpdate") {
            EXPECT_EQ(r.headers.value("accept-encoding"), "identity");
        }
    }
    EXPECT_EQ(optFetches, 1); // only its size was asked for
    // The documentation item was fetched even though it had no row.
    EXPECT_TRUE(s.server.requestedPaths().contains("/updates/doc/Temples.txt"));
}

TEST(UpdateWindowEndToEnd, ReleaseNotesAreShownAsPlainText)
{
    MainScenario s;
    auto w = s.makeWindow();
    w->checkForUpdates();
    // Row 1 is Templates, whose notes live at info/Templates.txt.
    w->checkList()->setCurrentRow(1);
    // A 10 ms timer accepts the info dialog as soon as it is visible, so infoClicked() can return.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (w->infoDialog()->isVisible())
            w->infoDialog()->accept();
    });
    closer.start(10);
    w->infoClicked();
    // The text is decoded from Windows-1251 and its CR LF becomes "\n"; the markup stays literal.
    EXPECT_EQ(w->infoDialog()->text(), "<b>Новое</b> в шаблонах\n");
    EXPECT_TRUE(s.server.requestedPaths().contains("/updates/info/Templates.txt"));
}

TEST(UpdateWindowEndToEnd, NothingNewerGivesNoRowsAndOffersTheDesigner)
{
    UpdateScenario s;
    s.writeFile(s.programDir + "Skins/Version.info", "2.0.0.0");
    s.setList("[Skins]\nurl=skins.zip\nfile=$VLN$Skins\nver=2.0\nname=Skins\n[Empty]\n");
    auto w = s.makeWindow();
    w->checkForUpdates();
    EXPECT_EQ(w->checkList()->count(), 0);
    EXPECT_EQ(w->statusText(), "Обновления не найдены...");
    EXPECT_FALSE(w->startButton()->isHidden());
    // Start launches the designer program from programDir, recorded by the hook with no arguments.
    w->startButton()->click();
    ASSERT_EQ(s.started.size(), 1);
    EXPECT_EQ(s.started[0], QStringList({s.programDir + "Vorlane VRL"}));
}

TEST(UpdateWindowEndToEnd, DesignerRunningStopsTheUpdate)
{
    MainScenario s;
    // The real process check, for a designer program name of this test alone.
    s.designerProgram = UpdateScenario::privateDesignerName();
    s.realProcessCheck = true;
    QDir().mkpath(s.path("bin"));
    // A copy of /bin/sleep under the private name shows up in the process list for 30 seconds.
    ASSERT_TRUE(QFile::copy("/bin/sleep", s.path("bin/" + s.designerProgram)));
    QProcess designer;
    designer.start(s.path("bin/" + s.designerProgram), {"30"});
    ASSERT_TRUE(designer.waitForStarted());

    auto w = s.makeWindow();
    w->checkForUpdates();
    // The snapshot is taken and the request log cleared after the check, so only what the click
    // itself does is compared.
    const auto before = snapshot(s.programDir);
    s.server.clearRequests();
    w->updateButton()->click();
    // The designer is killed only after the click, so it was running throughout the update
    // attempt.
    designer.kill();
    designer.waitForFinished();

    EXPECT_EQ(s.messages, QStringList({"Перед обновлением закройте все приложения Vorlane VRL"}));
    // The refusal comes before any transfer: no requests at all and no file changed.
    EXPECT_TRUE(s.server.requests().isEmpty());
    EXPECT_EQ(snapshot(s.programDir), before);
}

// Every hostile answer ends with the status the program gives and changes nothing outside
// the folders; most change nothing in them either.
TEST(UpdateWindowEndToEnd, HostileServers)
{
    struct Case {
        const char *what;
        std::function<void(UpdateScenario &)> setUp;
        QString status;
    };
    const QString unavailable = "Модуль \"Core\" недоступен...";
    const QByteArray core = "new core";
    // One item, Core, offered at 2.0 over the existing core.bin, with optional extra lines such as
    // a sha256.
    const auto coreList = [](const QString &extra) {
        return "[Core]\nurl=core.bin\nfile=$VLN$core.bin\nver=2.0\nname=Core\n" + extra;
    };
    const Case cases[] = {
        {"list 404", [](UpdateScenario &) {}, "Список обновлений отсутствует!"},
        {"list 500", [](UpdateScenario &s) { s.server.setBody("/updates/list.lst", "<html>error</html>", 500); },
         "Список обновлений отсутствует!"},
        {"item 404", [&](UpdateScenario &s) { s.setList(coreList("")); }, unavailable},
        {"item 500", [&](UpdateScenario &s) {
             s.setList(coreList(""));
             s.server.setBody("/updates/core.bin", "<html>Internal Server Error</html>", 500);
         }, unavailable},
        {"cut mid-file", [&](UpdateScenario &s) {
             s.setList(coreList(""));
             HttpRoute cut;
             // A 300000-byte body whose connection ends after 100000 bytes.
             cut.body = QByteArray(300000, 'c');
             cut.cutAfter = 100000;
             s.server.setRoute("/updates/core.bin", cut);
         }, unavailable},
        {"wrong sha256", [&](UpdateScenario &s) {
             // The list's hash belongs to other bytes than those the server sends.
             s.setList(coreList("sha256=" + sha256Hex("something else") + "\n"));
             s.server.setBody("/updates/core.bin", core);
         }, unavailable},
        {"redirect away", [&](UpdateScenario &s) {
             s.setList(coreList(""));
             HttpRoute away;
             away.status = 302;
             // A redirect to another host; the test expects it not to be followed.
             away.headers = {{"Location", "https://updates.example.org/core.bin"}};
             s.server.setRoute("/updates/core.bin", away);
         }, unavailable},
        {"target climbs out", [&](UpdateScenario &s) {
             // The target uses ".." to reach keep.txt in the folder beside the designer's folder.
             s.setList("[Core]\nurl=core.bin\nfile=$VLN$..\\outside\\keep.txt\nver=2.0\nname=Core\n");
             s.server.setBody("/updates/core.bin", core);
         }, unavailable},
        {"absolute target", [&](UpdateScenario &s) {
             // An absolute target in the outside folder instead of a $VLN$-relative one.
             s.setList("[Core]\nurl=core.bin\nfile=" + s.outsideDir + "new.txt\nver=2.0\nname=Core\n");
             s.server.setBody("/updates/core.bin", core);
         }, unavailable},
        {"download name ..", [&](UpdateScenario &s) {
             // The URL "sub/.." would give ".." as the download file name.
             s.setList("[Core]\nurl=sub/..\nfile=$VLN$core.bin\nver=2.0\nname=Core\n");
         }, unavailable},
        {"zip-slip", [&](UpdateScenario &s) {
             s.setList("[Pack]\nurl=pack.zip\nfile=$VLN$Temples\nver=2.0\nname=Pack\n");
             // The second entry's path leads two levels up, into the outside folder.
             s.server.setBody("/updates/pack.zip", zipBytes({zipFile("ok.vnf", "x"), zipFile("../../outside/evil.txt", "x")}));
         }, "Архив \"pack.zip\" содержит недопустимый элемент \"../../outside/evil.txt\""},
        {"symlink entry", [&](UpdateScenario &s) {
             s.setList("[Pack]\nurl=pack.zip\nfile=$VLN$Temples\nver=2.0\nname=Pack\n");
             // A symbolic-link entry pointing outside, placed before an ordinary file.
             s.server.setBody("/updates/pack.zip", zipBytes({zipSymLink("link", "../../outside"), zipFile("ok.vnf", "x")}));
         }, "Архив \"pack.zip\" содержит недопустимый элемент \"link\""},
        {"two items, one download name", [&](UpdateScenario &s) {
             // Both URLs end in core.bin, so the two items would share one download file name.
             s.setList("[First]\nurl=a/core.bin\nfile=$VLN$first.bin\nver=2.0\nname=First\n"
                       "[Core]\nurl=b/core.bin\nfile=$VLN$core.bin\nver=2.0\nname=Core\n");
             s.server.setBody("/updates/a/core.bin", "first");
             s.server.setBody("/updates/b/core.bin", core);
         }, unavailable},
        {"self-update without the new program", [&](UpdateScenario &s) {
             // The self-update item's archive lacks the update program it should carry.
             s.setList("[Self]\nurl=vrlUpdate.zip\nfile=$UpdSys$vrlUpdate\nver=9.0\nname=UpdateSystem\n");
             s.server.setBody("/updates/vrlUpdate.zip", zipBytes({zipFile("readme.txt", "no program here")}));
         }, "Модуль \"UpdateSystem\" недоступен..."},
    };
    for (const Case &c : cases) {
        UpdateScenario s;
        // Existing files in the designer folder that the hostile items would overwrite.
        s.writeFile(s.programDir + "core.bin", "old core");
        s.writeFile(s.programDir + "Temples/old.vnf", "old template");
        c.setUp(s);
        // Snapshots are taken after setUp, which only configures the server and list, so they show
        // the state before the window acts.
        const auto programBefore = snapshot(s.programDir);
        const auto outsideBefore = snapshot(s.outsideDir);

        auto w = s.makeWindow();
        // Update is clicked only if a row came up; when the list itself fails, the button stays
        // disabled.
        w->findButton()->click();
        if (w->updateButton()->isEnabled())
            w->updateButton()->click();

        EXPECT_EQ(w->statusText(), c.status) << c.what;
        // isVisibleTo is used because the window is never shown in this test.
        EXPECT_TRUE(w->statusPanel()->isVisibleTo(w.get())) << c.what;
        EXPECT_EQ(snapshot(s.outsideDir), outsideBefore) << c.what;
        // The designer's folder is as it was, apart from the update program's own folder,
        // which holds the saved list and what was downloaded whole and checked.
        auto programAfter = snapshot(s.programDir);
        // The saved list and the download folder are removed from the comparison, since they may
        // legitimately change.
        for (auto it = programAfter.begin(); it != programAfter.end();) {
            if (it.key() == "update/list.lst" || it.key().startsWith("update/download/"))
                it = programAfter.erase(it);
            else
                ++it;
        }
        EXPECT_EQ(programAfter, programBefore) << c.what;
        for (const HttpRequestRecord &r : s.server.requests())
            EXPECT_EQ(r.peer, "127.0.0.1") << c.what;
        // No hostile answer may lead to any program being started.
        EXPECT_TRUE(s.started.isEmpty()) << c.what;
    }
}

// A server whose answer never ends fills neither the memory nor the disk: the list is refused
// past a size no real list reaches, a download stops at the size its row gives, and nothing
// of it is left to be installed.
TEST(UpdateWindowEndToEnd, EndlessAnswersAreRefused)
{
    HttpRoute endless;
    // A 4096-byte chunk repeated without end and with no length announced.
    endless.body = QByteArray(4096, 'x');
    endless.endless = true;
    endless.announceLength = false;
    {
        UpdateScenario s;
        s.server.setRoute("/updates/list.lst", endless);
        const auto before = snapshot(s.programDir);
        auto w = s.makeWindow();
        w->findButton()->click();
        // The status names the size limit and the full list URL.
        EXPECT_EQ(w->statusText(), QString("Ответ сервера длиннее %1 байт и не принят: %2updates/list.lst")
                                       .arg(updater::kTextAnswerLimit)
                                       .arg(s.server.baseUrl()));
        EXPECT_EQ(w->checkList()->count(), 0);
        EXPECT_EQ(snapshot(s.programDir), before);
    }
    {
        UpdateScenario s;
        s.writeFile(s.programDir + "core.bin", "old core");
        s.setList("[Core]\nurl=core.bin\nfile=$VLN$core.bin\nver=2.0\nname=Core\n");
        HttpRoute item = endless;
        // Per the row check below, the first length makes the row report 5000 bytes; the download
        // must then stop once it passes that size.
        item.firstLength = 5000;
        s.server.setRoute("/updates/core.bin", item);
        auto w = s.makeWindow();
        w->findButton()->click();
        ASSERT_EQ(rowTexts(*w).size(), 1);
        ASSERT_TRUE(rowTexts(*w)[0].endsWith("; Size: 5000 byte")) << rowTexts(*w)[0].toStdString();
        w->updateButton()->click();
        EXPECT_EQ(w->statusText(), "Файл Core v2.0 длиннее 5000 байт: загрузка остановлена");
        EXPECT_EQ(contentOf(s.programDir + "core.bin"), "old core");
        // Nothing of the cut-off download remains, not even a hidden file.
        EXPECT_TRUE(QDir(s.appDir + "download").entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST(UpdateWindowEndToEnd, CommandLine)
{
    // "-check" fetches as the second or third argument but not the fourth, and only in lower case;
    // with no "-check", nothing is fetched.
    struct Case { QStringList args; bool fetches; } cases[] = {
        {{"vrlUpdate"}, false},
        {{"vrlUpdate", "-check"}, true},
        {{"vrlUpdate", "-x", "-check"}, true},
        {{"vrlUpdate", "-x", "-y", "-check"}, false},
        {{"vrlUpdate", "-CHECK"}, false},
    };
    for (const Case &c : cases) {
        MainScenario s;
        auto w = s.makeWindow(c.args);
        w->show();
        if (c.fetches) {
            // Three rows means the automatic check completed.
            EXPECT_TRUE(waitUntil([&] { return w->checkList()->count() == 3; }, "the list of three updates")) << c.args.join(' ').toStdString();
        } else {
            // Without a check, 300 ms of events must pass with no request reaching the server.
            runEventsFor(300);
            EXPECT_TRUE(s.server.requests().isEmpty()) << c.args.join(' ').toStdString();
        }
    }

    // "-check -update" installs at once.
    MainScenario s;
    // With "-update" added, the check is followed by an install without any click.
    auto w = s.makeWindow({"vrlUpdate", "-check", "-update"});
    w->show();
    EXPECT_TRUE(waitUntil([&] { return w->statusText() == "Все файлы успешно обновлены!"; }, "the end of the update"));
    EXPECT_EQ(contentOf(s.programDir + "vrlcore"), s.newCore);
}

TEST(UpdateWindowEndToEnd, UnknownDesignerFolder)
{
    MainScenario s;
    // The scenario stored CurrentPath; deleting it leaves the window with no known folder.
    RegistryStore::instance().deleteValue("HKEY_CURRENT_USER", "Software\\Kalvern Software\\Vorlane VRL\\", "CurrentPath");
    auto w = s.makeWindow({"vrlUpdate", "-check", "-update"});
    // The status is set before the window is shown, and both buttons start disabled.
    EXPECT_EQ(w->statusText(), kNotFound);
    EXPECT_FALSE(w->findButton()->isEnabled());
    EXPECT_FALSE(w->updateButton()->isEnabled());
    w->show();
    runEventsFor(300);
    EXPECT_EQ(w->statusText(), kNotFound);
    // Even with "-check -update" on the command line, nothing is fetched without a folder.
    EXPECT_TRUE(s.server.requests().isEmpty());

    // Choosing the folder from the status bar enables both buttons.
    w->chooseFolder = [&] { return s.programDir.chopped(1); };
    w->statusBarClicked();
    EXPECT_EQ(w->programDir(), s.programDir);
    EXPECT_TRUE(w->findButton()->isEnabled());
    EXPECT_EQ(w->statusBarText(), " Папка программы: " + s.programDir);
}

TEST(UpdateWindowEndToEnd, ClosingDuringADownloadAbortsCleanly)
{
    UpdateScenario s;
    s.setList("[Big]\nurl=big.bin\nfile=$VLN$big.bin\nver=2.0\nname=Big\n");
    HttpRoute stall;
    // A 4 MiB body cut after 1 MiB with the connection held open, so the download never finishes.
    stall.body = QByteArray(4 << 20, 'b');
    stall.cutAfter = 1 << 20;
    stall.holdOpen = true;
    s.server.setRoute("/updates/big.bin", stall);
    auto w = s.makeWindow();
    w->show();
    w->findButton()->click();
    ASSERT_TRUE(w->updateButton()->isEnabled());
    // Closed once the download is under way; the stalled route never ends it by itself, so the
    // window is closed past the deadline too.
    const auto downloading = [&] {
        for (const HttpRequestRecord &r : s.server.requests())
            if (r.method == "GET" && r.path == "/updates/big.bin")
                return true;
        return false;
    };
    bool closedWhileBusy = false;
    QTimer closer;
    QDeadlineTimer deadline(kWaitDeadlineMs);
    QObject::connect(&closer, &QTimer::timeout, w.get(), [&] {
        // Closes only while both buttons are disabled and the transfer has begun, or once the
        // deadline has passed, with closedWhileBusy recording which.
        const bool busy = !w->findButton()->isEnabled() && !w->updateButton()->isEnabled() && downloading();
        if (!busy && !deadline.hasExpired())
            return;
        closer.stop();
        closedWhileBusy = busy;
        w->close();
    });
    closer.start(10);
    // The closer has to be running before the click, because it must fire while the update runs
    // inside click().
    w->updateButton()->click();
    closer.stop();
    EXPECT_TRUE(closedWhileBusy);
    EXPECT_TRUE(waitUntil([&] { return !w->isVisible(); }, "the window to close"));
    // Neither a partial download nor an installed file may remain after the abort.
    EXPECT_FALSE(QFile::exists(s.appDir + "download/big.bin"));
    EXPECT_FALSE(QFile::exists(s.programDir + "big.bin"));
}

// A close that comes while the status is shown, between two transfers, starts no further one.
TEST(UpdateWindowEndToEnd, ClosingBetweenTwoTransfersStartsNoOther)
{
    UpdateScenario s;
    s.setList("[Big]\nurl=big.bin\nfile=$VLN$big.bin\nver=2.0\nname=Big\n");
    HttpRoute big;
    // A 64 KiB body, small enough to finish if a transfer ever starts.
    big.body = QByteArray(64 * 1024, 'b');
    s.server.setRoute("/updates/big.bin", big);
    auto w = s.makeWindow();
    w->show();
    w->findButton()->click();
    ASSERT_TRUE(w->updateButton()->isEnabled());
    // A zero timer runs at the first events after the click: those of the status shown before
    // the download.
    qsizetype requestsAtClose = -1;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, w.get(), [&] {
        // Waits until Update disables, which marks the start of the busy phase.
        if (w->updateButton()->isEnabled())
            return;
        closer.stop();
        // The request count at close; no request may follow it.
        requestsAtClose = s.server.requests().size();
        w->close();
    });
    closer.start(0);
    w->updateButton()->click();
    closer.stop();
    ASSERT_GE(requestsAtClose, 0) << "the window was never closed while busy";
    EXPECT_EQ(s.server.requests().size(), requestsAtClose) << "a transfer started after the close";
    EXPECT_TRUE(waitUntil([&] { return !w->isVisible(); }, "the window to close"));
    EXPECT_FALSE(QFile::exists(s.programDir + "big.bin"));
}

TEST(UpdateWindowEndToEnd, ProgressNeverPassesAHundredPercent)
{
    UpdateScenario s;
    s.setList("[Core]\nurl=core.bin\nfile=$VLN$core.bin\nver=2.0\nname=Core\n");
    // The bar's maximum is the size in kilobytes rounded down, below the kilobytes read
    // (rounded up) and the last, empty read.
    const QByteArray body(300 * 1024 - 600, 'L');
    s.server.setBody("/updates/core.bin", body);
    auto w = s.makeWindow();
    w->checkForUpdates();
    QStringList statuses;
    QTimer poll;
    // A zero-interval timer records the status on every pass of the event loop during the update.
    QObject::connect(&poll, &QTimer::timeout, [&] { statuses << w->statusText(); });
    poll.start(0);
    w->updateButton()->click();
    poll.stop();
    EXPECT_EQ(contentOf(s.programDir + "core.bin"), body);
    int percentages = 0;
    for (const QString &text : statuses) {
        // The percentage is the second line without its last two characters.
        const qsizetype nl = text.indexOf('\n');
        if (text.startsWith("Скачиваем Core v2.0\n") && nl > 0) {
            ++percentages;
            EXPECT_LE(text.mid(nl + 1).chopped(2).toInt(), 100) << text.toStdString();
        }
    }
    // At least one progress status must have been seen, or the check above proved nothing.
    EXPECT_GT(percentages, 0);
}

TEST(UpdateWindowScreenshot, MainWindowWithAFilledCheckList)
{
    MainScenario s;
    auto w = s.makeWindow();
    w->show();
    w->checkForUpdates();
    // Row 2 is unticked and row 1 selected, so the screenshot shows both states.
    w->checkList()->item(2)->setCheckState(Qt::Unchecked);
    w->checkList()->setCurrentRow(1);
    QCoreApplication::processEvents();
    const QString dir = QString(VRL_BUILD_DIR) + "/screenshots";
    QDir().mkpath(dir);
    const QImage shot = w->grab().toImage();
    ASSERT_TRUE(shot.save(dir + "/vrlUpdate_main.png"));
    // A width over 300 guards against an empty or collapsed grab.
    EXPECT_GT(shot.width(), 300);

    // After the update: the status panel with its button.
    w->updateButton()->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->grab().toImage().save(dir + "/vrlUpdate_done.png"));
}
