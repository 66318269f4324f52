// What the program folder ships, at work in the designer: the template gallery at a first start
// with the templates and their pictures, each template opened as a new project and built with
// F9, and a script package taken into a project through the packages dialog and built into it.
#include "common/runstate.h"
#include "designer/designerstate.h"
#include "designer/dialogs/scriptpak.h"
#include "designer/project/loadproject.h"
#include "designer/project/newproject.h"
#include "designer/project/projectcommands.h"
#include "designer/shell/application.h"
#include "designer/shell/mainwindow.h"
#include "designer_fixture.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/shellfiles.h"
#include "startup_fixture.h"
#include "text/cp1251.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

using namespace vrl;
using namespace vrl::test;

namespace {

// Copies the parts of the program folder that the build assembled into each test's temporary
// program folder, then drives the designer through them as a user would. The fixture's SetUp adds
// the runtime module, copies the shipped folders and points the menu launcher variable at a
// program that does nothing. TearDown puts that variable back before the base fixture ends.
// compileAndRun presses F9 and returns only the log lines that this build added, and select picks
// a list row by its exact text. The first test walks the template gallery at a first start and
// then builds every template in a folder of its own; the second takes a script package into the
// project and checks that it lands in the built program.
const QString kDist = QStringLiteral(VRL_BUILD_DIR "/dist/");

class ShippedFiles : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The start-up tests show that start() fails with a message when there is no runtime
        // module, so it is put in place before anything else.
        addRuntimeModule();
        // A fresh program folder: what the build assembled, nothing the designer wrote.
        for (const char *folder : {"Temples", "Language", "Resource", "Demos", "plugins"})
            ASSERT_TRUE(shellCopy(kDist + QLatin1String(folder), path(QLatin1String(folder))));
        // Demos is checked on its own because the loop's copy result says nothing about whether
        // the result is a folder.
        ASSERT_TRUE(QFileInfo(path(QStringLiteral("Demos"))).isDir());
        // The value in force before the test is kept so TearDown can put it back; while the test
        // runs, the launcher named by the variable is /bin/true, which exits at once and does
        // nothing.
        launcherBefore = qgetenv("VRL_MENU_LAUNCHER");
        qputenv("VRL_MENU_LAUNCHER", "/bin/true");
    }
    void TearDown() override
    {
        // An empty saved value is taken as unset, so a variable that was set but empty before the
        // test ends up removed, not restored as empty.
        if (launcherBefore.isEmpty())
            qunsetenv("VRL_MENU_LAUNCHER");
        else
            qputenv("VRL_MENU_LAUNCHER", launcherBefore);
        // The base fixture ends last, after the environment is restored, which reverses the order
        // SetUp used.
        ProgramFolderTest::TearDown();
    }
    // F9 as the user presses it, with a program name of this run only, so that the build's
    // ending of running programs ends nobody else's. The log lines of the build.
    QStringList compileAndRun()
    {
        auto *commands = Form1->findChild<ProjectCommands *>();
        // EXPECT_NE only records a failure, so without the commands object the build still runs
        // with whatever program name was already set.
        EXPECT_NE(commands, nullptr);
        // The process id makes the name unique to this run; for example, pid 4242 gives
        // Menu-4242.exe.
        if (commands)
            commands->MenuProgramName = QStringLiteral("Menu-%1.exe").arg(QCoreApplication::applicationPid());
        // The log's size before the trigger marks where this build's lines begin; with 10 lines
        // before and 14 after, mid(10) returns the 4 new ones.
        const qsizetype before = SessionLog.size();
        Form1->findChild<QAction *>(QStringLiteral("Compil"))->trigger();
        return SessionLog.mid(before);
    }
    static void select(QListWidget *list, const QString &name)
    {
        // Exactly one exact match is required, so a renamed or duplicated entry fails here; a
        // failed ASSERT returns only from select, and the caller goes on with the item that was
        // current before.
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->setCurrentItem(items.first());
    }

    // Value of VRL_MENU_LAUNCHER before SetUp; an empty value stands for unset.
    QByteArray launcherBefore;
};

// At a first start the gallery must be the first modal window and must list exactly these three
// templates in this order. Each one must enable OK, show a picture, and show an author and a
// description that differ from the placeholder texts; each must then open into its own folder and
// build cleanly.
TEST_F(ShippedFiles, FirstStartShowsTheTemplatesAndEachOpensAsANewProjectThatBuilds)
{
    const QStringList names{QStringLiteral("Автозапуск CD"), QStringLiteral("Конвертер величин"),
                            QStringLiteral("Презентация")};
    QStringList listed;
    // The handler is registered before start() because the gallery comes up during start-up; it
    // records the list and checks every entry while the dialog is open.
    answerModal(QStringLiteral("Temples"), [&](QDialog &) {
        listed = Temples->TemplateNames();
        for (const QString &name : names) {
            SCOPED_TRACE(name.toStdString());
            select(Temples->ListView1, name);
            EXPECT_TRUE(Temples->Button1->isEnabled());
            EXPECT_FALSE(Temples->Image1->pixmap().isNull());
            EXPECT_NE(Temples->Label5->text(), QStringLiteral("Anonym"));
            EXPECT_NE(Temples->Label4->text(), QStringLiteral("--//--"));
            // The whole description is shown, not its first line.
            EXPECT_LE(Temples->Label4->heightForWidth(Temples->Label4->width()), Temples->Label4->height());
        }
        // The first template is selected again so the screenshot shows the same state whatever the
        // loop selected last.
        select(Temples->ListView1, names.first());
        saveScreenshot(Temples, QStringLiteral("templates-first-start.png"));
    });
    ASSERT_TRUE(start());
    // value(0) gives an empty string when no modal window was seen, so that case fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(modalWindows.value(0), QStringLiteral("Temples"));
    // listed is filled only inside the handler, so an empty list here also means the gallery never
    // appeared.
    EXPECT_EQ(listed, names);

    // Expected form names per template; the presentation template brings three slides, the others
    // a single MainForm.
    const QMap<QString, QStringList> forms{{names[0], {"MainForm"}},
                                           {names[1], {"MainForm"}},
                                           {names[2], {"Slide1", "Slide2", "Slide3"}}};
    QStringList errors;
    // Exceptions routed to the application handler are collected instead of shown and must stay
    // empty across all three builds.
    ApplicationExceptionHandler = [&errors](const QString &message) { errors << message; };
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // Each template gets its own folder, projects/0 to projects/2, so the builds never
        // overwrite one another's Menu.exe.
        const QString folder = path(QStringLiteral("projects/%1").arg(i));
        // Both handlers are in place before showTemplateGallery runs, so whichever dialog comes up
        // is answered: the folder dialog gets this template's folder and the gallery gets this
        // template and OK.
        answerModal(QStringLiteral("LoadProject"), [&](QDialog &) {
            LoadProject->sDirectoryEdit1->setText(folder);
            LoadProject->Button1->click();
        });
        answerModal(QStringLiteral("Temples"), [&](QDialog &) {
            select(Temples->ListView1, names[i]);
            Temples->Button1->click();
        });
        Form1->showTemplateGallery();
        // ProjectDir carries a trailing slash, as the start-up tests show for the working folder,
        // so the folder is compared in that form.
        ASSERT_EQ(ProjectDir, withTrailingSlash(folder));
        EXPECT_EQ(Form1->FormNames(), forms.value(names[i]));
        // Just opened, the form is what its file says: "Вернуть" has nothing to bring back.
        QMenu *edit = Form1->findChild<QMenu *>(QStringLiteral("Edit2"));
        // aboutToShow is emitted by hand so the menu updates its items' enabled state without
        // opening; aboutToHide afterwards leaves the menu as if it had been closed.
        emit edit->aboutToShow();
        EXPECT_FALSE(Form1->findChild<QAction *>(QStringLiteral("N44"))->isEnabled());
        emit edit->aboutToHide();

        const QStringList log = compileAndRun();
        // The two counts are added and EXPECT_FALSE needs the sum to be zero, so any line with
        // Warning or skipped fails, and the whole log is printed.
        EXPECT_FALSE(log.filter(QStringLiteral("Warning")).size() + log.filter(QStringLiteral("skipped")).size())
            << log.join(u'\n').toStdString();
        // At least one resource must have been attached to the program.
        EXPECT_TRUE(log.filter(QStringLiteral("Attaching res")).size()) << log.join(u'\n').toStdString();
        const QByteArray menu = read(QStringLiteral("projects/%1/Menu.exe").arg(i));
        // MZ is the two-byte signature that begins DOS and Windows executables.
        EXPECT_TRUE(menu.startsWith("MZ"));
        // Each form's .VNB entry must appear in the program between the markers the test expects,
        // named in upper case; for example, Slide1 is looked for as SLIDE1.VNB.
        for (const QString &form : forms.value(names[i]))
            EXPECT_TRUE(menu.contains("SO!#" + form.toUpper().toLatin1() + ".VNB\xB6")) << form.toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A package chosen in the packages dialog becomes the project's only package, and the build puts
// its compiled script and a list naming it into the program.
TEST_F(ShippedFiles, APackageTakenIntoTheProjectIsBuiltIntoItsProgram)
{
    writeQuietConfig();
    ASSERT_TRUE(start());
    // The handler is registered before N88 is triggered, because that action opens the dialog and
    // the handler answers it.
    answerModal(QStringLiteral("scriptPak"), [this](QDialog &) {
        QStringList available;
        for (int i = 0; i < scriptPak->l_allPlugins->count(); ++i)
            available << scriptPak->l_allPlugins->item(i)->text();
        // The dialog lists the packages of the copied plugins folder, in this order.
        EXPECT_EQ(available, (QStringList{"Dialogs", "Files", "Strings"}));
        for (const QString &name : available) {
            select(scriptPak->l_allPlugins, name);
            // messages is cleared for each package so that a single info press leaves exactly one
            // message.
            messages.clear();
            scriptPak->BitBtn4->click();
            // The info text shown must be the package's info.txt, decoded from code page 1251,
            // unchanged.
            EXPECT_EQ(messages, QStringList{fromCp1251(read(QStringLiteral("plugins/") + name + QStringLiteral("/info.txt")))});
        }
        select(scriptPak->l_allPlugins, QStringLiteral("Strings"));
        // The effect of taking Strings in shows only after OK, through ProjectPlugins below.
        scriptPak->BitBtn1->click();
        saveScreenshot(scriptPak, QStringLiteral("dialogs/scriptpak-shipped.png"));
        scriptPak->b_Ok->click();
    });
    Form1->findChild<QAction *>(QStringLiteral("N88"))->trigger();
    // Only the one package taken in is listed, although three are available.
    EXPECT_EQ(ProjectPlugins, QStringList{QStringLiteral("Strings")});

    const QStringList log = compileAndRun();
    EXPECT_TRUE(log.filter(QStringLiteral("Warning")).isEmpty()) << log.join(u'\n').toStdString();
    const QByteArray menu = read(QStringLiteral("Project/Menu.exe"));
    const QByteArray compiled = read(QStringLiteral("plugins/Strings/Strings.vlnscc"));
    // The compiled package must hold STR_REPLACE, so the search below cannot pass on an empty or
    // trivial file.
    EXPECT_TRUE(compiled.contains("STR_REPLACE"));
    // The compiled package is embedded whole, between a start marker and an end marker named after
    // its file.
    EXPECT_TRUE(menu.contains("SO!#$PLSTRINGS.VLNSCC\xB6" + compiled + "EO!#$PLSTRINGS.VLNSCC"));
    // The package list entry names the file and ends with CRLF before the next marker.
    EXPECT_TRUE(menu.contains("SO!#$PLUGINS\xB6Strings.vlnscc\r\nEO!#"));
    // The project keeps the choice.
    EXPECT_TRUE(fromCp1251(read(QStringLiteral("Project/Temp/Project.cfg"))).contains(QStringLiteral("[Plugins]")));
}

} // namespace
