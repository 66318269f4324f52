// The build puts its names in where the compiler reads them: a script, resaved in a project and
// run under vrltool runform, prints what vrltool run prints for the same lines with the
// constants' values and the folders' paths written in by hand.
#include "projectfiles/virtualinifile.h"
#include "text/cp1251.h"
#include "vrltool_fixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A form whose one label runs the lines when it is created.
void makeForm(const QString &folder, const QString &name, const QStringList &lines)
{
    vrl::TVirtualIniFile form;
    form.writeString(QStringLiteral("main"), QStringLiteral("caption"), name);
    form.writeString(QStringLiteral("main"), QStringLiteral("obj_count"), QStringLiteral("1"));
    form.writeString(QStringLiteral("obj_1"), QStringLiteral("Name"), QStringLiteral("Label1"));
    form.writeString(QStringLiteral("obj_1"), QStringLiteral("Type"), QStringLiteral("lab"));
    vrl::WriteIniList(form, QStringLiteral("obj_1"), QStringLiteral("c"), lines);
    put(folder + u'/' + name + QStringLiteral(".vnf"), form.saveToBytes());
}

TEST(PrePassTool, TheBuiltProgramPrintsTheUsersTextAsWritten)
{
    const struct {
        const char *what;
        QStringList lines;
        const char *printed;   // what runform prints when it differs from vrltool run
        QStringList byHand;    // the lines for vrltool run when they differ
    } cases[] = {
        {"a back quote after a backslash", {"Message(`A: Say \\`mtInfo\\` now`)"}, nullptr},
        {"back-quoted text over two lines", {"Message(`B: first", "then mtInfo`)"}, nullptr},
        {"an apostrophe in /* */", {"/* it's */ Message(`C: Press mtInfo`)"}, nullptr},
        {"an apostrophe in (* *)", {"(* it's *) Message(`C: Press mtInfo`)"}, nullptr},
        {"an apostrophe after //", {"Message(`C: Press mtInfo`) // it's", "// don't", "Message(`C: mtInfo`)"}, nullptr},
        {"an escaped double quote", {"Message(\"E: say \\\"mtInfo\\\" now\")"}, nullptr},
        {"raw text", {"$p = []C:\\Docs\\clRed.txt", "Message($p)"}, nullptr},
        {"a quote never closed", {"Message(`open,mtInfo)"}, nullptr},
        {"the user's \\\\ beside an environment folder",
         {"Message(`U: \\\\server\\share\\setup.exe`)", "$d=`%Pics%a.png`"}, nullptr},
        // Standing alone in code the constants are still replaced.
        {"constants in code", {"// it's", "Message(`mtInfo=` . mtInfo . ` ` . SW_SHOW . ` ` . VK_F1 . ` ` . clRed)"},
         "mtInfo=1 7 112 255\n"},
        // Where the compiler reads code, whatever the first look at the line says.
        {"an array append", {"$a[] = VK_F1", "Message($a[0])"}, nullptr, {"$a[] = 112", "Message($a[0])"}},
        {"blanks in its brackets", {"$a[ ] = mtInfo", "Message($a[0])"}, nullptr, {"$a[ ] = 1", "Message($a[0])"}},
        {"a one-line block around raw text", {"$a = 1", "IF($a == 2) { $p = []C:\\Docs } ELSE { Message(mtInfo) }"},
         nullptr, {"$a = 1", "IF($a == 2) { $p = []C:\\Docs } ELSE { Message(1) }"}},
        {"raw text ending in /", {"$site = []http://example.com/", "$kind = mtInfo", "Message($site)", "Message($kind)"},
         nullptr, {"$site = []http://example.com/", "$kind = 1", "Message($site)", "Message($kind)"}},
        {"a quote alone on its line", {"\"", "Message(clRed)"}, nullptr, {"\"", "Message(255)"}},
        {"a statement in quotes", {"'Message(mtInfo)'"}, nullptr, {"'Message(1)'"}},
        {"a name split by a comment", {"Message(mt/**/Info)"}, nullptr, {"Message(1)"}},
        {"a registry path with braces", {"$p = []Software\\Classes\\{645FF040-5081-101B-9F08-00AA002F954E}", "Message($p)"},
         nullptr},
        // An environment folder last in a text leaves the text closed.
        {"a folder last in texts",
         {"$d = `%Pics%`", "Message($d)", "Message(`%Pics%`, mtInfo)", "Message(\"%Pics%\")", "Message('%Pics%')",
          "Message(`after`)"},
         nullptr,
         {"$d = `[]$Prog_Dir$\\Data\\Pics\\[]`", "Message($d)", "Message(`[]$Prog_Dir$\\Data\\Pics\\[]`, 1)",
          "Message(\"[]$Prog_Dir$\\Data\\\\Pics\")", "Message('[]$Prog_Dir$\\Data\\\\Pics')", "Message(`after`)"}},
    };
    // One form per case in one project with the environment folder %Pics%; each form's label
    // runs its lines when the form is loaded, form after form.
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString project = work.filePath(QStringLiteral("project"));
    QString forms;
    QByteArray expected;
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("Case%1").arg(++n);
        forms += name + QStringLiteral("\r\n");
        makeForm(project, name, c.lines);
        const QString script = work.filePath(name + QStringLiteral(".vrl"));
        const QStringList &asRun = c.byHand.isEmpty() ? c.lines : c.byHand;
        put(script, vrl::toCp1251(asRun.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        const VrltoolResult asWritten = runVrltool({QStringLiteral("run"), script});
        EXPECT_EQ(asWritten.exitCode, 0) << asWritten.err.toStdString();
        EXPECT_FALSE(asWritten.out.isEmpty());
        expected += c.printed ? QByteArray(c.printed) : asWritten.out;
    }
    put(project + QStringLiteral("/Project.vlnpr"), forms.toLatin1());
    put(project + QStringLiteral("/Temp/VarPath.ini"),
        "[main]\r\npath=\"Data\"\r\n[VName]\r\n1=\"%Pics%\"\r\n[VPath]\r\n1=\"C:\\Media\\Pics\\\"\r\n");
    ASSERT_EQ(runVrltool({QStringLiteral("resave"), project}).exitCode, 0);
    // `run` stands in vrltool's folder, the built program in the project's.
    expected.replace((QFileInfo(QStringLiteral(VRLTOOL_PATH)).absolutePath() + u'/').toUtf8(), (project + u'/').toUtf8());
    const VrltoolResult built = runVrltool({QStringLiteral("runform"), project});
    EXPECT_EQ(built.exitCode, 0) << built.err.toStdString();
    EXPECT_EQ(built.out.toStdString(), expected.toStdString());
}

} // namespace
