// vrltool run of scripts that nest deeper than a stack holds, and of loops that would never
// end: the tool ends with the script's error and goes on, never with a crash or a spin.
#include "../script/deepscripts.h"
#include "platform/files.h"
#include "waits.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps enough of one vrltool run to tell a clean end from a hang (finished) or a crash (status),
// with standard output split into lines.
struct DepthRun {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QStringList lines;
};

// The text is written as Latin-1 into a fresh temporary folder, which is removed when this
// function returns, after the process has ended or been killed.
DepthRun runText(const QString &text)
{
    QTemporaryDir temp;
    EXPECT_TRUE(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("deep.vrl"));
    vrl::writeFileAtomically(path, text.toLatin1());
    QProcess process;
    process.start(QStringLiteral(VRLTOOL_PATH), {QStringLiteral("run"), path});
    DepthRun run;
    run.finished = process.waitForFinished(vrl::test::kProgramDeadlineMs);
    // A run past the deadline is killed so it cannot outlive the test; the tests then fail on
    // finished before they look at its output.
    if (!run.finished)
        process.kill();
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    // SkipEmptyParts drops the empty piece after the final newline, so lines.last() is the last
    // line actually printed.
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

} // namespace

TEST(RunDepthTool, DeepScriptsEndInStackOverflowAndGoOn)
{
    for (const auto &s : vrl::script::testing::deepScripts()) {
        SCOPED_TRACE(s.what);
        const DepthRun run = runText(s.text);
        ASSERT_TRUE(run.finished) << "vrltool run to end";
        ASSERT_EQ(run.status, QProcess::NormalExit) << "vrltool run crashed";
        EXPECT_EQ(run.exitCode, 0);
        ASSERT_FALSE(run.lines.isEmpty());
        // The overflow must be reported first and the script's trailing "after" message must still
        // appear, so the run went on past the error.
        EXPECT_EQ(run.lines.first(), QStringLiteral("Error: Stack overflow"));
        EXPECT_EQ(run.lines.last(), QStringLiteral("after"));
    }
}

TEST(RunDepthTool, DeepParenthesesAreEvaluated)
{
    // 3000 nested parentheses; the expected "2" then "after" show the expression is computed
    // rather than refused for its depth.
    const DepthRun run = runText(vrl::script::testing::nestedParentheses(3000));
    ASSERT_TRUE(run.finished) << "vrltool run to end";
    ASSERT_EQ(run.status, QProcess::NormalExit) << "vrltool run crashed";
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("2"), QStringLiteral("after")}));
}

TEST(RunDepthTool, ALoopWithoutItsBlockIsRefusedAndNothingRuns)
{
    const struct {
        const char *script;
        const char *error;
    } cases[] = {
        {"MESSAGE(\"before\")\r\n$a = 0\r\nUNTIL($a == 1)\r\n",
         "Error: REPEAT expected before UNTIL in line 3: \"UNTIL($a == 1)\""},
        {"MESSAGE(\"before\")\r\nIF(1 == 1){\r\n  WHILE($a < 1)\r\n}\r\n",
         "Error: Block expected after WHILE in line 3: \"WHILE($a < 1)\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        const DepthRun run = runText(QString::fromLatin1(c.script));
        ASSERT_TRUE(run.finished) << "vrltool run to end";
        EXPECT_EQ(run.status, QProcess::NormalExit);
        // The whole output must be the single error: "before", the first line of each script, is
        // never printed, so the script is refused before any of it runs.
        EXPECT_EQ(run.lines, QStringList{QString::fromLatin1(c.error)});
    }
}
