// The commands of the runtime module in a console run: every command the action catalogue and
// the code editor's list write is either a statement of the language or shows itself as one
// line with its arguments; the dialogs asked in conditions count as cancelled.
#include "platform/files.h"
#include "script/consolehost.h"
#include "script/runtimecommands.h"
#include "text/cp1251.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace vrl::script;

namespace {

const QString kData = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/");

QStringList run(const QString &source)
{
    QStringList lines;
    ConsoleRunHost host([&lines](const QString &line) { lines << line; });
    runScriptText(source, QString(), host);
    return lines;
}

// The command names the editors write: the catalogue's masks that begin with a name followed by
// "(" or the end, and the code editor's "command" entries.
QSet<QString> editorCommands()
{
    QSet<QString> names;
    const QString catalogue =
        vrl::fromCp1251(vrl::readFileBytes(kData + QStringLiteral("Language/Russian (RU)/Actions.ini")));
    // ^NAME\( or ^NAME$, SET[HV]SPEED, INCLUDE(_ONCE)?
    const QRegularExpression mask(
        QStringLiteral("^Mask=\\^([A-Z_]+)(\\[HV\\])?([A-Z_]*)(\\\\\\(|\\$|\\(_ONCE\\)\\?\\\\\\()"),
        QRegularExpression::MultilineOption);
    for (auto m = mask.globalMatch(catalogue); m.hasNext();) {
        const auto match = m.next();
        if (match.captured(2).isEmpty()) {
            names << match.captured(1) + match.captured(3);
        } else {   // SET[HV]SPEED
            names << match.captured(1) + u'H' + match.captured(3) << match.captured(1) + u'V' + match.captured(3);
        }
    }
    const QString compList = vrl::fromCp1251(vrl::readFileBytes(kData + QStringLiteral("Temples/CompList.lst")));
    const QRegularExpression command(QStringLiteral("\\]command \\[\\$B\\]\\[B\\](\\w+)\\[/B\\]"));
    for (auto m = command.globalMatch(compList); m.hasNext();)
        names << m.next().captured(1).toUpper();
    return names;
}

TEST(RuntimeCommands, EveryCommandTheEditorsWriteRunsOrShowsItself)
{
    const QSet<QString> names = editorCommands();
    ASSERT_GE(names.size(), 50);
    for (const char *known : {"COPYFILE", "SETHSPEED", "IFSAVEDIALOG", "INCLUDE", "WINSHUTDOWN", "MCIPLAY", "UNSETVAR"})
        EXPECT_TRUE(names.contains(QLatin1String(known))) << known;

    QSet<QString> shown;
    for (const RuntimeCommand &c : runtimeModuleCommands())
        shown << QLatin1String(c.name);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // A condition's line runs the next line only when it holds.
        const QStringList out = run(name + QStringLiteral("(\"1\", \"2\")\r\nMESSAGE(\"next\")"));
        for (const QString &line : out)
            EXPECT_FALSE(line.startsWith(QStringLiteral("Error: Unknow"))) << line.toStdString();
        if (shown.contains(name)) {
            EXPECT_TRUE(out.value(0).startsWith(name + QStringLiteral("(\"1\", "))) << out.value(0).toStdString();
        }
    }
    // Every command of the table is one the editors write (a dialog through its condition).
    for (const RuntimeCommand &c : runtimeModuleCommands()) {
        const QString name = QLatin1String(c.name);
        EXPECT_TRUE(names.contains(c.dialog ? QStringLiteral("IF") + name : name)) << c.name;
    }
}

TEST(RuntimeCommands, TheLineShowsTextsByTheirValueAndNamesAsWritten)
{
    const struct {
        const char *script;
        const char *shown;
    } cases[] = {
        {"$from = \"a.txt\"\r\nCopyFile(`C:/Docs/$from`, $from . \".bak\", tcShellApi)",
         "COPYFILE(\"C:/Docs/a.txt\", \"a.txt.bak\", TCSHELLAPI)"},
        {"ReadRegKey(HKEY_CURRENT_USER,`Software/X`,$v,DWORD)",
         "READREGKEY(HKEY_CURRENT_USER, \"Software/X\", $V, DWORD)"},
        {"AnimateWindow(Form1,awBlend,700+50)", "ANIMATEWINDOW(FORM1, AWBLEND, 750)"},
        {"LoadFromFile(`notes.txt`,Memo_1)", "LOADFROMFILE(\"notes.txt\", MEMO_1)"},
        {"NewFolder(`x`, `more`)", "NEWFOLDER(\"x\", \"more\")"},   // beyond the table: a text
        {"WinShutdown", "WINSHUTDOWN()"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.script)), QStringList{QString::fromUtf8(c.shown)}) << c.script;
}

TEST(RuntimeCommands, ADialogInAConditionCountsAsCancelled)
{
    EXPECT_EQ(run(QStringLiteral("IfOpenDialog(`Открыть`,`Все|*.*`,``,``,``)\r\n{\r\nMESSAGE(\"chosen\")\r\n}\r\n"
                                 "ELSE\r\n{\r\nMESSAGE(\"cancelled\")\r\n}\r\n"
                                 "IfColorDialog(clRed,TRUE)\r\nMESSAGE(\"colour\")\r\nMESSAGE(#BOOL(SAVEDIALOG()))")),
              (QStringList{"OPENDIALOG(\"Открыть\", \"Все|*.*\", \"\", \"\", \"\")", "cancelled",
                           "COLORDIALOG(CLRED, TRUE)", "SAVEDIALOG()", "False"}));
}

} // namespace
