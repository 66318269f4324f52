// vrltool action-def (the dialog of a user-defined action's definition) and pick-value (what
// the path and value picker puts into its field): output, exit codes and refusals.
#include "platform/files.h"
#include "text/cp1251.h"
#include "vrltool_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Folder of the shipped Russian action definitions, reached from the test data folder. The
// trailing slash lets a file name be appended directly.
const QString kShipped = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/Language/Russian (RU)/Actions/");

// Writes the text encoded as CP1251 into dir and returns its path, so the file lasts only as long
// as the QTemporaryDir.
QString definitionFile(QTemporaryDir &dir, const char *name, const QString &text)
{
    const QString file = dir.filePath(QLatin1String(name));
    vrl::writeFileAtomically(file, vrl::toCp1251(text));
    return file;
}

// Output is a form line, then one tab-separated line per control giving its name, class and
// caption or default text, then the line that OK would build. Arguments of the form name=value set
// controls beforehand.
TEST(ActionDefTool, PrintsTheDialogsControlsAndTheLineOkBuilds)
{
    // By default the text value is wrapped in backticks. --magic-quotes 0 leaves it bare, and an
    // unset control leaves its place empty, as in IfText(,Yes).
    const struct {
        QStringList args;
        const char *out;
    } cases[] = {
        {{kShipped + "f_IfText.vrl4", "pr1_obj=Edit_1", "pr2_dlg_cm=Yes"},
         "form f_IfText\nLabel1\tTLabel\tОбъект:\npr1_obj\tTKLVEditBtn\t\nLabel2\tTLabel\tТекст:\n"
         "pr2_dlg_cm\tTKLVEditBtn\t\nline IfText(Edit_1,`Yes`)\n"},
        {{"--magic-quotes", "0", kShipped + "f_IfText.vrl4", "pr2_dlg_cm=Yes"},
         "form f_IfText\nLabel1\tTLabel\tОбъект:\npr1_obj\tTKLVEditBtn\t\nLabel2\tTLabel\tТекст:\n"
         "pr2_dlg_cm\tTKLVEditBtn\t\nline IfText(,Yes)\n"},
        {{kShipped + "f_OnKeyUp.vrl4", "pr1_key=VK_F5"},
         "form f_OnKeyUp\nLabel1\tTLabel\tКлавиша:\npr1_key\tTComboBox\tVK_RETURN\nline OnKeyUp(VK_F5)\n"},
        {{kShipped + "f_ColorDialog.vrl4", "pr2_check=TRUE"},
         "form f_ColorDialog\nLabel1\tTLabel\tНачальный цвет:\npr1_dlg\tTKLVEditBtn\tclBlack\n"
         "pr2_check\tTCheckBox\tПолная палитра\nLabel2\tTLabel\tВыбранный цвет - в переменной $_RESULT\n"
         "line IfColorDialog(clBlack,TRUE)\n"},
        {{kShipped + "f_Comment.vrl4", "comment=see the manual"},
         "form f_Comment\nLabel1\tTLabel\tТекст комментария:\ncomment\tTEdit\t\nline // see the manual\n"},
    };
    for (const auto &c : cases) {
        const VrltoolResult r = runVrltool(QStringList{"action-def"} + c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(r.out), QString::fromUtf8(c.out)) << c.args.join(' ').toStdString();
    }
}

TEST(ActionDefTool, DefinitionsWithoutControlsGiveTheirLineAndRefusalsExitOne)
{
    QTemporaryDir dir;
    // A definition with no form prints only its line, here Beep. One with neither a form nor line
    // text prints line {}.
    const QString none = definitionFile(dir, "none.vrl4", QStringLiteral("[ADD]\r\nStr=Beep\r\n"));
    const QString empty = definitionFile(dir, "empty.vrl4", QStringLiteral("[MAIN]\r\nName=x\r\n"));
    const QString controls = QStringLiteral("[FORM]\r\nCompCount=1\r\n[COMP1]\r\nName=pr1_\r\nType=TEdit\r\n");
    // Form names are checked: ..\x is no identifier and f_CopyFile is a fixed dialog, and both are
    // refused with exit code 1.
    const QString hostile = definitionFile(dir, "up.vrl4", QStringLiteral("[REGISTRATION]\r\nForm=..\\x\r\n") + controls);
    const QString fixed = definitionFile(dir, "fixed.vrl4", QStringLiteral("[REGISTRATION]\r\nForm=f_CopyFile\r\n") + controls);
    const QString plain = definitionFile(dir, "plain.vrl4", QStringLiteral("[REGISTRATION]\r\nForm=f_Plain\r\n") + controls);

    // Exit code 1 marks a refusal or an unreadable file, and 2 a usage error. An unknown control
    // counts as a usage error but is reported after the form has already been printed. A null or
    // empty err only requires that a failing run prints something.
    const struct {
        QStringList args;
        int code;
        const char *out;
        const char *err;
    } cases[] = {
        {{none}, 0, "line Beep\n", ""},
        {{empty}, 0, "line {}\n", ""},
        {{hostile}, 1, "", "the form name \"..\\x\" is no identifier\n"},
        {{fixed}, 1, "", "f_CopyFile is a fixed action dialog\n"},
        {{plain, "nothing=1"}, 2, "form f_Plain\npr1_\tTEdit\t\n", "no control nothing in f_Plain\n"},
        {{dir.filePath(QStringLiteral("missing.vrl4"))}, 1, "", nullptr},
        {{}, 2, "", nullptr},
        {{plain, "novalue"}, 2, "", nullptr},
        {{"--magic-quotes", "2", plain}, 2, "", nullptr},
    };
    for (const auto &c : cases) {
        const VrltoolResult r = runVrltool(QStringList{"action-def"} + c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, c.code) << what << r.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(r.out), QString::fromUtf8(c.out)) << what;
        // (Qt may add a note of its own in front.)
        if (c.err && *c.err) {
            EXPECT_TRUE(r.err.endsWith(c.err)) << what << ": " << r.err.toStdString();
        } else if (c.code != 0) {
            EXPECT_FALSE(r.err.isEmpty()) << what;
        }
    }

    // The program folder given keeps the dialog's settings.
    const VrltoolResult kept = runVrltool({"action-def", "--program-dir", dir.filePath(QStringLiteral("prog")), plain, "pr1_=v"});
    EXPECT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_TRUE(kept.out.endsWith("line \n")) << kept.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("prog/Config/f_Plain.ini"))));
}

// myfiles gives a file below the project as a path starting with a backslash and any other file by
// name alone, with or without a trailing slash on the project. resource maps Res to $ResDir$.
// colour turns $00FF8000 into 0xFF8000 and passes named colours through. folder maps known folder
// names to $…$ tokens and refuses an unknown one with exit code 1.
TEST(PickValueTool, PrintsWhatThePickerPutsIntoItsField)
{
    const struct {
        QStringList args;
        int code;
        const char *out;
    } cases[] = {
        {{"myfiles", "/home/u/Project", "/home/u/Project/Res/x.png"}, 0, "\\Res\\x.png\n"},
        {{"myfiles", "/home/u/Project/", "/home/u/Others/b.txt"}, 0, "b.txt\n"},
        {{"resource", "/home/u/Project/", "/home/u/Project/Res/Sprites/a.png"}, 0, "$ResDir$\\Sprites\\a.png\n"},
        {{"colour", "$00FF8000"}, 0, "0xFF8000\n"},
        {{"colour", "clRed"}, 0, "clRed\n"},
        {{"folder", "Имя компьютера"}, 0, "$ComputerName$\n"},
        {{"folder", "Папка \"ПУСК\""}, 0, "$StartUp$\\\n"},
        {{"folder", "Корзина"}, 1, ""},
        {{"colour"}, 2, ""},
        {{"myfiles", "/p/"}, 2, ""},
        {{"other", "x"}, 2, ""},
        {{}, 2, ""},
    };
    for (const auto &c : cases) {
        const VrltoolResult r = runVrltool(QStringList{"pick-value"} + c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, c.code) << what;
        EXPECT_EQ(QString::fromUtf8(r.out), QString::fromUtf8(c.out)) << what;
        // Standard error is empty exactly on success, so refusals and usage errors must both print
        // something.
        EXPECT_EQ(r.err.isEmpty(), c.code == 0) << what;
    }
}

} // namespace
