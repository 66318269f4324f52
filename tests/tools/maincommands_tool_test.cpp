// vrltool main-commands: one line per control of the main window, each naming what it does.
#include "vrltool_fixture.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(VrltoolMainCommands, NamesEveryControlWithItsTextKeyAndJob)
{
    const VrltoolResult r = runVrltool({"main-commands"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // SkipEmptyParts drops the empty piece after the final newline.
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    QSet<QString> names;
    for (const QString &line : lines) {
        const QStringList fields = line.split(u'\t');
        // Each line has four tab-separated fields: control name, its text, its shortcut (which may
        // be empty) and what it does.
        ASSERT_EQ(fields.size(), 4) << line.toStdString();
        // The set catches a control name printed twice.
        EXPECT_FALSE(names.contains(fields[0])) << "twice: " << fields[0].toStdString();
        names.insert(fields[0]);
        EXPECT_FALSE(fields[1].isEmpty()) << line.toStdString();
        // Every job is either a window that opens or a routine that runs.
        EXPECT_TRUE(fields[3].startsWith(QLatin1String("window ")) || fields[3].startsWith(QLatin1String("routine ")))
            << line.toStdString();
    }
    // A sample across the menus, the actions, the tool bar, the strips and the palette.
    for (const char *expected : {
             "N5\tНовый\tCtrl+N\twindow Form5",
             "N46\tУдалить\tDel\troutine TForm1.a_DelObjClick",
             "Compil\tКомпиляция F9\tF9\troutine CompileAndRun",
             "N151\t15\t\troutine SetGridStep 15",
             "N21\tСправка\t\troutine Help (Language/<language>/Help.chm)",
             "N15\tПроверить обновления\t\troutine CheckUpdates (update/vrlUpdate -check)",
             "N83\tНастройки компиляции\t\twindow Form6 (modeless)",
             "N89\tПеременные среды\t\twindow Var_Temp",
             "English1\tSelect language\t\twindow Lng",
             "SpeedButton20\tЦвет шрифта\t\twindow ColorD, then FontSetColor",
             "SpeedButton10\tСкрыть панель\t\troutine show or hide the form tab bar Panel4",
             "StatusBar1\t(click) Перенос проекта\t\twindow ReplaceProject",
             "c_TVLNTimer\tТаймер\t\troutine palette: class TVLNTimer for CreateAsObject",
         })
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected;
    // An extra argument is a usage error, exit code 2.
    EXPECT_EQ(runVrltool({"main-commands", "extra"}).exitCode, 2);
}
