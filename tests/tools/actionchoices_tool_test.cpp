// Every choice of the fixed action dialogs' lists, and the colours of the value picker, composed
// into a line by vrltool action-line, put on a button of a project and run with vrltool runform
// after the build's pre-pass: no choice is left as a name the command cannot read, and a command
// of the runtime module shows itself with the choice.
#include "platform/files.h"
#include "text/cp1251.h"
#include "typical_lines_fixture.h"
#include "vrltool_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using vrl::test::TypicalLine;

namespace {

// What running a line may print besides its own output.
enum class Runs {
    Here,          // the engine carries it out: no error at all
    ByTheRuntime,  // a command of the runtime module, which this system does not have: it
                   // shows itself as a line with its arguments
};

struct ChoiceList {
    const char *form;
    const char *control;
    QStringList choices;
    Runs runs;
    const char *shown = "";   // the command runform shows instead (Runs::ByTheRuntime)
};

const QStringList kTypes = {"STRING", "DATE_TIME", "BOOL", "DWORD"};
const QStringList kRoots = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",  "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                            "HKEY_CURRENT_CONFIG", "HKEY_PERFORMANCE_DATA", "HKEY_DYN_DATA"};
const QStringList kCopyModes = {"tcStream", "tcShellApi"};

const QList<ChoiceList> &choiceLists()
{
    static const QList<ChoiceList> lists = {
        {"f_ShowForm", "pr2_list", {"SW_SHOW", "SW_SHOWMODAL"}, Runs::Here},
        {"f_HideForm", "pr2_list", {"SW_SHOW", "SW_SHOWMODAL"}, Runs::Here},
        {"f_LoadForm", "pr2_list", {"LD_None", "LD_XY", "LD_XYWH"}, Runs::Here},
        {"f_Message", "pr2_list", {"mtEmpty", "mtInfo", "mtWarning", "mtConfir", "mtError"}, Runs::Here},
        {"f_XYWH", "ls", {"Позиция по Х", "Позиция по У", "Ширина", "Высота"}, Runs::Here},
        {"f_AnimateWindow", "pr2_list",
         {"awNone", "awBlend", "awSlide", "awSlideHorPositive", "awSlideHorNegative", "awSlideVerPositive",
          "awSlideVerNegative", "awSlideVerHorPositive", "awSlideVerHorNegative"},
         Runs::ByTheRuntime, "ANIMATEWINDOW"},
        {"f_AnimateWindow", "pr3_list",
         {"100", "300", "500", "600", "700", "800", "900", "1000", "1250", "1500", "2000", "3000", "3500", "4000",
          "5000"},
         Runs::ByTheRuntime, "ANIMATEWINDOW"},
        {"f_CopyFile", "pr3_list", kCopyModes, Runs::ByTheRuntime, "COPYFILE"},
        {"f_DeleteFile", "pr2_list", kCopyModes, Runs::ByTheRuntime, "DELETEFILE"},
        {"f_MoveFile", "pr3_list", kCopyModes, Runs::ByTheRuntime, "MOVEFILE"},
        {"f_DelVar", "pr2_list", {"fvFullFree", "fvAliasFree"}, Runs::ByTheRuntime, "UNSETVAR"},
        {"f_Dialog", "pr1_list",
         {"dlgYesNo", "dlgOpenFile", "dlgSaveFile", "dlgSelectColor", "dlgCalendar", "dlgCalculator"},
         Runs::ByTheRuntime, "DIALOG"},
        {"f_ReadReg", "pr1_list", kRoots, Runs::ByTheRuntime, "READREGKEY"},
        {"f_ReadReg", "pr4_list", kTypes, Runs::ByTheRuntime, "READREGKEY"},
        {"f_WriteReg", "pr1_list", kRoots, Runs::ByTheRuntime, "WRITEREGKEY"},
        {"f_WriteReg", "pr4_list", kTypes, Runs::ByTheRuntime, "WRITEREGKEY"},
        {"f_Script", "pr2_list",
         {"evClick", "evCreate", "evStay", "evDestroy", "evDbClick", "evChange", "evMouseEnter", "evMouseLeave",
          "evMouseDown", "evMouseMove", "evMouseUp", "evKeyboard"},
         Runs::ByTheRuntime, "SCRIPT"},
        {"f_TaskMng", "pr1_list", {"True", "False"}, Runs::ByTheRuntime, "DISABLETASKMNG"},
        {"f_WriteIni", "pr5_list", {"STRING", "BOOLEAN", "INTEGER", "FLOAT", "DATE", "TIME"}, Runs::ByTheRuntime,
         "INIWRITE"},
        {"f_WriteIni", "pr6_check", {"TRUE", "FALSE"}, Runs::ByTheRuntime, "INIWRITE"},
    };
    return lists;
}

const QString kShippedActions = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/Language/Russian (RU)/Actions/");

// The items of a list control of a shipped definition: i1, i2, ... of the section whose Name is
// the control's.
QStringList definitionItems(const QString &file, const QString &control)
{
    QStringList items;
    bool inControl = false;
    for (const QString &line : vrl::fromCp1251(bytesOf(file)).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(u'['))
            inControl = false;
        else if (line == QStringLiteral("Name=") + control)
            inControl = true;
        else if (inControl && line.startsWith(u'i') && line.contains(u'='))
            items << line.section(u'=', 1);
    }
    return items;
}

// A project of two forms: MainForm with one button per line (B1, B2, ...) and the objects the
// typical lines name, and Form2.
void writeProject(const QString &dir, const QStringList &lines)
{
    QStringList main = {"[main]", "caption=\"Main\"", "w=\"400\"", "h=\"300\"",
                        QStringLiteral("obj_count=\"%1\"").arg(lines.size() + 2), ""};
    for (int i = 0; i < lines.size(); ++i)
        main << QStringLiteral("[obj_%1]").arg(i + 1) << QStringLiteral("Name=\"B%1\"").arg(i + 1) << "Type=\"btn\""
             << "Left=\"0\"" << "Top=\"0\"" << "Width=\"60\"" << "Height=\"20\""
             << QStringLiteral("Caption=\"B%1\"").arg(i + 1) << QStringLiteral("r1=\"%1\"").arg(lines.at(i)) << "";
    const int n = int(lines.size());
    main << QStringLiteral("[obj_%1]").arg(n + 1) << "Name=\"Button_1\"" << "Type=\"btn\"" << "Left=\"100\""
         << "Top=\"0\"" << "Width=\"60\"" << "Height=\"20\"" << "Caption=\"Button_1\"" << "";
    main << QStringLiteral("[obj_%1]").arg(n + 2) << "Name=\"Label_1\"" << "Type=\"lab\"" << "Left=\"100\""
         << "Top=\"40\"" << "Width=\"60\"" << "Height=\"20\"" << "Caption=\"Label_1\"" << "";
    const auto crlf = [](const QStringList &text) { return vrl::toCp1251(text.join(QStringLiteral("\r\n")) + "\r\n"); };
    put(dir + "/MainForm.vnf", crlf(main));
    put(dir + "/Form2.vnf", crlf({"[main]", "caption=\"Second\"", "w=\"200\"", "h=\"100\"", "obj_count=\"0\""}));
    put(dir + "/Project.vlnpr", "MainForm\r\nForm2\r\n");
}

// What clicking each line's button printed, one entry per line; the item list prints the
// button's caption after each click, which parts the output.
QStringList runLines(const QStringList &lines, const QStringList &extraItems = {})
{
    QTemporaryDir dir;
    writeProject(dir.path(), lines);
    QStringList items;
    for (int i = 1; i <= lines.size(); ++i)
        items << QStringLiteral("MainForm.B%1.ONCLICK").arg(i) << QStringLiteral("?MainForm.B%1.Caption").arg(i);
    const VrltoolResult r = runVrltool(QStringList{"runform", dir.path()} + items + extraItems);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList outputs(1);
    int next = 1;
    for (const QString &line : QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts)) {
        if (next <= lines.size() && line == QStringLiteral("B%1").arg(next)) {
            ++next;
            outputs << QString();
        } else {
            outputs.last() += line + u'\n';
        }
    }
    return outputs;
}

QString composed(const QStringList &args)
{
    const VrltoolResult r = runVrltool(args);
    EXPECT_EQ(r.exitCode, 0) << args.join(u' ').toStdString() << r.err.toStdString();
    return QString::fromUtf8(r.out).trimmed();
}

// No error at all; what the runtime module would carry out shows itself, the choice among its
// arguments.
void expectRunsWell(const QString &line, const QString &choice, const QString &output, Runs runs, const QString &shown)
{
    SCOPED_TRACE((line + u' ' + choice).toStdString());
    for (const QString &printed : output.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_FALSE(printed.startsWith(QStringLiteral("Error: "))) << printed.toStdString();
    if (runs == Runs::ByTheRuntime) {
        EXPECT_TRUE(output.startsWith(shown + u'(')) << output.toStdString();
        EXPECT_TRUE(output.contains(choice, Qt::CaseInsensitive)) << output.toStdString();
    }
}

TEST(ActionChoicesTool, EveryChoiceOfTheFixedDialogsListsRuns)
{
    QMap<QString, TypicalLine> typical;
    for (const TypicalLine &row : vrl::test::readTypicalLines(QStringLiteral(VRL_TYPICAL_LINES)))
        typical.insert(row.form, row);
    for (const ChoiceList &list : choiceLists()) {
        SCOPED_TRACE(list.form);
        ASSERT_TRUE(typical.contains(QLatin1String(list.form)));
        QStringList lines;
        for (const QString &choice : list.choices) {
            QStringList args{"action-line", QLatin1String(list.form), ""};
            for (const auto &[name, value] : typical.value(QLatin1String(list.form)).controls)
                if (name != QLatin1String(list.control))
                    args << name + u'=' + (name == QLatin1String("pr1_memo_cm") ? QStringLiteral("Hi") : value);
            args << QLatin1String(list.control) + u'=' + choice;
            lines << composed(args);
        }
        // The form commands each run alone: they show and hide the forms the others use.
        const bool alone = QByteArray(list.form).endsWith("Form");
        QList<QStringList> outputs;
        if (alone)
            for (const QString &line : lines)
                outputs << runLines({line}, {QStringLiteral("?Form2.Visible")});
        else
            outputs << runLines(lines);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString output = alone ? outputs.at(i).join(u'|') : outputs.first().value(i);
            expectRunsWell(lines.at(i), list.choices.at(i), output, list.runs, QLatin1String(list.shown));
            // Where the engine takes the value, it is the one the command expects.
            const QString choice = list.choices.at(i);
            if (QLatin1String(list.form) == QLatin1String("f_Message")) {
                EXPECT_EQ(output.toStdString(), "Hi\n") << choice.toStdString();
            }
            if (QLatin1String(list.form) == QLatin1String("f_ShowForm")) {
                EXPECT_EQ(output.toStdString(), choice == QLatin1String("SW_SHOW") ? "|TRUE\n"
                                                                                   : "SHOWFORM(\"Form2\", 0)\n|FALSE\n")
                    << choice.toStdString();
            }
            if (QLatin1String(list.form) == QLatin1String("f_LoadForm")) {
                EXPECT_EQ(output.toStdString(), "|TRUE\n") << choice.toStdString();
            }
        }
    }
}

TEST(ActionChoicesTool, EveryKeyOfTheKeyActionRuns)
{
    // The key action's list, and the keys the event editor's key menu opens it on.
    const QString definition = kShippedActions + QStringLiteral("f_OnKeyUp.vrl4");
    const QStringList items = definitionItems(definition, QStringLiteral("pr1_key"));
    ASSERT_GE(items.size(), 27);
    QStringList lines;
    for (const QString &key : items) {
        const QStringList printed = composed({"action-def", definition, QStringLiteral("pr1_key=") + key}).split(u'\n');
        ASSERT_TRUE(printed.last().startsWith(QStringLiteral("line "))) << printed.join(u'|').toStdString();
        lines << printed.last().mid(5);
    }
    QStringList keys = items;
    for (int f = 13; f <= 21; ++f)
        lines << QStringLiteral("OnKeyUp(VK_F%1)").arg(f), keys << QStringLiteral("VK_F%1").arg(f);
    for (int n = 22; n <= 24; ++n)
        lines << QStringLiteral("OnKeyUp(VK_%1)").arg(n), keys << QStringLiteral("VK_%1").arg(n);
    const QStringList outputs = runLines(lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines.at(i), QStringLiteral("OnKeyUp(") + keys.at(i) + u')');
        expectRunsWell(lines.at(i), keys.at(i), outputs.value(i), Runs::Here, {});
    }
}

TEST(ActionChoicesTool, ColoursOfTheValuePickerSetTheirColour)
{
    // The colour field of the value picker writes the colour's name; the property dialog puts
    // it after "=".
    const struct {
        const char *name;
        const char *value;
    } cases[] = {{"clRed", "255"}, {"clSkyBlue", "15780518"}, {"clBtnFace", "-16777201"}, {"clWindowText", "-16777208"}};
    QStringList lines, items;
    for (const auto &c : cases) {
        lines << composed({"action-line", "f_SetProp", "", "pr1_prop=Label_1.Color", QStringLiteral("pr2_dlg=") + c.name});
        items << QStringLiteral("MainForm.B%1.ONCLICK").arg(lines.size()) << "?MainForm.Label_1.Color";
    }
    QTemporaryDir dir;
    writeProject(dir.path(), lines);
    const VrltoolResult r = runVrltool(QStringList{"runform", dir.path()} + items);
    QStringList expected;
    for (const auto &c : cases)
        expected << QLatin1String(c.value);
    EXPECT_EQ(QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts), expected) << r.out.toStdString();
}

} // namespace
