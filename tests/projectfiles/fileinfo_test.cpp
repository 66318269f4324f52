/*
 * Tests TFileInfo against real files in temporary folders: name splitting, size, local timestamps,
 * the system error for a missing path, folders, and reading version data from a PE file built by
 * pe::writeMinimalPe32.
 */
#include "projectfiles/fileinfo.h"

#include "platform/files.h"
#include "platform/pe/pewriter.h"
#include "platform/pe/resources.h"
#include "platform/pe/versionresource.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vrl;

TEST(TFileInfo, NamesSizeAndTimes)
{
    QTemporaryDir tmp;
    // With "a.txt.txt", the extension is the last ".txt", but the bare name stops at its first
    // occurrence and gives "a". A name without a dot has an empty extension. Cyrillic names are
    // used to check that splitting works on characters, not bytes.
    struct Case { const char *name, *ext, *withoutExt; } cases[] = {
        {"a.txt.txt", ".txt", "a"},   // up to the first occurrence of the extension
        {"plain", "", "plain"},
        {"pack.tar.gz", ".gz", "pack.tar"},
        {"Файл.ВНФ", ".ВНФ", "Файл"},
    };
    for (const Case &c : cases) {
        const QString path = tmp.filePath(QString::fromUtf8(c.name));
        writeFileAtomically(path, "12345");
        const TFileInfo info(path);
        EXPECT_EQ(info.path(), path);
        EXPECT_EQ(info.fileName().toStdString(), c.name);
        EXPECT_EQ(info.ext().toStdString(), c.ext);
        EXPECT_EQ(info.nameWithoutExt().toStdString(), c.withoutExt);
        EXPECT_EQ(info.size(), 5);
        EXPECT_TRUE(info.lastWriteTime().isValid());
        // Times must come back in local time, not UTC.
        EXPECT_EQ(info.lastWriteTime().timeSpec(), Qt::LocalTime);
        EXPECT_TRUE(info.creationTime().isValid());   // falls back to the last write
        // The one-second margin allows for file systems whose creation and write times are rounded
        // differently.
        EXPECT_LE(info.creationTime(), info.lastWriteTime().addSecs(1));
    }
}

TEST(TFileInfo, SizesBeyondFourGigabytes)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("big.bin");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The size is 2^32 + 17 = 4294967313. A 32-bit truncation would report 17, so the check
    // catches it.
    const qint64 big = (qint64(1) << 32) + 17;   // sparse: no disk space used
    // resize only sets the length, so the test skips itself where the file system refuses.
    if (!f.resize(big))
        GTEST_SKIP() << "the file system cannot hold a sparse 4 GB file";
    f.close();
    EXPECT_EQ(TFileInfo(path).size(), big);
}

TEST(TFileInfo, MissingFileRaisesTheSystemError)
{
    QTemporaryDir tmp;
    try {
        TFileInfo info(tmp.filePath("none.exe"));
        FAIL() << "no error";
    } catch (const EOSError &e) {
        // The message starts with code 2 for a missing file, then a double space and CR LF, and
        // the test checks that exact prefix.
        EXPECT_TRUE(e.message().startsWith("System Error.  Code: 2.\r\n")) << e.message().toStdString();
        EXPECT_STREQ(e.className(), "EOSError");
    }
    // An empty path raises the same error type instead of describing the current folder.
    EXPECT_THROW(TFileInfo{QString()}, EOSError);
}

TEST(TFileInfo, AFolderIsAcceptedAndHasNoVersion)
{
    QTemporaryDir tmp;
    // The folder name starts with a dot, so it checks that a folder with a dotted name is still
    // treated as a folder.
    QDir(tmp.path()).mkdir(".hidden");
    TFileInfo info(tmp.filePath(".hidden"));
    EXPECT_EQ(info.size(), 0);
    EXPECT_EQ(info.versionText(), QString());
    EXPECT_FALSE(info.readVersionInfo());
    EXPECT_EQ(info.fixedInfo().signature, 0u);
}

TEST(TFileInfo, ProductVersionOfAProgram)
{
    QTemporaryDir tmp;
    FixedFileInfo fixed = pe::makeFixedFileInfo(9, 8, 7, 6);   // the file version
    fixed.productVersionMS = (3u << 16) | 1u;
    fixed.productVersionLS = (2u << 16) | 4u;
    pe::ResourceEntry version;
    version.type = pe::ResId::number(pe::RT_VERSION);
    version.name = pe::ResId::number(1);
    version.language = 0x0419;
    version.data = pe::buildVersionResource(fixed, {{"ProductVersion", "3.1.2.4"}});
    const QString exe = tmp.filePath("run.dll");
    writeFileAtomically(exe, pe::writeMinimalPe32({version}));

    TFileInfo info(exe);
    EXPECT_EQ(info.versionText().toStdString(), "3.1.2.4");
    // 9.8 packs into the high word as 9 << 16 | 8, which is 0x00090008.
    EXPECT_EQ(info.fixedInfo().fileVersionMS, (9u << 16) | 8u);

    // A file without a version resource clears what an earlier read left.
    const QString text = tmp.filePath("readme.txt");
    writeFileAtomically(text, "no version here");
    // Reading a file with no version resource returns false and resets the fixed info, which an
    // earlier read had filled.
    EXPECT_FALSE(info.readVersionInfo(text));
    EXPECT_EQ(info.fixedInfo().productVersionMS, 0u);
    EXPECT_EQ(TFileInfo(text).versionText(), QString());
}
