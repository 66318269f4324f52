/*
 * Pins the update list's helper functions with tables of inputs and exact expected results. The
 * tables run from how version strings become comparable numbers to how a parsed list's hidden
 * items map onto visible rows. Temporary folders supply real files where a helper reads from disk.
 */
#include "updater/updateitem.h"

#include "platform/files.h"
#include "text/cp1251.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::updater;

TEST(UpdateVersions, VersionToNumber)
{
    struct Case { const char *text; int64_t number; } cases[] = {
        {"1.2.3.4", 123400}, {"2.0", 200000}, {"1.10.0.0", 200000}, {"2.0.0.0", 200000},
        {"2", 200}, {"", 0}, {"0.0.0.0", 0}, {"x.1.y.2", 10200}, {"4.0.0.1", 400100},
        // 64-bit: no wrap-around for large parts.
        {"30000.0.0.0", 3000000000LL}, {"1.2.3.4.5", 123000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(versionToNumber(c.text), c.number) << c.text;
}

TEST(UpdateVersions, InstalledVersionOfFoldersAndMissingTargets)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("Plugins"));
    writeFileAtomically(tmp.filePath("Plugins/Version.info"), "  1.0.0.0 \r\n");
    writeFileAtomically(tmp.filePath("plain.txt"), "no version here");
    EXPECT_EQ(installedVersion(tmp.filePath("Plugins")), "1.0.0.0");
    EXPECT_EQ(installedVersion(tmp.filePath("Missing")), "0.0.0.0");
    EXPECT_EQ(installedVersion(tmp.filePath("plain.txt")), "");
    EXPECT_EQ(readVersionFile(tmp.filePath("none.info")), "");
}

TEST(UpdateList, MarkersNamesAndTargets)
{
    // Markers match in any case ("$vln$"), backslashes become slashes, and a repeated $VLN$ is
    // replaced each time.
    EXPECT_EQ(replaceMarkers("$vln$Temples\\run.dll", "/opt/vrl/", "/opt/vrl/update/"), "/opt/vrl/Temples/run.dll");
    EXPECT_EQ(replaceMarkers("$UPDSYS$vrlUpdate $updsys$", "/p/", "/a/"), "/a/vrlUpdate $updsys$");
    EXPECT_EQ(replaceMarkers("$VLN$a$VLN$", "/p/", "/a/"), "/p/a/p/");

    // Only the last component after a slash or backslash is kept; ".", "..", an empty url or a
    // trailing separator give an empty name.
    struct NameCase { const char *url; const char *name; } names[] = {
        {"main/core.bin", "core.bin"}, {"a\\b\\c.zip", "c.zip"}, {"plain", "plain"},
        {"dir/", ""}, {"dir/..", ""}, {".", ""}, {"", ""},
    };
    for (const NameCase &c : names)
        EXPECT_EQ(downloadFileName(c.url), QString(c.name)) << c.url;

    QTemporaryDir tmp;
    const QString program = tmp.filePath("vrl") + "/";
    const QString app = tmp.filePath("vrl/update") + "/";
    QDir().mkpath(app);
    // Targets must be absolute and inside the program or app folder; a ".." escape, the program
    // folder without its trailing slash, and empty roots are refused.
    EXPECT_TRUE(isTargetAllowed(program + "Temples/run.dll", program, app));
    EXPECT_TRUE(isTargetAllowed(app + "vrlUpdate", program, app));
    EXPECT_FALSE(isTargetAllowed(program + "../outside.txt", program, app));
    EXPECT_FALSE(isTargetAllowed(tmp.filePath("vrl"), program, app));
    EXPECT_FALSE(isTargetAllowed("/etc/passwd", program, app));
    EXPECT_FALSE(isTargetAllowed("relative.txt", program, app));
    EXPECT_FALSE(isTargetAllowed(program + "x", "", ""));
}

TEST(UpdateList, LoadsSectionsInOrderWithClassLibraryRules)
{
    QTemporaryDir tmp;
    const QString list = tmp.filePath("list.lst");
    // Keys match in any case and are trimmed with their values, a second url in a section leaves
    // the first in place, and the Cyrillic name checks CP1251 decoding.
    writeFileAtomically(list, toCp1251("[MainPack]\r\nurl=main/core.bin\r\nfile=$VLN$core.bin\r\nver=1.1.0.0\r\n"
                                       "name=\"Главный модуль\"\r\nneed=1\r\nurl=ignored\r\n"
                                       "[Extra]\r\nURL = extra.zip \r\nfile=$UpdSys$extra\r\nver=2\r\nifupdate=MainPack\r\n"
                                       "sha256=ABCDEF\r\n"));
    QStringList asked;
    const ItemList items = loadUpdateList(list, "/p/", "/a/", [&](const QString &url) {
        asked << url;
        return int64_t(2048);
    });
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->section, "MainPack");
    EXPECT_EQ(items[0]->url, "main/core.bin");
    EXPECT_EQ(items[0]->filePath, "/p/core.bin");
    EXPECT_EQ(items[0]->name, "Главный модуль");
    EXPECT_EQ(items[0]->size, "2048");
    EXPECT_TRUE(items[0]->need);
    EXPECT_EQ(items[1]->url, "extra.zip");
    EXPECT_EQ(items[1]->filePath, "/a/extra");
    EXPECT_FALSE(items[1]->need);
    EXPECT_EQ(items[1]->ifUpdate, "MainPack");
    EXPECT_EQ(items[1]->sha256, "ABCDEF");
    EXPECT_EQ(asked, QStringList({"main/core.bin", "extra.zip"}));
}

TEST(UpdateList, HiddenItemsFollowTheRowBeforeThem)
{
    const auto make = [](const char *section, const char *ifUpdate) {
        auto item = std::make_shared<UpdateItem>();
        item->section = section;
        item->ifUpdate = ifUpdate;
        return item;
    };
    // Rows: A (0), B (1); hidden H1 follows A, H2 follows B, H0 comes before any row.
    const ItemList pending = {make("H0", "A"), make("A", ""), make("H1", "A"), make("B", ""),
                              make("H2", "B"), make("Orphan", "Gone")};
    // A hidden item gets the row of its named section when that row comes before it. H0 precedes
    // every row and Orphan names an absent section, so both give -1.
    EXPECT_EQ(rowForPendingItem(pending, 0), -1);
    EXPECT_EQ(rowForPendingItem(pending, 1), 0);
    EXPECT_EQ(rowForPendingItem(pending, 2), 0);
    EXPECT_EQ(rowForPendingItem(pending, 3), 1);
    EXPECT_EQ(rowForPendingItem(pending, 4), 1);
    EXPECT_EQ(rowForPendingItem(pending, 5), -1);
    // Section names are compared case-sensitively.
    EXPECT_TRUE(isSectionPending(pending, "B"));
    EXPECT_FALSE(isSectionPending(pending, "b"));
}
