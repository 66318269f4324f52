// vrltool runform: the golden projects of tests/tools/runform run with the items of their
// args.txt and print their expected.txt (timerobject: timer objects on the clock; keys: named
// keys and $_VK_KEY); the usage and load errors; the project's script packages and the
// commands of the runtime module.
#include "fulldisk_fixture.h"
#include "platform/files.h"
#include "text/cp1251.h"
#include "vrltool_fixture.h"

#include <QDir>
#include <QFileInfo>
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
        {{clicks, QStringLiteral("Button1.ONCLICK:Escape")}, 2, "usage"},  // a click takes no key
        {{clicks, QStringLiteral("Edit1.ONKEYDOWN:Flub")}, 2, "usage"},    // no such key
        {{clicks, QStringLiteral("Edit1.ONKEYDOWN:F25")}, 2, "usage"},
        {{clicks, QStringLiteral("Edit1.ONKEYDOWN:")}, 2, "usage"},
        {{clicks, QStringLiteral("?")}, 2, "usage"},
        {{clicks, QStringLiteral("--speed"), QStringLiteral("9")}, 2, "usage"},
        {{clicks, QStringLiteral("--form")}, 2, "usage"},
        {{clicks, QStringLiteral("--program-dir")}, 2, "usage"},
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

// The click of PackageProject's button: it calls the package, copies a file and asks for a file
// to save.
const QStringList kCopyClick = {"$name = FILE_NAME_OF(\"C:\\Docs\\Отчёт.txt\")",
                                "message($name)",
                                "CopyFile(PATH_JOIN(\"C:\\Docs\", $name),PATH_JOIN(\"D:\\Копия\", $name),tcStream)",
                                "IfSaveDialog(\"Сохранить\",\"Текст|*.txt\",\"\",\"a.txt\",\"txt\")",
                                "message(\"сохранено\")",
                                "Label_1.Text=`Скопирован $name`"};

// A program folder with the shipped Files package, and a project that chose it: a label whose
// "Создание" script calls the package, and a button with the given click.
struct PackageProject {
    QTemporaryDir program, project;

    explicit PackageProject(const QByteArray &plugins, const QStringList &click = kCopyClick)
    {
        const QString shipped = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/plugins/Files/");
        for (const char *file : {"Files.vlnsc", "info.txt"})
            put(program.filePath(QStringLiteral("plugins/Files/")) + QLatin1String(file),
                bytesOf(shipped + QLatin1String(file)));
        QStringList form = {
            "[main]", "caption=\"Копировщик\"", "w=\"300\"", "h=\"200\"", "obj_count=\"2\"", "",
            "[obj_1]", "Name=\"Label_1\"", "Type=\"lab\"", "Left=\"8\"", "Top=\"8\"", "Width=\"200\"",
            "Height=\"20\"", "Caption=\"Готов к копированию\"",
            "c1=\"message(FILE_EXT_OF(\"C:\\Docs\\Отчёт.txt\"))\"", "",
            "[obj_2]", "Name=\"Button_1\"", "Type=\"btn\"", "Left=\"8\"", "Top=\"40\"", "Width=\"100\"",
            "Height=\"30\"", "Caption=\"Копировать\""};
        for (qsizetype i = 0; i < click.size(); ++i)
            form << QStringLiteral("r%1=\"%2\"").arg(QString::number(i + 1), click.at(i));
        form << QString();
        put(project.filePath(QStringLiteral("MainForm.vnf")), vrl::toCp1251(form.join(QStringLiteral("\r\n"))));
        put(project.filePath(QStringLiteral("Project.vlnpr")), "MainForm\r\n");
        put(project.filePath(QStringLiteral("Temp/Project.cfg")), "[Plugins]\r\n" + plugins);
    }

    VrltoolResult run() const
    {
        return runVrltool({QStringLiteral("runform"), project.path(), QStringLiteral("--program-dir"), program.path(),
                           QStringLiteral("Button_1.ONCLICK"), QStringLiteral("?Label_1.Text")});
    }
};

TEST(RunformTool, RunsTheProjectsScriptPackagesAndShowsWhatOnlyTheRuntimeModuleDoes)
{
    PackageProject p("1=\"Files\"\r\n");
    ASSERT_TRUE(p.program.isValid() && p.project.isValid());
    const VrltoolResult r = p.run();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out).toStdString(),
              ".txt\n"
              "Отчёт.txt\n"
              "COPYFILE(\"C:\\x5CDocs\\x5CОтчёт.txt\", \"D:\\x5CКопия\\x5CОтчёт.txt\", TCSTREAM)\n"
              "SAVEDIALOG(\"Сохранить\", \"Текст|*.txt\", \"\", \"a.txt\", \"txt\")\n"
              "Скопирован Отчёт.txt\n");
    // Compiled as the build compiles it, beside the script.
    EXPECT_TRUE(QFileInfo::exists(p.program.filePath(QStringLiteral("plugins/Files/Files.vlnscc"))));
}

TEST(RunformTool, APackageThatIsNotThereIsSkippedWithAWord)
{
    PackageProject p("1=\"Nothing\"\r\n2=\"Files\"\r\n");
    const VrltoolResult r = p.run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("package \"Nothing\" skipped")) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(".txt\n")) << r.out.toStdString();
    // Without the package its routines are unknown, as in a program built without it.
    const VrltoolResult without = PackageProject("").run();
    EXPECT_TRUE(without.out.startsWith("Error: Unknow function #File_ext_of\n")) << without.out.toStdString();
}

// A file mask in back quotes, in an object's event, stays the mask it is: its extension is no
// property of the form, and FILE_FIND lists the files of that folder itself. The program runs
// as Menu.exe of the project folder.
TEST(RunformTool, AFileMaskInBackQuotesFindsTheFilesOfItsFolder)
{
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    put(docs.filePath(QStringLiteral("one.txt")), "1");
    put(docs.filePath(QStringLiteral("notes.md")), "2");
    put(docs.filePath(QStringLiteral("sub/two.txt")), "3");
    const QString mask = docs.path() + QStringLiteral("\\*.txt");
    PackageProject p("1=\"Files\"\r\n", {"Message(`" + mask + "`)",
                                         "$n = FILE_FIND(`" + mask + "`, $L)", "Message($n . \" \" . $L[0])",
                                         "Message($EXENAME$)"});
    const VrltoolResult r = p.run();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out).toStdString(),
              (".txt\n" + docs.path() + "\\x5C*.txt\n1 one.txt\n" + QDir(p.project.path()).filePath("Menu.exe")
               + "\nГотов к копированию\n")
                  .toStdString());
}

// The package's script is compiled as it is now: an updated Files.vlnsc is what the next run
// uses, and the compiled file beside it follows.
TEST(RunformTool, APackageScriptThatChangesIsUsedByTheNextRun)
{
    PackageProject p("1=\"Files\"\r\n");
    ASSERT_TRUE(p.run().out.startsWith(".txt\n"));
    const QString script = p.program.filePath(QStringLiteral("plugins/Files/Files.vlnsc"));
    QByteArray text = bytesOf(script);
    const QByteArray from = "RETURN #COPY($NAME, $DOT, #LENGTH($NAME))";
    ASSERT_TRUE(text.contains(from));
    put(script, text.replace(from, "RETURN \"ext\" . #COPY($NAME, $DOT, #LENGTH($NAME))"));
    const VrltoolResult r = p.run();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("ext.txt\nОтчёт.txt\n")) << r.out.toStdString();
    EXPECT_TRUE(bytesOf(p.program.filePath(QStringLiteral("plugins/Files/Files.vlnscc"))).contains("\"ext\""));
}

// A program folder that cannot be written (a CD, a folder without rights) still runs the
// project's packages, compiled from their scripts; a compiled file of an older version that
// lies there is neither used nor touched.
TEST(RunformTool, AReadOnlyProgramFolderStillRunsThePackages)
{
    const QByteArray expected = PackageProject("1=\"Files\"\r\n").run().out;
    ASSERT_TRUE(expected.startsWith(".txt\nОтчёт.txt\n")) << expected.toStdString();
    PackageProject p("1=\"Files\"\r\n");
    const QString folder = p.program.filePath(QStringLiteral("plugins/Files"));
    put(folder + QStringLiteral("/Files.vlnscc"), "");
    const vrl::test::SmallDiskRun r = vrl::test::runWithReadOnlyFolder(
        folder, {QStringLiteral(VRLTOOL_PATH), QStringLiteral("runform"), p.project.path(), QStringLiteral("--program-dir"),
                 p.program.path(), QStringLiteral("Button_1.ONCLICK"), QStringLiteral("?Label_1.Text")});
    if (!r.ran)
        GTEST_SKIP() << "no way to make a folder read-only here";
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), expected.toStdString());
    EXPECT_TRUE(bytesOf(folder + QStringLiteral("/Files.vlnscc")).isEmpty());
}

TEST(RunformTool, HelpPrintsTheStandInEventMapping)
{
    const VrltoolResult help = runVrltool({QStringLiteral("help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *part : {"vrltool runform PROJECTDIR [--program-dir DIR] [--form NAME] [--init FILE] ITEM...",
                             "CodeList ONCLICK",
                             "CodeDbClick ONDBCLICK", "CodeKey ONKEYPRESS", "CodeDestroy ONDESTROY", "CodeCreate",
                             "[FORM.]OBJECT.EVENT:KEY", "timer objects tick"})
        EXPECT_TRUE(help.out.contains(part)) << part;
}

} // namespace
