/*
 * Tests ZipArchive on archives built by the fixture writer: extraction of files, folders and names
 * in two encodings, and checks on entry names and links before anything is written. It also covers
 * what stays on disk when a CRC error, a full disk, a refused password or a cancel stops the work.
 * The ZipExtractEvents hooks report each file and its progress, ask for passwords and whether to
 * keep damaged data, and can cancel. treeOf lists a folder before and after, so a test can show
 * that a failure wrote nothing or left the old files whole.
 */
#include "fulldisk_fixture.h"
#include "platform/files.h"
#include "platform/zip.h"
#include "zipwriter_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vrl;
using namespace vrl::test;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing file reads as empty, so it never equals the non-empty content a test expects.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file and folder below `root`, relative, sorted: what a test compares before and after.
QStringList treeOf(const QString &root)
{
    QStringList out;
    QDir dir(root);
    for (const QFileInfo &fi : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        // Links get "@" and folders "/", so a link in place of a folder or file shows up as a
        // change.
        out << fi.fileName() + (fi.isSymLink() ? "@" : fi.isDir() ? "/" : "");
        // Links are listed but never entered, so a link to a parent cannot recurse forever and a
        // link's outside target stays out of the list.
        if (fi.isDir() && !fi.isSymLink())
            for (const QString &sub : treeOf(fi.filePath()))
                out << fi.fileName() + "/" + sub;
    }
    return out;
}

} // namespace

TEST(Zip, ExtractsFilesAndFoldersWithTheirPaths)
{
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("a.zip");
    ZipFixtureEntry folder;
    folder.name = "sub/";
    folder.folder = true;
    // The backslash in "sub\\inner.txt" still makes a folder, and the 100000-byte entry lands in a
    // nested folder that only its path creates.
    writeTestZip(zipPath, {zipFile("top.txt", "top"), folder, zipFile("sub\\inner.txt", "inner"),
                           zipFile("sub/deeper/x.bin", QByteArray(100000, 'x'))});
    const QString out = tmp.filePath("out");
    ZipArchive(zipPath).extractAll(out);
    EXPECT_EQ(readAll(out + "/top.txt"), "top");
    EXPECT_EQ(readAll(out + "/sub/inner.txt"), "inner");
    EXPECT_EQ(readAll(out + "/sub/deeper/x.bin"), QByteArray(100000, 'x'));
}

TEST(Zip, NamesAreUtf8WhenFlaggedElseCp866)
{
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("names.zip");
    ZipFixtureEntry utf8 = zipFile(QString("Привет.txt").toUtf8(), "u");
    // This entry is flagged as UTF-8; the next one is not, and is read as CP866.
    utf8.utf8 = true;
    // "Мир.txt" in CP866.
    ZipFixtureEntry oem = zipFile(QByteArray("\x8c\xa8\xe0.txt"), "o");
    writeTestZip(zipPath, {utf8, oem});
    ZipArchive archive(zipPath);
    ASSERT_EQ(archive.entries().size(), 2);
    EXPECT_EQ(archive.entries()[0].name, "Привет.txt");
    EXPECT_EQ(archive.entries()[1].name, "Мир.txt");
    archive.extractAll(tmp.filePath("out"));
    EXPECT_EQ(readAll(tmp.filePath("out/Привет.txt")), "u");
    EXPECT_EQ(readAll(tmp.filePath("out/Мир.txt")), "o");
}

TEST(Zip, SafeRelativeNames)
{
    // Backslashes become slashes, "." and empty elements are dropped and ".." is resolved within
    // the name; the name is refused if ".." climbs above its start, or if it is absolute, has a
    // drive letter, a colon anywhere or a control character, or is empty.
    struct Case { const char *name; const char *expected; } cases[] = {
        {"a/b.txt", "a/b.txt"}, {"a\\b.txt", "a/b.txt"}, {"./a//b", "a/b"},
        {"a/../b", "b"}, {"a/b/../../c", "c"},
        {"../b", nullptr}, {"a/../../b", nullptr}, {"/etc/passwd", nullptr},
        {"\\evil", nullptr}, {"C:/x", nullptr}, {"c:x", nullptr}, {"a/b:c", nullptr},
        {"a\x01" "b", nullptr}, {"", nullptr},
    };
    // The literal "a\x01" "b" is split so that the hex escape stops at 01 instead of swallowing
    // the b.
    for (const Case &c : cases) {
        const auto got = ZipArchive::safeRelativeName(QString::fromUtf8(c.name));
        if (c.expected)
            EXPECT_EQ(got.value_or("<refused>"), QString(c.expected)) << c.name;
        else
            EXPECT_FALSE(got.has_value()) << c.name;
    }
}

// A single bad entry fails the whole archive before anything is written.
TEST(Zip, RefusedEntriesFailTheArchiveBeforeAnyWrite)
{
    // Each archive starts with a good file, so an unchanged tree shows that the refusal came
    // before the first write; a link entry is refused whatever follows it.
    const QList<ZipFixtureEntry> hostile[] = {
        {zipFile("good.txt", "g"), zipFile("../escaped.txt", "x")},
        {zipFile("good.txt", "g"), zipFile("a/../../escaped.txt", "x")},
        {zipFile("good.txt", "g"), zipFile("/tmp/escaped.txt", "x")},
        {zipFile("good.txt", "g"), zipFile("C:\\escaped.txt", "x")},
        {zipFile("good.txt", "g"), zipSymLink("link", "/etc")},
        {zipFile("good.txt", "g"), zipSymLink("link", "/etc"), zipFile("link/escaped.txt", "x")},
    };
    for (const auto &entries : hostile) {
        QTemporaryDir tmp;
        const QString zipPath = tmp.filePath("bad.zip");
        writeTestZip(zipPath, entries);
        QDir().mkpath(tmp.filePath("base/target"));
        // The snapshot covers the whole temporary folder, so a file that escapes to base or above
        // is caught as well as one inside target.
        const QStringList before = treeOf(tmp.path());
        EXPECT_THROW(ZipArchive(zipPath).extractAll(tmp.filePath("base/target")), EZipError);
        EXPECT_EQ(treeOf(tmp.path()), before);
    }
}

TEST(Zip, ExistingLinksInsideTheTargetAreNotFollowedOut)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("outside"));
    QDir().mkpath(tmp.filePath("target"));
    QFile::link(tmp.filePath("outside"), tmp.filePath("target/lib"));
    QFile::link(tmp.filePath("outside/nothing"), tmp.filePath("target/dangling"));
    // lib leads to the outside folder and dangling points into it, so writing through either would
    // create a file there.
    for (const char *name : {"lib/x.txt", "dangling"}) {
        const QString zipPath = tmp.filePath("a.zip");
        writeTestZip(zipPath, {zipFile(name, "x")});
        EXPECT_THROW(ZipArchive(zipPath).extractAll(tmp.filePath("target")), EZipError) << name;
        EXPECT_TRUE(QDir(tmp.filePath("outside")).isEmpty()) << name;
    }
}

TEST(Zip, CrcErrorDeletesThePartialFileAndKeepsTheOld)
{
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("crc.zip");
    writeTestZip(zipPath, {zipFile("a.txt", "first"), zipFile("b.txt", "MARKER-damaged-content")});
    // Corrupts the stored data of b.txt, found by its marker text, so b.txt fails its check after
    // a.txt is done.
    damageZipData(zipPath, "MARKER-damaged");
    const QString out = tmp.filePath("out");
    QDir().mkpath(out);
    QFile old(out + "/b.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    try {
        ZipArchive(zipPath).extractAll(out);
        FAIL() << "no CRC error";
    } catch (const EZipError &e) {
        EXPECT_TRUE(e.message().contains("b.txt")) << e.message().toStdString();
    }
    // The old b.txt is untouched and no partial or temporary file is left beside it, while a.txt,
    // finished before the error, stays.
    EXPECT_EQ(readAll(out + "/b.txt"), "old");
    EXPECT_EQ(treeOf(out), QStringList({"a.txt", "b.txt"}));
}

// A disk that fills up during an extraction: every file already there keeps its bytes unless
// its new content was written whole, and the failure names the file and its cause.
TEST(Zip, FullDiskKeepsEachOldFileWhole)
{
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("pack.zip");
    writeTestZip(zipPath, {zipFile("small.txt", QByteArray(100, 's')), zipFile("large.bin", QByteArray(300000, 'l')),
                           zipFile("last.txt", QByteArray(10, 't'))});
    // Rooms 0 and 50 are too small for the 100-byte small.txt; 4096 and 100000 hold it but not the
    // 300000-byte large.bin.
    for (const qint64 room : {0, 50, 4096, 100000}) {
        SCOPED_TRACE(room);
        const QString out = tmp.filePath(QString("out%1").arg(room));
        QDir().mkpath(out);
        for (const char *name : {"small.txt", "large.bin", "last.txt"})
            writeFileAtomically(out + "/" + name, "old");
        try {
            // The limit holds only while this object lives, so the checks below run without it.
            const FileSizeLimit full(room);
            ZipArchive(zipPath).extractAll(out);
            ADD_FAILURE() << "the extraction reported success";
        } catch (const EZipError &e) {
            // The first file that does not fit is the one that fails: small.txt with less than 100
            // bytes of room, otherwise large.bin.
            const QString failed = room >= 100 ? "large.bin" : "small.txt";
            // The message is compared whole: its fixed text, the full path in quotes and the
            // system's error text.
            EXPECT_EQ(e.message().toStdString(), ("Не удается создать файл \"" + out + "/" + failed + "\". File too large").toStdString());
        }
        // small.txt changes only when it was written whole; in every room the failure comes before
        // last.txt.
        EXPECT_EQ(readAll(out + "/small.txt"), room >= 100 ? QByteArray(100, 's') : QByteArray("old"));
        EXPECT_EQ(readAll(out + "/large.bin"), "old");
        EXPECT_EQ(readAll(out + "/last.txt"), "old");
        EXPECT_EQ(treeOf(out), QStringList({"large.bin", "last.txt", "small.txt"}));
    }
}

TEST(Zip, PermissionsComeFromTheReplacedFileElseTheEntry)
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath("out");
    QDir().mkpath(out);
    QFile prog(out + "/prog");
    ASSERT_TRUE(prog.open(QIODevice::WriteOnly));
    prog.close();
    // The existing prog is executable by its owner, and its replacement keeps that.
    prog.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);

    ZipFixtureEntry tool = zipFile("tool", "t");
    tool.unixMode = S_IFREG | S_ISUID | 0755;
    writeTestZip(tmp.filePath("p.zip"), {zipFile("prog", "new"), tool});
    ZipArchive(tmp.filePath("p.zip")).extractAll(out);

    EXPECT_EQ(readAll(out + "/prog"), "new");
    EXPECT_TRUE(QFile::permissions(out + "/prog") & QFile::ExeOwner);
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(out + "/tool").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u); // no set-id bit from outside

    // The lookup wins over everything else.
    ZipArchive(tmp.filePath("p.zip")).extractAll(out, [](const QString &rel) -> std::optional<QFileDevice::Permissions> {
        if (rel == "tool")
            return QFile::ReadOwner | QFile::WriteOwner;
        return std::nullopt;
    });
    ASSERT_EQ(::stat(QFile::encodeName(out + "/tool").constData(), &st), 0);
    // Owner read and write give 0600, although tool already exists with 0755 from the first
    // extraction.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Zip, ContainsFileAndOpenErrors)
{
    QTemporaryDir tmp;
    writeTestZip(tmp.filePath("a.zip"), {zipFile("dir/vrlUpdate.upd", "x"), zipSymLink("link.upd", "/bin/sh")});
    ZipArchive a(tmp.filePath("a.zip"));
    EXPECT_TRUE(a.containsFile("dir/vrlUpdate.upd"));
    // The name asked for is normalised like an entry name before it is compared.
    EXPECT_TRUE(a.containsFile("./dir//vrlUpdate.upd"));
    EXPECT_FALSE(a.containsFile("vrlUpdate.upd"));
    EXPECT_FALSE(a.containsFile("link.upd"));

    // The constructor itself throws, both on a missing file and on data that is not an archive.
    EXPECT_THROW(ZipArchive(tmp.filePath("missing.zip")), EZipError);
    QFile junk(tmp.filePath("junk.zip"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("<html>404 Not Found</html>");
    junk.close();
    EXPECT_THROW(ZipArchive(tmp.filePath("junk.zip")), EZipError);
}

TEST(Zip, DataInFrontIsReadWithItsOffset)
{
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("sfx.zip");
    writeTestZip(zipPath, {zipFile("a.txt", "alpha")});
    const QByteArray stub(1000, 'S');
    prependToFile(zipPath, stub);
    // With 1000 bytes in front, the archive cannot be opened at offset zero; given the stub's size
    // as the offset, it reads.
    EXPECT_THROW(ZipArchive{zipPath}, EZipError);
    ZipArchive(zipPath, stub.size()).extractAll(tmp.filePath("out"));
    EXPECT_EQ(readAll(tmp.filePath("out/a.txt")), "alpha");
}

TEST(Zip, EventsReportFilesAndAskForPasswordsAndDamagedData)
{
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("events.zip");
    ZipFixtureEntry secret = zipFile("secret.txt", "hidden text");
    secret.password = "pw";
    writeTestZip(zipPath, {zipFile("a.txt", "first"), secret, zipFile("b.txt", "MARKER-damaged-content")});
    damageZipData(zipPath, "MARKER-damaged");
    // A password from the fixture that the archive refuses for secret.txt, so the first case has
    // to answer twice.
    const QString wrong = QString::fromLatin1(refusedPassword(zipPath, "secret.txt"));

    struct Case {
        const char *name;
        QList<std::optional<QString>> passwords;   // the answers, in turn
        bool keepDamaged;
        QStringList files;                          // what is there afterwards
        QStringList asked;                          // password questions: name and retry
    };
    const QList<Case> cases = {
        {"wrong then right", {wrong, QString("pw")}, true, {"a.txt", "b.txt", "secret.txt"},
         {"secret.txt 0", "secret.txt 1"}},
        {"no password, damaged dropped", {std::nullopt}, false, {"a.txt"}, {"secret.txt 0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = tmp.filePath(QString::fromLatin1(c.name));
        QStringList begun, asked;
        quint64 bytes = 0;
        int answer = 0;
        ZipExtractEvents events;
        events.beginFile = [&](const ZipEntry &e) { begun << e.name; };
        events.progress = [&](quint64 n) { bytes += n; };
        // Called first with retry false, then with true after a refused answer; answer walks the
        // case's list, and value() past its end gives nullopt, which declines.
        events.password = [&](const ZipEntry &e, bool retry) {
            EXPECT_TRUE(e.isEncrypted);
            asked << e.name + (retry ? " 1" : " 0");
            return c.passwords.value(answer++);
        };
        events.keepCorrupted = [&](const ZipEntry &e) {
            EXPECT_EQ(e.name, "b.txt");
            return c.keepDamaged;
        };
        // Returns true even when a password is declined or damaged data is dropped.
        EXPECT_TRUE(ZipArchive(zipPath).extractAll(out, {}, events));
        EXPECT_EQ(begun, QStringList({"a.txt", "secret.txt", "b.txt"}));
        EXPECT_EQ(asked, c.asked);
        // Declining the password skips secret.txt, and refusing to keep b.txt removes it.
        EXPECT_EQ(treeOf(out), c.files);
        // At least the 5 bytes of "first" and the 22 of "MARKER-damaged-content" are reported.
        EXPECT_GE(bytes, quint64(5 + 22));
    }
    EXPECT_EQ(readAll(tmp.filePath("wrong then right/secret.txt")), "hidden text");
    // The kept b.txt holds the damaged data, not the content that was written to the archive.
    EXPECT_NE(readAll(tmp.filePath("wrong then right/b.txt")), "MARKER-damaged-content");

    // Without the hooks an encrypted entry is damaged, named in the message.
    try {
        ZipArchive(zipPath).extractAll(tmp.filePath("plain"));
        FAIL() << "no error";
    } catch (const EZipError &e) {
        EXPECT_TRUE(e.message().contains("secret.txt")) << e.message().toStdString();
    }
}

TEST(Zip, CancelStopsBeforeTheNextFile)
{
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("c.zip");
    writeTestZip(zipPath, {zipFile("a.txt", "a"), zipFile("b.txt", "b"), zipFile("c.txt", "c")});
    bool cancel = false;
    ZipExtractEvents events;
    // The flag goes up in beginFile for b.txt, and b.txt is not written either, so the check falls
    // between beginning an entry and writing it; a cancel makes extractAll return false.
    events.beginFile = [&](const ZipEntry &e) { cancel = e.name == "b.txt"; };
    events.cancelled = [&] { return cancel; };
    EXPECT_FALSE(ZipArchive(zipPath).extractAll(tmp.filePath("out"), {}, events));
    EXPECT_EQ(treeOf(tmp.filePath("out")), QStringList{"a.txt"});
}
