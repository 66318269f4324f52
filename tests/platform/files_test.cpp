#include "fulldisk_fixture.h"
#include "platform/files.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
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
