// Every field of the action dialogs that takes a path (the value fields with back quotes),
// given a folder that ends in a backslash: the line OK builds holds no backslash right before a
// closing quote, and run under vrltool run the command gets the folder as it was typed; the
// fixed dialog opened on its line shows the folder again. A quote after a backslash does not
// close, so such a line would otherwise run on past its quote.
#include "text/cp1251.h"
#include "typical_lines_fixture.h"
#include "vrltool_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vrl::test::TypicalLine;

namespace {

// How the run shows what the line gave its command.
enum class Proof {
    StandIn,    // a command of the runtime module: the console shows it as a line of its arguments;
                // one it does not know calls a script function of its name that prints them
    Printed,    // a command of the engine that prints the value (Message, Run, RunWith, Include)
    Assigned,   // an assignment: the value it gives, printed
    Condition,  // a condition on an existing folder (IfDirExists): the statement after it runs
    Alone,      // a condition on a file, which no path ending in a backslash names: the
                // statements after it stay statements of their own
};

struct PathField {
    const char *form;   // a fixed dialog, or "f_X.vrl4": a shipped user-defined action
    const char *field;
    Proof proof;
    const char *stand = "";   // the function a StandIn line calls, when not the line's command
};

const QList<PathField> &pathFields()
{
    static const QList<PathField> fields = {
        {"f_Caption", "pr2_dlg_cm", Proof::Assigned},
        {"f_CopyFile", "pr1_dlg_cm", Proof::StandIn},
        {"f_CopyFile", "pr2_dlg_cm", Proof::StandIn},
        {"f_DeleteFile", "pr1_dlg_cm", Proof::StandIn},
        {"f_DelVar", "pr1_dlg_cm", Proof::StandIn},
        {"f_Dialog", "pr3_dlg_cm", Proof::StandIn},
        {"f_EraseIni", "pr1_dlg_cm", Proof::StandIn},
        {"f_EraseIni", "pr2_dlg_cm", Proof::StandIn},
        {"f_ExtractFile", "pr1_dlg_cm", Proof::StandIn},
        {"f_ExtractFile", "pr2_dlg_cm", Proof::StandIn},
        {"f_InstallFont", "pr1_dlg_cm", Proof::StandIn},
        {"f_LoadFile", "pr1_dlg_cm", Proof::StandIn},
        {"f_MciPlay", "pr1_dlg_cm", Proof::StandIn},
        {"f_Message", "pr1_memo_cm", Proof::Printed},
        {"f_MoveFile", "pr1_dlg_cm", Proof::StandIn},
        {"f_MoveFile", "pr2_dlg_cm", Proof::StandIn},
        {"f_NewFile", "pr1_dlg_cm", Proof::StandIn},
        {"f_NewFolder", "pr1_dlg_cm", Proof::StandIn},
        {"f_NewLink", "pr1_dlg_cm", Proof::StandIn},
        {"f_NewLink", "pr2_dlg_cm", Proof::StandIn},
        {"f_PicPath", "pr2_dlg_cm", Proof::Assigned},
        {"f_ReadIni", "pr1_dlg_cm", Proof::StandIn},
        {"f_ReadIni", "pr2_dlg_cm", Proof::StandIn},
        {"f_ReadIni", "pr3_dlg_cm", Proof::StandIn},
        {"f_ReadReg", "pr2_dlg_cm", Proof::StandIn},
        {"f_Run", "pr1_dlg_cm", Proof::Printed},
        {"f_RunWith", "pr1_dlg_cm", Proof::Printed},
        {"f_RunWith", "pr2_dlg_cm", Proof::Printed},
        {"f_SaveFile", "pr1_dlg_cm", Proof::StandIn},
        {"f_SetupINF", "pr1_dlg_cm", Proof::StandIn},
        {"f_UninstallFont", "pr1_dlg_cm", Proof::StandIn},
        {"f_WebUrl", "pr2_dlg_cm", Proof::Assigned},
        {"f_WriteIni", "pr1_dlg_cm", Proof::StandIn},
        {"f_WriteIni", "pr2_dlg_cm", Proof::StandIn},
        {"f_WriteIni", "pr3_dlg_cm", Proof::StandIn},
        {"f_WriteIni", "pr4_dlg_cm", Proof::StandIn},
        {"f_WriteReg", "pr2_dlg_cm", Proof::StandIn},
        {"f_WriteReg", "pr3_dlg_cm", Proof::StandIn},
        {"f_IfDirExists.vrl4", "pr1_dlg_cm", Proof::Condition},
        {"f_IfFileExists.vrl4", "pr1_dlg_cm", Proof::Alone},
        {"f_IfText.vrl4", "pr2_dlg_cm", Proof::Condition},
        {"f_Include.vrl4", "pr1_dlg_cm", Proof::Printed},
        {"f_OpenDialog.vrl4", "pr1_dlg_cm", Proof::StandIn, "OpenDialog"},
        {"f_OpenDialog.vrl4", "pr2_dlg_cm", Proof::StandIn, "OpenDialog"},
        {"f_OpenDialog.vrl4", "pr3_dlg_cm", Proof::StandIn, "OpenDialog"},
        {"f_OpenDialog.vrl4", "pr4_dlg_cm", Proof::StandIn, "OpenDialog"},
        {"f_OpenDialog.vrl4", "pr5_dlg_cm", Proof::StandIn, "OpenDialog"},
        {"f_SaveDialog.vrl4", "pr1_dlg_cm", Proof::StandIn, "SaveDialog"},
        {"f_SaveDialog.vrl4", "pr2_dlg_cm", Proof::StandIn, "SaveDialog"},
        {"f_SaveDialog.vrl4", "pr3_dlg_cm", Proof::StandIn, "SaveDialog"},
        {"f_SaveDialog.vrl4", "pr4_dlg_cm", Proof::StandIn, "SaveDialog"},
        {"f_SaveDialog.vrl4", "pr5_dlg_cm", Proof::StandIn, "SaveDialog"},
    };
    return fields;
}

const QString kShippedActions = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/Language/Russian (RU)/Actions/");

bool isDefinition(const PathField &f)
{
    return QByteArray(f.form).endsWith(".vrl4");
}

// What the console host prints for a text: "\" as \x5C.
QString printed(const QString &text)
{
    return QString(text).replace(u'\\', QLatin1String("\\x5C"));
}

QString outOf(const VrltoolResult &r)
{
    return QString::fromUtf8(r.out);
}

// The line the dialog builds with `field` set to `value` and the other controls as a user sets
// them (the typical line's values; a definition's own defaults).
QString composedLine(const PathField &f, const QString &value, const QMap<QString, TypicalLine> &typical)
{
    QStringList args;
    if (isDefinition(f)) {
        args << "action-def" << kShippedActions + QLatin1String(f.form);
        if (QLatin1String(f.form) == QLatin1String("f_IfText.vrl4"))
            args << "pr1_obj=$t";
    } else {
        args << "action-line" << QLatin1String(f.form) << "";
        for (const auto &[name, control] : typical.value(QLatin1String(f.form)).controls)
            if (name != QLatin1String(f.field))
                args << name + u'=' + control;
    }
    args << QLatin1String(f.field) + u'=' + value;
    const VrltoolResult r = runVrltool(args);
    EXPECT_EQ(r.exitCode, 0) << args.join(u' ').toStdString() << r.err.toStdString();
    const QStringList out = outOf(r).split(u'\n', Qt::SkipEmptyParts);
    if (out.isEmpty())
        return {};
    return isDefinition(f) ? out.last().mid(QStringLiteral("line ").size()) : out.last();
}

// The script that runs the line and the output that shows the command got `value`.
struct LineRun {
    QString script;
    QString expected;
    QString command;   // a StandIn's command, upper-cased as the console shows it
    int slot = 0;
};

// Whether the run shows that the command got `value` as its argument at `slot`: on the line
// the console shows for a command of the runtime module ("COPYFILE("a", "b", TCSTREAM)"), or
// printed by the stand-in function.
bool provesValue(const LineRun &run, const QString &out, const QString &value)
{
    if (run.command.isEmpty())
        return out.contains(run.expected);
    for (const QString &shown : out.split(u'\n')) {
        if (!shown.startsWith(run.command + u'(') || !shown.endsWith(u')'))
            continue;
        const QStringList args = shown.mid(run.command.size() + 1).chopped(1).split(QStringLiteral(", "));
        // A text shows its value; a name (UnsetVar's variable) shows as compiled.
        const QString arg = args.value(run.slot - 1);
        return arg == u'"' + printed(value) + u'"' || arg == u'`' + printed(value) + QStringLiteral("[]`");
    }
    return out.contains(run.expected);
}

LineRun proofOf(const PathField &f, const QString &line, const QString &value)
{
    const int slot = QLatin1String(f.field).mid(2, 1).toInt();
    switch (f.proof) {
    case Proof::StandIn: {
        // A function of the command's name prints each argument on a line of its own.
        const QString name = *f.stand ? QLatin1String(f.stand) : line.left(line.indexOf(u'('));
        const int count = int(line.count(u',')) + 1;   // the typical values hold no commas
        QStringList params, prints;
        for (int i = 1; i <= count; ++i)
            params << QStringLiteral("$p%1").arg(i), prints << QStringLiteral("Message(\"%1=\" . $p%1)").arg(i);
        QString script = QStringLiteral("FUNCTION %1(%2)\r\n{\r\n%3\r\nRETURN FALSE\r\n}\r\n%4\r\n")
                             .arg(name, params.join(u','), prints.join(QStringLiteral("\r\n")), line);
        return {script, QStringLiteral("%1=%2\n").arg(slot).arg(printed(value)), name.toUpper(), slot};
    }
    case Proof::Printed:
        // The build gives the names of the message kinds their values; vrltool run knows none.
        return {QStringLiteral("CONST mtWarning=2\r\n") + line + QStringLiteral("\r\n"), printed(value)};
    case Proof::Assigned:
        return {QStringLiteral("$value") + line.mid(line.indexOf(u'=')) + QStringLiteral("\r\nMessage($value)\r\n"),
                printed(value) + u'\n'};
    case Proof::Condition:
        // The object of IfText is a script object whose Text is the folder.
        return {QStringLiteral("$t = NEW TOBJECT\r\n$t.Text = \"") + QString(value).chopped(1)
                    + QStringLiteral("\" . #CHAR(92)\r\n") + line + QStringLiteral("\r\nMessage(\"then\")\r\n"),
                QStringLiteral("then\n")};
    case Proof::Alone:
        return {line + QStringLiteral("\r\nMessage(\"then\")\r\nMessage(\"after\")\r\n"), QStringLiteral("after\n")};
    }
    return {};
}

TEST(ActionPathsTool, AFolderEndingInABackslashReachesTheCommandAsTyped)
{
    QMap<QString, TypicalLine> typical;
    for (const TypicalLine &row : vrl::test::readTypicalLines(QStringLiteral(VRL_TYPICAL_LINES)))
        typical.insert(row.form, row);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Docs"))));
    // Written as a user writes it; the engine finds it through its backslashes.
    const QString existing = dir.path() + QStringLiteral("\\Docs\\");
    for (const PathField &f : pathFields()) {
        const QString value = f.proof == Proof::Condition ? existing : QStringLiteral("C:\\Backup\\");
        SCOPED_TRACE(std::string(f.form) + " " + f.field);
        const QString line = composedLine(f, value, typical);
        ASSERT_FALSE(line.isEmpty());
        for (const char *quote : {"\\`", "\\\"", "\\'"})
            EXPECT_FALSE(line.contains(QLatin1String(quote))) << line.toStdString();

        const LineRun run = proofOf(f, line, value);
        const QString script = dir.filePath(QStringLiteral("line.vrl"));
        put(script, run.script.toUtf8());
        const VrltoolResult r = runVrltool({"run", script});
        EXPECT_TRUE(provesValue(run, outOf(r), value))
            << line.toStdString() << "\n" << r.out.toStdString() << r.err.toStdString();
        EXPECT_FALSE(outOf(r).contains(QStringLiteral("Error: ")) && f.proof != Proof::Printed)
            << r.out.toStdString();

        if (isDefinition(f))
            continue;
        // Opened on its line, the dialog shows the folder as typed, and OK keeps the line.
        const VrltoolResult fields = runVrltool({"action-fields", QLatin1String(f.form), line});
        EXPECT_TRUE(outOf(fields).contains(QLatin1String(f.field) + u'=' + printed(value) + u'\n'))
            << fields.out.toStdString();
        const VrltoolResult again = runVrltool({"action-line", QLatin1String(f.form), line});
        EXPECT_EQ(outOf(again), line + u'\n');
    }
}

// The table holds every back-quoted value field of every fixed dialog and shipped action.
TEST(ActionPathsTool, TheTableHoldsEveryValueFieldThatTakesAPath)
{
    QSet<QString> listed, found;
    for (const PathField &f : pathFields())
        listed << QLatin1String(f.form) + u' ' + QLatin1String(f.field);
    for (const TypicalLine &row : vrl::test::readTypicalLines(QStringLiteral(VRL_TYPICAL_LINES))) {
        const VrltoolResult r = runVrltool({"action-fields", row.form, ""});
        for (const QString &control : outOf(r).split(u'\n', Qt::SkipEmptyParts)) {
            const QString name = control.section(u'=', 0, 0);
            if (name.contains(QLatin1String("_dlg_cm")) || name.contains(QLatin1String("_memo_cm")))
                found << row.form + u' ' + name;
        }
    }
    for (const QString &file : QDir(kShippedActions).entryList({QStringLiteral("*.vrl4")}, QDir::Files)) {
        const VrltoolResult r = runVrltool({"action-def", kShippedActions + file});
        for (const QString &control : outOf(r).split(u'\n', Qt::SkipEmptyParts))
            if (control.section(u'\t', 0, 0).contains(QLatin1String("_dlg_cm")))
                found << file + u' ' + control.section(u'\t', 0, 0);
    }
    EXPECT_EQ(listed, found);
}

// The copy dialog with a folder of the program and a backup folder: both stay quoted, and the
// command gets them as typed.
TEST(ActionPathsTool, TheCopyDialogKeepsBothFoldersQuoted)
{
    const VrltoolResult r = runVrltool({"action-line", "f_CopyFile", "", "pr1_dlg_cm=$Prog_Dir$\\Docs\\",
                                        "pr2_dlg_cm=C:\\Backup\\", "pr3_list=tcStream"});
    const QString line = outOf(r).trimmed();
    EXPECT_EQ(line, QStringLiteral("CopyFile(`$Prog_Dir$\\Docs\\[]`,`C:\\Backup\\[]`,tcStream)"));
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("copy.vrl"));
    put(script, (line + QStringLiteral("\r\n")).toUtf8());
    const VrltoolResult compiled = runVrltool({"compile", script});
    EXPECT_TRUE(outOf(compiled).contains(QStringLiteral("`C:\\x5CBackup\\x5C[]`"))) << compiled.out.toStdString();
    const VrltoolResult ran = runVrltool({"run", script});
    // The console shows the runtime module's command with the arguments it gets.
    EXPECT_TRUE(outOf(ran).endsWith(QStringLiteral("\\x5CDocs\\x5C\", \"C:\\x5CBackup\\x5C\", TCSTREAM)\n")))
        << ran.out.toStdString();
    EXPECT_TRUE(ran.err.isEmpty()) << ran.err.toStdString();
}

// The program folder the value picker puts, with the file name typed right after it or after
// its "\\": the INI dialog writes the folder apart from the name, and the command gets the file
// in the program's folder, not the words as typed.
TEST(ActionPathsTool, AFileNameTypedAfterTheProgramFolderReachesTheCommandInThatFolder)
{
    const QString folder = QFileInfo(QStringLiteral(VRLTOOL_PATH)).absolutePath() + u'/';
    for (const char *typed : {"$Prog_Dir$slides.ini", "$Prog_Dir$\\slides.ini"}) {
        SCOPED_TRACE(typed);
        const VrltoolResult r = runVrltool({"action-line", "f_WriteIni", "", QStringLiteral("pr1_dlg_cm=") + typed,
                                            "pr2_dlg_cm=Показ", "pr3_dlg_cm=Слайд", "pr4_dlg_cm=2",
                                            "pr5_list=INTEGER", "pr6_check=TRUE"});
        const QString line = outOf(r).trimmed();
        EXPECT_EQ(line, QStringLiteral("IniWrite(`$Prog_Dir$\\slides.ini`,`Показ`,`Слайд`,`2`,INTEGER,TRUE)"));
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("ini.vrl"));
        put(script, vrl::toCp1251(line + QStringLiteral("\r\n")));
        const VrltoolResult ran = runVrltool({"run", script});
        EXPECT_EQ(outOf(ran), "INIWRITE(\"" + printed(folder + "\\slides.ini") + "\", \"Показ\", \"Слайд\", \"2\", INTEGER, TRUE)\n");
        EXPECT_TRUE(ran.err.isEmpty()) << ran.err.toStdString();
    }
}

} // namespace
