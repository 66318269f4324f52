// vrltool compile: the golden files byte for byte through the tool, and its errors.
#include "platform/files.h"
#include "waits.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The outcome of one tool run. exitCode stays -1 only until runCompile fills it.
struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool with "compile" put in front of the arguments, waits up to the shared deadline and
// collects both output streams.
Result runCompile(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(VRLTOOL_PATH), QStringList{QStringLiteral("compile")} + args);
    // EXPECT rather than ASSERT, since gtest allows ASSERT only in functions returning void. A
    // timeout is recorded and the streams are still read.
    EXPECT_TRUE(process.waitForFinished(vrl::test::kProgramDeadlineMs)) << "vrltool compile " << args.join(u' ').toStdString();
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

TEST(CompileTool, PrintsTheGoldenLinesOfEveryScript)
{
    const QDir dir(QStringLiteral(VRL_TEST_DATA_DIR "/../script/compile"));
    // Only *.vrl files, sorted by name, so the runs and their traces come in a stable order.
    const QStringList scripts = dir.entryList({QStringLiteral("*.vrl")}, QDir::Files, QDir::Name);
    // Guards against an empty folder, which would otherwise let the loop pass with nothing
    // checked.
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString &script : scripts) {
        SCOPED_TRACE(script.toStdString());
        const Result result = runCompile({dir.filePath(script)});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // completeBaseName drops only the last suffix, so "a.b.vrl" pairs with "a.b.expected".
        const QString expectedPath = dir.filePath(QFileInfo(script).completeBaseName() + QStringLiteral(".expected"));
        EXPECT_EQ(result.out.toStdString(), vrl::readFileBytes(expectedPath).toStdString());
    }
}

TEST(CompileTool, ReadsWindows1251AndWritesUtf8)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("cyr.vrl"));
    // MESSAGE("Привет") ; in Windows-1251, with a backslash and a TAB in the literal
    vrl::writeFileAtomically(path, QByteArray("message(\"\xCF\xF0\xE8\xE2\xE5\xF2 \\\t!\")\r\n"));
    const Result result = runCompile({path});
    EXPECT_EQ(result.exitCode, 0);
    // The expected output shows the keyword upper-cased, the text in UTF-8, the backslash as \x5C
    // and the tab as \x09.
    EXPECT_EQ(QString::fromUtf8(result.out), QString::fromUtf8("MESSAGE\\x09\"Привет \\x5C\\x09!\"\n"));
}

TEST(CompileTool, ReportsMissingFilesAndBadUsage)
{
    // A path that cannot exist must give a non-zero exit, no stdout and a message naming the path.
    const Result missing = runCompile({QStringLiteral("/nonexistent/script.vrl")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains("/nonexistent/script.vrl")) << missing.err.toStdString();

    // With no file argument the tool must exit with 2 and print its usage line.
    const Result usage = runCompile({});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains("usage: vrltool compile FILE"));
}
