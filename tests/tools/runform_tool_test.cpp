// vrltool runform: the golden projects of tests/tools/runform run with the items of their
// args.txt and print their expected.txt; the usage and load errors.
#include "platform/files.h"
#include "vrltool_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kProjects = QStringLiteral(VRL_TEST_DATA_DIR "/runform");

TEST(RunformTool, EveryGoldenProjectPrintsItsExpectedOutput)
{
    const QStringList projects = QDir(kProjects).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_GE(projects.size(), 3);
    for (const QString &name : projects) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = kProjects + u'/' + name;
        const QStringList items =
            QString::fromUtf8(vrl::readFileBytes(folder + QStringLiteral("/args.txt"))).split(u'\n', Qt::SkipEmptyParts);
        const VrltoolResult result = runVrltool(QStringList{QStringLiteral("runform"), QStringLiteral(".")} + items, {}, folder);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out.toStdString(), vrl::readFileBytes(folder + QStringLiteral("/expected.txt")).toStdString());
    }
}

TEST(RunformTool, UsageAndLoadErrors)
{
    const QString clicks = kProjects + QStringLiteral("/clicks");
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const struct {
        QStringList args;
        int exitCode;
        const char *error;   // a part of the message on standard error
    } cases[] = {
        {{}, 2, "usage: vrltool runform"},
        {{clicks, QStringLiteral("Button1")}, 2, "usage"},                 // no event
        {{clicks, QStringLiteral("Button1.ONFLY")}, 2, "usage"},           // no such event
        {{clicks, QStringLiteral("A.B.C.ONCLICK")}, 2, "usage"},
        {{clicks, QStringLiteral("+soon")}, 2, "usage"},
        {{clicks, QStringLiteral("?")}, 2, "usage"},
        {{clicks, QStringLiteral("--speed"), QStringLiteral("9")}, 2, "usage"},
        {{clicks, QStringLiteral("--form")}, 2, "usage"},
        {{QStringLiteral("/nonexistent/project")}, 1, "no project folder"},
        {{empty.path()}, 1, "Project.vlnpr"},
        {{clicks, QStringLiteral("--form"), QStringLiteral("Third")}, 1, "no form Third"},
        {{clicks, QStringLiteral("--init"), QStringLiteral("/nonexistent/init.vrl")}, 1, "init.vrl"},
        {{clicks, QStringLiteral("Nobody.ONCLICK"), QStringLiteral("?Label1.Caption")}, 1, "no object Nobody"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const VrltoolResult result = runVrltool(QStringList{QStringLiteral("runform")} + c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.contains(c.error)) << result.err.toStdString();
    }
    // An item naming no object does not stop the others.
    const VrltoolResult partial = runVrltool({QStringLiteral("runform"), clicks, QStringLiteral("Nobody.ONCLICK"),
                                              QStringLiteral("?Label1.Caption")});
    EXPECT_TRUE(partial.out.contains("Waiting\n")) << partial.out.toStdString();
}

TEST(RunformTool, HelpPrintsTheStandInEventMapping)
{
    const VrltoolResult help = runVrltool({QStringLiteral("help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *part : {"vrltool runform PROJECTDIR [--form NAME] [--init FILE] ITEM...", "CodeList ONCLICK",
                             "CodeDbClick ONDBCLICK", "CodeKey ONKEYPRESS", "CodeDestroy ONDESTROY", "CodeCreate"})
        EXPECT_TRUE(help.out.contains(part)) << part;
}

} // namespace
