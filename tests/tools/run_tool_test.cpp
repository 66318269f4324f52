// vrltool run: the golden scripts of tests/script/run through the tool, and its exit status.
#include "platform/files.h"
#include "waits.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Result runScript(const QStringList &args, const QString &folder = QString())
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(QStringLiteral(VRLTOOL_PATH), QStringList{QStringLiteral("run")} + args);
    EXPECT_TRUE(process.waitForFinished(vrl::test::kProgramDeadlineMs)) << "vrltool run " << args.join(u' ').toStdString();
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

// Each script runs in its own folder (INCLUDE, CHDIR and RUN use the current folder).
TEST(RunTool, PrintsTheGoldenOutputOfEveryScript)
{
    const QDir dir(QStringLiteral(VRL_TEST_DATA_DIR "/../script/run"));
    const QStringList scripts = dir.entryList({QStringLiteral("*.vrl")}, QDir::Files, QDir::Name);
    ASSERT_GE(scripts.size(), 8);
    for (const QString &script : scripts) {
        SCOPED_TRACE(script.toStdString());
        const Result result = runScript({dir.filePath(script)}, dir.absolutePath());
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QString expectedPath = dir.filePath(QFileInfo(script).completeBaseName() + QStringLiteral(".expected"));
        EXPECT_EQ(result.out.toStdString(), vrl::readFileBytes(expectedPath).toStdString());
    }
}

TEST(RunTool, ReadsWindows1251AndEscapesControlCharacters)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("cyr.vrl"));
    // MESSAGE("Привет\!") then a message with a control character, in Windows-1251
    vrl::writeFileAtomically(path, QByteArray("message(\"\xCF\xF0\xE8\xE2\xE5\xF2\\!\")\r\nmessage(\"a\x02" "b\")\r\n"));
    const Result result = runScript({path});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(result.out), QString::fromUtf8("Привет\\x5C!\na\\x02b\n"));
}

TEST(RunTool, FailsOnlyWhenTheFileCannotBeRead)
{
    const Result missing = runScript({QStringLiteral("/nonexistent/script.vrl")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains("/nonexistent/script.vrl")) << missing.err.toStdString();

    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("bad.vrl"));
    vrl::writeFileAtomically(path, QByteArray("NOSUCHCOMMAND\r\n"));
    const Result bad = runScript({path});
    EXPECT_EQ(bad.exitCode, 0);
    EXPECT_EQ(bad.out.toStdString(), "Error: Unknow command NOSUCHCOMMAND\n");

    EXPECT_EQ(runScript({}).exitCode, 2);
}

// --repeat runs the compiled script again and again as clicks run an event script: each run
// has a scope of its own, so a STATIC name counts the runs while a plain one starts afresh.
TEST(RunTool, RepeatRunsTheScriptAsClicksWouldWithAScopeEachTime)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("click.vrl"));
    vrl::writeFileAtomically(path, QByteArray("STATIC $CLICKS\r\n$CLICKS = $CLICKS + 1\r\nINT $LOCAL\r\n$LOCAL = $LOCAL + 1\r\n"
                                              "IF($CLICKS > 1){ MESSAGE(\"again \" . $CLICKS . \" \" . $LOCAL) } ELSE { MESSAGE(\"first\") }\r\n"));
    const Result result = runScript({QStringLiteral("--repeat"), QStringLiteral("3"), path});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.toStdString(), "first\nagain 2 1\nagain 3 1\n");

    for (const QString &bad : {QStringLiteral("0"), QStringLiteral("x")})
        EXPECT_EQ(runScript({QStringLiteral("--repeat"), bad, path}).exitCode, 2) << bad.toStdString();
    EXPECT_EQ(runScript({QStringLiteral("--repeat"), path}).exitCode, 2);
}
