#include "platform/files.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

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
