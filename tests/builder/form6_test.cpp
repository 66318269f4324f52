// The compile settings window, the progress window and the environment-folders dialog.
#include "builder/form6.h"
#include "builder/runandwait.h"
#include "builder/vartemp.h"

#include "build_fixture.h"
#include "platform/pe/icons.h"
#include "platform/pe/runtimemodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace vrl::test {
namespace {

// One QApplication for the whole test binary, made on the first call; every widget test calls this
// before it builds a widget.
QApplication &app()
{
    // argc and argv are static because QApplication keeps using them for as long as it exists.
    static int argc = 1;
    static char name[] = "builder_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return *a;
}

void screenshot(QWidget &w, const QString &name)
{
    // VRL_BUILD_DIR comes from the build, so the pictures land below the build folder.
    const QString dir = QStringLiteral(VRL_BUILD_DIR "/screenshots/builder");
    QDir().mkpath(dir);
    w.grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

TEST(Form6, ActivationMirrorsGlobalsAndOkStoresThem)
{
    app();
    BuildFixture f;
    TForm6 form;
    form.context.programDir = f.programDir;
    // A module path that does not exist; showing the form must replace it with the program
    // folder's Run.dll, as 518 checks.
    form.context.runtimeModulePath = f.program("gone/run.dll");
    bool menuStyle = true;
    // The form reads and writes the menu style only through these callbacks, so the test sees what
    // OK stores.
    form.surfaceMenuStyle = [&] { return menuStyle; };
    form.setSurfaceMenuStyle = [&](bool on) { menuStyle = on; };
    MagicQuotes = false;
    PackagesAsResources = true;
    form.show();
    EXPECT_EQ(form.context.runtimeModulePath, f.program("Run.dll"));
    // CheckBox5 mirrors PackagesAsResources and c_MagicQuites mirrors MagicQuotes when the form is
    // shown.
    EXPECT_TRUE(form.CheckBox5->isChecked());
    EXPECT_FALSE(form.c_MagicQuites->isChecked());
    // The level combo is enabled only while CheckBox2 is checked.
    EXPECT_FALSE(form.ComboBox2->isEnabled());
    form.CheckBox2->setChecked(true);
    EXPECT_TRUE(form.ComboBox2->isEnabled());
    form.ComboBox2->setCurrentIndex(3);
    EXPECT_EQ(form.compileSettings().upxLevel, 3);
    screenshot(form, QStringLiteral("form6"));

    form.c_MagicQuites->setChecked(true);
    form.CheckBox6->setChecked(false);
    form.CheckBox5->setChecked(false);
    // BitBtn1 is the OK button: it writes the boxes back to the globals and the menu style
    // callback, then hides the form.
    form.BitBtn1->click();
    EXPECT_TRUE(MagicQuotes);
    EXPECT_FALSE(PackagesAsResources);
    EXPECT_FALSE(menuStyle);
    EXPECT_FALSE(form.isVisible());
    // The global is restored because later tests expect packages to be attached.
    PackagesAsResources = true;
}

TEST(Form6, ProjectIconFromIconFileOrProgramAndKeptOnFailure)
{
    app();
    QTemporaryDir tmp;
    TForm6 form;
    int changes = 0;
    form.projectIconChanged = [&](const QIcon &) { ++changes; };

    pe::IconFile ico;
    // A 16-pixel image whose every pixel is the same colour.
    ico.images.append(pe::makeIconImage(16, [](int, int) { return 0xFFFF0000u; }));
    BuildFixture::put(tmp.filePath("red.ico"), pe::icoBytes(ico));
    ASSERT_TRUE(form.chooseProjectIcon(tmp.filePath("red.ico")));
    EXPECT_EQ(form.projectIcon(), pe::icoBytes(ico));

    BuildFixture::put(tmp.filePath("prog.exe"), pe::makeRuntimeModule("1.0.0.0"));
    // From a program file, the project icon becomes that program's first icon group.
    ASSERT_TRUE(form.chooseProjectIcon(tmp.filePath("prog.exe")));
    EXPECT_EQ(form.projectIcon(), pe::runtimeModuleIcon());

    BuildFixture::put(tmp.filePath("text.exe"), "no program");
    QString error;
    // A file that is no program is refused with an error text, and the previous icon stays.
    EXPECT_FALSE(form.chooseProjectIcon(tmp.filePath("text.exe"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(form.projectIcon(), pe::runtimeModuleIcon());
    // Two changes for the two successful choices; the refused one does not signal.
    EXPECT_EQ(changes, 2);
}

TEST(Form6, ResourceProgressShowsTheRecord)
{
    app();
    TResPack pack;
    pack.ShowRecord(QStringLiteral("$R\\pictures\\logo.png"));
    EXPECT_TRUE(pack.isVisible());
    EXPECT_EQ(pack.Label2->text(), "$R\\pictures\\logo.png");
    screenshot(pack, QStringLiteral("respack"));
    pack.close();
}

TEST(Form6, PackerWaitKeepsEventsGoing)
{
    app();
    // The program ends only once a timer of ours has run (or after ten seconds): it can end in
    // time only when the wait lets events through.
    QTemporaryDir dir;
    const QString signal = dir.filePath(QStringLiteral("timer-ran"));
    bool fired = false;
    // After 50 ms the timer writes the file the shell script waits for; that can happen only if
    // RunAndWait lets events run.
    QTimer::singleShot(50, [&] {
        fired = true;
        QFile(signal).open(QIODevice::WriteOnly);
    });
    // The script checks for the file up to 1000 times with 10 ms pauses; "sh" fills $0 and the
    // file path is $1.
    EXPECT_TRUE(RunAndWait(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"),
                            QStringLiteral("for i in $(seq 1000); do [ -e \"$1\" ] && exit 0; sleep 0.01; done; exit 1"),
                            QStringLiteral("sh"), signal}));
    EXPECT_TRUE(fired);
}

TEST(VarTemp, DialogAddsReloadsAndDeletes)
{
    app();
    // The fixture's Temp/VarPath.ini already holds one folder, %Pics%.
    BuildFixture f;   // one entry %Pics% already in Temp/VarPath.ini
    EnvironmentFolders folders;
    TVar_Temp dialog;
    dialog.folders = &folders;
    dialog.projectDir = [&] { return f.projectDir; };
    dialog.show();
    ASSERT_EQ(dialog.ListBox1->count(), 1);
    EXPECT_EQ(dialog.ListBox1->item(0)->text(), "%Pics%");
    dialog.ListBox1->setCurrentRow(0);
    // The name field shows the entry without its percent signs.
    EXPECT_EQ(dialog.Edit2->text(), "Pics");

    BuildFixture::put(f.tmp.filePath("src/Docs/readme.txt"), "r");
    dialog.Edit2->setText("Docs");
    dialog.sDirectoryEdit1->setText(f.tmp.filePath("src/Docs"));
    // Adding copies the chosen folder into the project's Data folder under the given name.
    dialog.BitBtn1->click();
    EXPECT_EQ(dialog.ListBox1->count(), 2);
    EXPECT_TRUE(QFileInfo::exists(f.project("Data/Docs/readme.txt")));
    screenshot(dialog, QStringLiteral("var_temp"));

    // Each removal takes row 0, so two removals empty the list of two.
    dialog.ListBox1->setCurrentRow(0);
    dialog.BitBtn2->click();
    dialog.ListBox1->setCurrentRow(0);
    dialog.BitBtn2->click();
    EXPECT_EQ(dialog.ListBox1->count(), 0);
    dialog.Button1->click();
    // With no entries left, closing the dialog deletes the VarPath file.
    EXPECT_FALSE(QFileInfo::exists(varPathFile(f.projectDir)));
}

} // namespace
} // namespace vrl::test
