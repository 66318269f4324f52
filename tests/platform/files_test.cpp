#include "fulldisk_fixture.h"
#include "platform/files.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vrl;
using namespace vrl::test;

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporaries)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("a.bin");
    writeFileAtomically(path, "first");
    writeFileAtomically(path, "second");
    EXPECT_EQ(readFileBytes(path), QByteArray("second"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList({"a.bin"}));
}

TEST(Files, ErrorsNameTheFile)
{
    QTemporaryDir tmp;
    try {
        readFileBytes(tmp.filePath("none.txt"));
        FAIL();
    } catch (const EFOpenError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Не удается открыть файл \"") + tmp.filePath("none.txt") + "\"."));
    }
    EXPECT_THROW(writeFileAtomically(tmp.filePath("no/such/dir/x"), "x"), EFCreateError);
}

namespace {

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A full disk at several fill levels: the old file stays byte for byte, the failure names the
// file and its cause, and no temporary file is left. The small writes are the ones a plain
// QSaveFile loses: its commit() renames a short file when the flush of its buffer fails.
TEST(Files, WriteOnAFullDiskKeepsTheOldFile)
{
    struct Case {
        qint64 room;      // bytes a file may hold
        qint64 written;   // bytes of the new content
    };
    const Case cases[] = {{0, 100}, {50, 100}, {4096, 10000}, {20000, 40000}, {100000, 3000000}};
    QTemporaryDir tmp;
    const QString path = tmp.filePath("Project.vlnpr");
    const QByteArray old = "MainForm\r\nAbout\r\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.room);
        writeFileAtomically(path, old);
        const auto write = [&] {
            const FileSizeLimit full(c.room);
            writeFileAtomically(path, QByteArray(c.written, 'n'));
        };
        try {
            write();
            ADD_FAILURE() << "the write reported success";
        } catch (const EFCreateError &e) {
            EXPECT_EQ(e.message().toStdString(), ("Не удается создать файл \"" + path + "\". File too large").toStdString());
        }
        EXPECT_EQ(readFileBytes(path), old);
        EXPECT_EQ(entriesOf(tmp.path()), QStringList({"Project.vlnpr"}));
    }
}

// A streamed write fails as the whole one does, and a writer that is never committed
// leaves nothing behind.
TEST(Files, SafeWriterCommitsOnlyWhatIsWhole)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("a.bin");
    writeFileAtomically(path, "old");
    {
        SafeFileWriter out(path);
        out.write(QByteArray(10, 'x'));
    }
    EXPECT_EQ(readFileBytes(path), "old");
    {
        SafeFileWriter out(path);
        const FileSizeLimit full(5);
        out.write(QByteArray(10, 'x'));
        EXPECT_THROW(out.commit(), EFCreateError);
    }
    EXPECT_EQ(readFileBytes(path), "old");
    copyFileAtomically(path, tmp.filePath("b.bin"));
    EXPECT_EQ(readFileBytes(tmp.filePath("b.bin")), "old");
    EXPECT_EQ(entriesOf(tmp.path()), QStringList({"a.bin", "b.bin"}));
}

// A file appended to a save lands between what was written before and after it, cut at the
// limit; on a full disk the save fails naming the cause and the old file stays.
TEST(Files, SafeWriterAppendsAFileUpToALimit)
{
    QTemporaryDir tmp;
    const QString source = tmp.filePath("source.bin"), path = tmp.filePath("a.bin");
    writeFileAtomically(source, "0123456789");
    const struct {
        qint64 limit;
        const char *appended;
    } cases[] = {{-1, "0123456789"}, {4, "0123"}, {0, ""}, {25, "0123456789"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        SafeFileWriter out(path);
        out.write("head:");
        EXPECT_EQ(out.appendFile(source, c.limit), qint64(qstrlen(c.appended)));
        out.write(":tail");
        out.commit();
        EXPECT_EQ(readFileBytes(path), QByteArray("head:") + c.appended + ":tail");
    }
    writeFileAtomically(source, QByteArray(100000, 's'));
    try {
        SafeFileWriter out(path);
        const FileSizeLimit full(4096);
        out.appendFile(source);
        out.commit();
        ADD_FAILURE() << "the append reported success";
    } catch (const EFCreateError &e) {
        EXPECT_EQ(e.message().toStdString(), ("Не удается создать файл \"" + path + "\". File too large").toStdString());
    }
    EXPECT_EQ(readFileBytes(path), "head:0123456789:tail");
    EXPECT_THROW(SafeFileWriter(path).appendFile(tmp.filePath("none.bin")), EFOpenError);
    EXPECT_EQ(entriesOf(tmp.path()), QStringList({"a.bin", "source.bin"}));
}

// What is no regular file once its links are followed is never opened: a read or copy of it
// might not end. Each refusal names the path given.
TEST(Files, DevicesPipesAndFoldersAreNeverRead)
{
    QTemporaryDir tmp;
    const QString fifo = tmp.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeros = tmp.filePath("zeros.ico");
    ASSERT_TRUE(QFile::link("/dev/zero", zeros));
    for (const QString &path : {fifo, zeros, tmp.path()}) {
        SCOPED_TRACE(path.toStdString());
        const QString refusal = "Не удается открыть файл \"" + path + "\". Это не обычный файл (устройство, канал или сокет).";
        try {
            readFileBytes(path);
            ADD_FAILURE() << "read";
        } catch (const EFOpenError &e) {
            EXPECT_EQ(e.message(), refusal);
        }
        try {
            copyFileAtomically(path, tmp.filePath("copy"));
            ADD_FAILURE() << "copied";
        } catch (const EFOpenError &e) {
            EXPECT_EQ(e.message(), refusal);
        }
        EXPECT_FALSE(QFile::exists(tmp.filePath("copy")));
    }
}

TEST(Files, WholeReadsHaveAnUpperSize)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("big.txt");
    writeFileAtomically(path, QByteArray(101, 'b'));
    EXPECT_EQ(readFileBytes(path, 101).size(), 101);
    try {
        readFileBytes(path, 100);
        FAIL();
    } catch (const EReadError &e) {
        EXPECT_EQ(e.message(), "Не удается прочитать файл \"" + path + "\". Файл больше 100 байт.");
    }
}

namespace {

// Names of the temporary files a save makes, with their six random letters taken away.
QStringList temporaryShapes(const QString &folder)
{
    QStringList shapes;
    for (const QString &name : entriesOf(folder))
        shapes << (name.contains(kSaveTemporaryMarker) ? name.chopped(6) + "XXXXXX" : name);
    return shapes;
}

mode_t modeOf(const QString &path)
{
    struct stat st{};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

} // namespace

// While a save writes, its temporary file beside the target carries the savers' own marker, the
// only name that opening a project removes. The file it replaces keeps its permissions; a new
// one gets what the process's mask allows.
TEST(Files, SaveWritesUnderItsOwnNameAndKeepsPermissions)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("MainForm.vnf");
    writeFileAtomically(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    {
        SafeFileWriter out(path);
        out.write(QByteArray(200000, 'x'));
        ASSERT_EQ(temporaryShapes(tmp.path()).join(", ").toStdString(), "MainForm.vnf, MainForm.vnf.vrlsave-XXXXXX");
        EXPECT_EQ(modeOf(tmp.filePath(entriesOf(tmp.path()).at(1))), mode_t(0640));
        out.commit();
    }
    EXPECT_EQ(readFileBytes(path).size(), 200000);
    EXPECT_EQ(modeOf(path), mode_t(0640));
    EXPECT_EQ(entriesOf(tmp.path()), QStringList({"MainForm.vnf"}));

    const mode_t mask = ::umask(022);
    writeFileAtomically(tmp.filePath("new.vnb"), "new");
    ::umask(mask);
    EXPECT_EQ(modeOf(tmp.filePath("new.vnb")), mode_t(0644));
}

// A name near the file system's limit of 255 bytes is saved, made and replaced alike: its
// temporary file takes a shortened name.
TEST(Files, SaveOfANameNearTheLimit)
{
    QTemporaryDir tmp;
    for (const QString &name : {QString(253, u'n'), QString(127, QChar(0x0436)) + u'n'}) {
        SCOPED_TRACE(name.size());
        const QString path = tmp.filePath(name);
        writeFileAtomically(path, "first");
        writeFileAtomically(path, "second");
        EXPECT_EQ(readFileBytes(path), "second");
        EXPECT_EQ(entriesOf(tmp.path()), QStringList({name}));
        QFile::remove(path);
    }
}

// A target that is a symbolic link is written through: the link stays and the file it names
// (also one not made yet, or one behind a second link) gets the content.
TEST(Files, SaveWritesThroughALinkedTarget)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("real"));
    writeFileAtomically(tmp.filePath("real/Project.cfg"), "old");
    ASSERT_TRUE(QFile::link(tmp.filePath("real/Project.cfg"), tmp.filePath("hop.cfg")));
    const struct {
        const char *link;
        const char *leadsTo;
        const char *real;
    } cases[] = {
        {"direct.cfg", "real/Project.cfg", "real/Project.cfg"},
        {"twice.cfg", "hop.cfg", "real/Project.cfg"},
        {"ahead.cfg", "real/later.cfg", "real/later.cfg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        const QString link = tmp.filePath(c.link);
        ASSERT_TRUE(QFile::link(tmp.filePath(c.leadsTo), link));
        writeFileAtomically(link, QByteArray("through ") + c.link);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(readFileBytes(tmp.filePath(c.real)), QByteArray("through ") + c.link);
    }
    EXPECT_EQ(entriesOf(tmp.filePath("real")).join(", ").toStdString(), "Project.cfg, later.cfg");
    EXPECT_EQ(entriesOf(tmp.path()).join(", ").toStdString(), "ahead.cfg, direct.cfg, hop.cfg, real, twice.cfg");
}

// Opening a project removes only what a save of its own files left: the savers' marker on a
// file it saves. A user's own copies, whatever their ending, stay; so do links of that shape and
// everything in a folder reached through a link.
TEST(Files, OnlyTheSaversLeftoversAreRemoved)
{
    QTemporaryDir tmp;
    const QString project = tmp.filePath("p");
    const QStringList targets = {"*.vnf", "Project.vlnpr", "Menu.exe", "Project.cfg"};
    const QStringList leftovers = {QFileInfo(saveTemporaryName(project + "/MainForm.vnf")).fileName(),
                                   "Project.vlnpr.vrlsave-aB3dE9", "Menu.exe.vrlsave-000000", "form.VNF.vrlsave-zzzzzz"};
    const QStringList kept = {"MainForm.vnf.backup", "Form1.vnf.old123",       "Menu.exe.winxp2",
                              "Project.vlnpr.before", "Project.cfg.backup",    "MainForm.vnf.vrlsave-abc",
                              "MainForm.vnf.vrlsave-abcdefg", "notes.txt.vrlsave-abcdef", "MainForm.vnf.vrlsave_abcdef",
                              "MainForm.vnf"};
    QDir().mkpath(project);
    for (const QString &name : leftovers + kept)
        writeFileAtomically(project + '/' + name, "bytes");
    QDir().mkpath(project + "/Folder.vnf.vrlsave-abcdef");
    ASSERT_TRUE(QFile::link(project + "/MainForm.vnf", project + "/Linked.vnf.vrlsave-abcdef"));

    // A folder that is a link to another place: nothing is removed there.
    const QString elsewhere = tmp.filePath("elsewhere");
    QDir().mkpath(elsewhere);
    writeFileAtomically(elsewhere + "/Project.cfg.vrlsave-abcdef", "theirs");
    ASSERT_TRUE(QFile::link(elsewhere, project + "/Temp"));
    EXPECT_TRUE(removeSaveLeftovers(project + "/Temp", targets).isEmpty());
    EXPECT_TRUE(removeSaveLeftovers(project + "/Temp/", targets).isEmpty());
    EXPECT_TRUE(QFileInfo(elsewhere + "/Project.cfg.vrlsave-abcdef").isFile());

    QStringList removed = removeSaveLeftovers(project, targets);
    removed.sort();
    QStringList expected;
    for (const QString &name : leftovers)
        expected << project + '/' + name;
    expected.sort();
    EXPECT_EQ(removed.join(", ").toStdString(), expected.join(", ").toStdString());
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo(project + '/' + name).isFile()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(project + "/Linked.vnf.vrlsave-abcdef").isSymLink());
    EXPECT_TRUE(QFileInfo(project + "/Folder.vnf.vrlsave-abcdef").isDir());
}
