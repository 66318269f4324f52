#include "builder/exestream.h"

#include "build_fixture.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vrl::test {
namespace {

TEST(ExeStream, RecordBytes)
{
    struct Case {
        const char *what;
        QString name;
        QByteArray data;
        QByteArray bytes;
    } cases[] = {
        {"dot kept, letters raised", "Project.cfg", "x", QByteArray("SO!#PROJECT.CFG\xB6xEO!#PROJECT.CFG")},
        {"empty data still written", "$ResList", "", QByteArray("SO!#$RESLIST\xB6" "EO!#$RESLIST")},
        {"Cyrillic kept as Windows-1251", QString::fromUtf8("$R\\картинка.png"), "d",
         QByteArray("SO!#$R\\\xEA\xE0\xF0\xF2\xE8\xED\xEA\xE0.PNG\xB6" "dEO!#$R\\\xEA\xE0\xF0\xF2\xE8\xED\xEA\xE0.PNG")},
        {"marker-like data unescaped", "a", "EO!#A", QByteArray("SO!#A\xB6" "EO!#AEO!#A")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(payloadRecord(c.name, c.data), c.bytes) << c.what;
}

TEST(ExeStream, AppendsRecordsAfterTheProgram)
{
    QTemporaryDir tmp;
    const QString exe = tmp.filePath("Menu.exe"), data = tmp.filePath("data.bin");
    BuildFixture::put(exe, "MZprogram");
    BuildFixture::put(data, QByteArray("\0\xB6raw", 5));

    TExeStream stream(exe);
    stream.AddString(QString(), QByteArray("ignored"));
    stream.AddFile(QString(), data);
    stream.AddString("Project.cfg", QByteArray("x"));
    stream.AddFile("$R\\data.bin", data);
    stream.AddStrings("$ResList", {"a.png", QString::fromUtf8("п\\b.png")});
    stream.SaveToFile(exe);
    EXPECT_EQ(readBytes(exe), QByteArray("MZprogram") + record("Project.cfg", "x")
                             + record("$R\\data.bin", QByteArray("\0\xB6raw", 5))
                             + record("$ResList", "a.png\r\n\xEF\\b.png\r\n"));
}

TEST(ExeStream, SaveWithoutRecordsWritesTheProgramUnchanged)
{
    QTemporaryDir tmp;
    const QString exe = tmp.filePath("Menu.exe");
    const QByteArray program("MZ\0\x01\xFFprogram", 11);
    BuildFixture::put(exe, program);
    TExeStream(exe).SaveToFile(tmp.filePath("copy.exe"));
    EXPECT_EQ(readBytes(tmp.filePath("copy.exe")), program);

    // An empty program file writes nothing at all.
    BuildFixture::put(tmp.filePath("empty.exe"), {});
    TExeStream(tmp.filePath("empty.exe")).SaveToFile(tmp.filePath("none.exe"));
    EXPECT_FALSE(QFile::exists(tmp.filePath("none.exe")));
}

TEST(ExeStream, FileErrorsReachTheCallerAndLeaveTheTargetAlone)
{
    QTemporaryDir tmp;
    const QString exe = tmp.filePath("Menu.exe");
    EXPECT_THROW(TExeStream{exe}, EFOpenError);

    BuildFixture::put(exe, "MZ");
    TExeStream stream(exe);
    stream.AddString("a", QByteArray("1"));
    EXPECT_THROW(stream.AddFile("b", tmp.filePath("missing")), EFOpenError);
    // The record added before the failure stays; the file on disk is untouched until saved.
    EXPECT_EQ(stream.bytes(), QByteArray("MZ") + record("a", "1"));
    EXPECT_EQ(readBytes(exe), QByteArray("MZ"));
    EXPECT_THROW(stream.SaveToFile(tmp.filePath("no/such/folder/x.exe")), EFCreateError);
}

// The program is saved as every file the designer saves: a target that is a link keeps being
// the link and the file it names gets the program; a target that is there keeps its
// permissions, whether it is the program file read or another.
TEST(ExeStream, SavingWritesThroughALinkAndKeepsPermissions)
{
    for (const bool overTheProgram : {false, true}) {
        SCOPED_TRACE(overTheProgram ? "saved over the program file" : "saved to another file");
        QTemporaryDir tmp;
        const QString real = tmp.filePath("builds/Menu.exe"), link = tmp.filePath("Menu.exe");
        const QString program = overTheProgram ? link : tmp.filePath("run.dll");
        BuildFixture::put(real, "MZold");
        ASSERT_TRUE(QFile::link(real, link));
        if (!overTheProgram)
            BuildFixture::put(program, "MZprogram");
        const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
        ASSERT_TRUE(QFile::setPermissions(real, mode));

        TExeStream stream(program);
        stream.AddString("a", QByteArray("1"));
        stream.SaveToFile(link);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(readBytes(real), (overTheProgram ? QByteArray("MZold") : QByteArray("MZprogram")) + record("a", "1"));
        EXPECT_EQ(QFile::permissions(real) & QFileDevice::Permissions(0x7077), mode);   // owner, group, others
        EXPECT_EQ(QDir(tmp.filePath("builds")).entryList(QDir::Files), QStringList{"Menu.exe"});
    }
}

TEST(ExeStream, SavingOverTheProgramLeavesItWholeOnFailure)
{
    QTemporaryDir tmp;
    const QString exe = tmp.filePath("Menu.exe"), res = tmp.filePath("res.bin");
    BuildFixture::put(exe, "MZprogram");
    BuildFixture::put(res, "resource");
    {
        TExeStream stream(exe);
        stream.AddString("a", QByteArray("1"));
        stream.AddFile("r", res);
        QFile::remove(res);   // gone before the records are written
        EXPECT_THROW(stream.SaveToFile(exe), EFOpenError);
        EXPECT_EQ(readBytes(exe), "MZprogram");
    }
    {
        // The program changed on disk after it was read: the records follow what was read.
        TExeStream stream(exe);
        stream.AddString("a", QByteArray("1"));
        BuildFixture::put(exe, "MZother!");
        stream.SaveToFile(exe);
        EXPECT_EQ(readBytes(exe), QByteArray("MZprogram") + record("a", "1"));
    }
    {
        // The program file as a record of itself: its content when it was added.
        BuildFixture::put(exe, "MZprogram");
        TExeStream stream(exe);
        stream.AddFile("self", exe);
        stream.SaveToFile(exe);
        EXPECT_EQ(readBytes(exe), QByteArray("MZprogram") + record("self", "MZprogram"));
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"Menu.exe"});   // no temporary left
}

} // namespace
} // namespace vrl::test
