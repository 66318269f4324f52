// The build refuses a project whose scripts hold a loop that could never end, naming the form,
// the object, the event and the line; a project without one builds.
#include "builder/exebuilder.h"
#include "builder/loopcheck.h"
#include "builder/projectbuild.h"
#include "build_fixture.h"
#include "text/exceptions.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace vrl::test {
namespace {

// Unlike the other test file's version, this one always logs, so log must not be null.
ExeBuilder builderFor(const BuildFixture &f, QStringList *log)
{
    ExeBuilder b = builderForProjectFolder(f.projectDir, f.programDir);
    b.context.runtimeModulePath = f.program("missing/run.dll");
    b.context.logLine = [log](const QString &line) { log->append(line); };
    return b;
}

TEST(LoopCheck, TheBuildNamesTheEventThatHoldsALoopWithoutItsBlockAndWritesNothing)
{
    BuildFixture f;
    // Button_1 has an UNTIL with no REPEAT; Label_1 has a complete REPEAT block, which must not be
    // reported.
    BuildFixture::put(f.project("MainForm.vnf"),
                      "[main]\r\nCaption=\"MainForm\"\r\nobj_count=\"2\"\r\n[obj_1]\r\nName=\"Button_1\"\r\nr1=\"$a = 0\"\r\n"
                      "r2=\"UNTIL($a == 1)\"\r\n[obj_2]\r\nName=\"Label_1\"\r\nh1=\"REPEAT {\"\r\nh2=\"INC($a)\"\r\n"
                      "h3=\"} UNTIL($a > 2)\"\r\n");
    // A package script with a WHILE that has no statement or block after it.
    BuildFixture::put(f.project("Package/extra.vlnsc"), "FUNCTION Go() {\r\nWHILE($a < 1)\r\n}\r\n");
    const QString until = QStringLiteral("MainForm.Button_1 (CodeList): REPEAT expected before UNTIL in line 2: "
                                         "\"UNTIL($a == 1)\"");
    const QString whileLoop = QStringLiteral("Package\\extra.vlnsc: Block expected after WHILE in line 2: "
                                             "\"WHILE($a < 1)\"");
    // Form problems come before package-script problems, each giving its source, the event list,
    // the line number and the line's text.
    EXPECT_EQ(LoopsWithoutBlock(f.projectDir, {QStringLiteral("MainForm"), QStringLiteral("About")}),
              (QStringList{until, whileLoop}));

    QStringList log;
    ExeBuilder b = builderFor(f, &log);
    BuildAttempts = 0;
    QString message;
    try {
        // The check's messages come back as one exception, which is caught here so the test can
        // read its text.
        b.Compil(QString());
    } catch (const Exception &e) {
        message = e.message();
    }
    BuildAttempts = 0;
    EXPECT_TRUE(message.contains(until)) << message.toStdString();
    EXPECT_TRUE(message.contains(whileLoop)) << message.toStdString();
    EXPECT_TRUE(log.join(u'\n').contains(until));
    // A refused project produces no Menu.exe, and the running flag is cleared.
    EXPECT_FALSE(QFileInfo::exists(f.project("Menu.exe")));
    EXPECT_FALSE(BuildRunning);

    // With its REPEAT and its block the project builds.
    BuildFixture::put(f.project("MainForm.vnf"),
                      "[main]\r\nCaption=\"MainForm\"\r\nobj_count=\"2\"\r\n[obj_1]\r\nName=\"Button_1\"\r\nr1=\"REPEAT\"\r\n"
                      "r2=\"  INC($a)\"\r\nr3=\"UNTIL($a == 1)\"\r\n");
    // A statement on the same line as WHILE counts as its block.
    BuildFixture::put(f.project("Package/extra.vlnsc"), "FUNCTION Go() {\r\nWHILE($a < 1) INC($a)\r\n}\r\n");
    EXPECT_TRUE(LoopsWithoutBlock(f.projectDir, {QStringLiteral("MainForm"), QStringLiteral("About")}).isEmpty());
    b.Compil(QString());
    EXPECT_TRUE(QFileInfo::exists(f.project("Menu.exe")));
}

} // namespace
} // namespace vrl::test
