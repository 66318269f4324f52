// The main window's commands: the table against the controls it makes, every menu item, action
// and button triggered with its windows answered by hooks and its effect checked, the edge cases
// of the commands with logic of their own, and pictures of the window with each menu open.
#include "builder/form6.h"
#include "builder/vartemp.h"
#include "common/klvcolorform.h"
#include "common/klvtextdialogfrm.h"
#include "common/modalhook.h"
#include "designer/designerstate.h"
#include "designer/dialogs/objecttree.h"
#include "designer/messages.h"
#include "designer/productinfo.h"
#include "designer/project/projectcommands.h"
#include "designer/project/projectforms.h"
#include "designer/shell/application.h"
#include "designer/shell/maincommands.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/objclipboard.h"
#include "designer_fixture.h"
#include "waits.h"
#include "objects/designobject.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "startup_fixture.h"
#include "text/cp1251.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <functional>

#include <sys/stat.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// The designer is started in a fresh program folder. The fixture keeps the design surface and the
// command set, collects the application's exceptions in errors and collects the desktop's open
// requests in opened.
class MainCommandsTest : public ProgramFolderTest {
protected:
    // The runtime module and the quiet config must be in place before start(). Form1, its surface
    // and its commands exist only once start() has succeeded.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        ASSERT_TRUE(start());
        surface = Form1->surface();
        commands = Form1->commands();
        ASSERT_NE(commands, nullptr);
        // Exceptions are only recorded here, never shown; a test fails on them by checking that
        // errors is empty.
        ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
        // The hook answers true, so a command that opens a file or link sees success while nothing
        // outside is started.
        desktopOpenHook = [this](const QString &target) {
            opened << target;
            return true;
        };
    }
    void TearDown() override
    {
        // The hook is global and its lambda captures this. It is cleared before the base teardown
        // so no later code calls into a fixture that is gone.
        desktopOpenHook = nullptr;
        ProgramFolderTest::TearDown();
    }

    // Finds the table row whose name matches, by a linear search. It gives nullptr for controls
    // outside the table, such as the palette buttons "c_TVLNLabel" or "c_Cursor".
    const MainCommand *row(const QString &name) const
    {
        for (const MainCommand &c : mainCommands())
            if (name == QString::fromUtf8(c.name))
                return &c;
        return nullptr;
    }
    // What a person does to reach the command: a menu item or action chosen, a button
    // clicked, a submenu opened, the status bar clicked.
    void trigger(const QString &name)
    {
        // A name missing from the table is taken to be a tool button found by object name, which
        // is how the palette buttons are reached. click() asserts that the button exists.
        const MainCommand *c = row(name);
        if (!c) {
            click(Form1->findChild<QToolButton *>(name));
            return;
        }
        switch (c->kind) {
        case CommandKind::Item:
        case CommandKind::Action:
            commands->action(name)->trigger();
            break;
        case CommandKind::Button:
            click(commands->button(name));
            break;
        // Emitting aboutToShow lets the submenu fill itself, for example with the recent projects,
        // without a popup appearing on screen.
        case CommandKind::Submenu:
            emit commands->menu(name)->aboutToShow();
            break;
        case CommandKind::Click:
            QTest::mouseClick(Form1->statusBar(), Qt::LeftButton);
            break;
        // A separator does nothing, so there is nothing to trigger.
        case CommandKind::Separator:
            break;
        }
        // Queued work of the command is run here, so the check that follows sees its effect.
        QApplication::processEvents();
    }
    // A visible button gets a real mouse click at its place. A hidden one cannot be clicked there,
    // so its click() slot is called instead.
    static void click(QToolButton *b)
    {
        ASSERT_NE(b, nullptr);
        if (b->isVisible())
            QTest::mouseClick(b, Qt::LeftButton);
        else
            b->click();
    }
    QWidget *make(const QString &className, const QString &name)
    {
        return Form1->CreateDesignObject(className, name);
    }
    // Gives nullptr when the surface has no component of that name, for instance after a delete or
    // cut.
    QWidget *object(const QString &name) const { return qobject_cast<QWidget *>(surface->FindComponent(name)); }
    // Exactly one object is selected, then SetProp() runs, as after the other selection changes in
    // these tests.
    void selectOnly(const QString &name)
    {
        surface->ClearCTRL();
        surface->AddControl(object(name));
        Form1->SetProp();
    }
    // The font is read from the object's "Font" property, not from the QWidget font.
    QFont fontOf(const QString &name) const { return object(name)->property("Font").value<QFont>(); }
    // A shell script (line feeds only) that the designer may start.
    void writeScript(const QString &relative, const QString &body)
    {
        // The parent folder is made first, since the script may sit in a subfolder such as
        // "update/".
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        writeFileAtomically(path(relative), (QStringLiteral("#!/bin/sh\n") + body + u'\n').toUtf8());
        // Only the owner may read, write and run the script; the execute bit is what lets the
        // designer start it.
        QFile::setPermissions(path(relative), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A window counts as shown if it was recorded either as a modal window or as a file dialog
    // under that name.
    bool shown(const QString &window) const { return modalWindows.contains(window) || fileDialogs.contains(window); }

    TForm2 *surface = nullptr;
    MainCommands *commands = nullptr;
    QStringList errors, opened;
};

// --- the table and the controls -----------------------------------------------------------------

TEST_F(MainCommandsTest, TheTableMakesEveryControlInItsPlace)
{
    // Holds the table's names to find duplicates and, further down, to check that every control
    // the window shows is in the table. Unnamed rows such as plain separators are not entered.
    QSet<QString> names;
    for (const MainCommand &c : mainCommands()) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(name.toStdString());
        if (!name.isEmpty()) {
            EXPECT_FALSE(names.contains(name)) << "listed twice";
            names.insert(name);
        }
        const QString caption = QString::fromUtf8(c.caption);
        switch (c.kind) {
        case CommandKind::Item:
        case CommandKind::Action: {
            QAction *a = commands->action(name);
            ASSERT_NE(a, nullptr);
            // The action must be the same object whether it is reached through the commands or
            // looked up as a child of Form1 by object name.
            EXPECT_EQ(Form1->findChild<QAction *>(name), a);
            EXPECT_EQ(a->text(), caption);
            // An empty shortcut string means no key. Otherwise the string is read in PortableText
            // form, as in "Ctrl+S".
            if (*c.shortcut) {
                EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut), QKeySequence::PortableText));
            }
            // It shows its own picture, or that of the button that runs the same routine.
            bool withPicture = c.icon != CommandIcon::None;
            // An item gets a picture from a Button row only when both run the same routine and
            // that button has an icon.
            for (const MainCommand &b : mainCommands())
                withPicture |= b.kind == CommandKind::Button && b.run == c.run && b.icon != CommandIcon::None;
            EXPECT_EQ(!a->icon().isNull(), withPicture);
            // A place of "MenuBar" puts the item on the bar itself. Any other place names the menu
            // holding it. No place at all means an action kept only on the window.
            if (c.place && qstrcmp(c.place, "MenuBar") == 0) {
                EXPECT_TRUE(Form1->menuBar()->actions().contains(a));
            } else if (c.place) {
                EXPECT_TRUE(commands->menu(QLatin1String(c.place))->actions().contains(a));
            } else {
                EXPECT_TRUE(Form1->actions().contains(a));
            }
            break;
        }
        case CommandKind::Button: {
            QToolButton *b = commands->button(name);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->parentWidget()->objectName(), QLatin1String(c.place));
            EXPECT_EQ(b->text(), caption);
            // The tip is the row's hint when it has one, otherwise the caption.
            EXPECT_EQ(b->toolTip(), QString::fromUtf8(*c.hint ? c.hint : c.caption));
            EXPECT_EQ(b->icon().isNull(), c.icon == CommandIcon::None);
            break;
        }
        case CommandKind::Submenu:
            ASSERT_NE(commands->menu(name), nullptr);
            EXPECT_EQ(commands->menu(name)->title(), caption);
            // The submenu hangs in its parent menu, the one named by place, through its
            // menuAction.
            EXPECT_TRUE(commands->menu(QLatin1String(c.place))->actions().contains(commands->menu(name)->menuAction()));
            break;
        case CommandKind::Separator:
            // Only a named separator can be looked up, and it must really be a separator action.
            if (!name.isEmpty()) {
                EXPECT_TRUE(commands->action(name)->isSeparator());
            }
            break;
        case CommandKind::Click:
            // The Click row is the status bar itself, so its name must be the status bar's object
            // name.
            EXPECT_EQ(name, Form1->statusBar()->objectName());
            break;
        }
    }

    // Nothing the window shows as a command is left out of the table: every item of its menus
    // (the recent projects apart, which the list makes), every button of its command rows.
    QList<QMenu *> menus;
    // The walk starts from the top menus of mainMenus().
    for (const MainMenu &m : mainMenus())
        menus << commands->menu(QLatin1String(m.name));
    // An index loop is used because submenus are appended to menus while it runs, so every nested
    // menu is visited too; a range loop over the growing list would not be valid.
    for (qsizetype i = 0; i < menus.size(); ++i)
        for (QAction *a : menus[i]->actions()) {
            if (a->menu()) {
                menus << a->menu();
            } else if (!a->isSeparator() || !a->objectName().isEmpty()) {
                EXPECT_TRUE(names.contains(a->objectName())) << a->objectName().toStdString();
            }
        }
    // Each entry of the menu bar either opens one of the menus walked above or is itself a table
    // item.
    for (QAction *a : Form1->menuBar()->actions())
        EXPECT_TRUE(a->menu() ? menus.contains(a->menu()) : names.contains(a->objectName()))
            << a->objectName().toStdString();
    // Only buttons directly on a row are counted. Buttons deeper inside, whose parent is another
    // widget, are left out.
    for (const char *row : {"Panel2", "Panel7", "Panel4", "FormButtons"})
        for (QToolButton *b : Form1->findChild<QWidget *>(QLatin1String(row))->findChildren<QToolButton *>())
            if (b->parentWidget()->objectName() == QLatin1String(row)) {
                EXPECT_TRUE(names.contains(b->objectName())) << row << " " << b->objectName().toStdString();
            }

    // The tool bar and the palette show pictures with the captions as tips, and fit a screen
    // 1280 pixels wide.
    for (QWidget *bar : {Form1->Panel2, Form1->Panel6}) {
        for (QToolButton *b : bar->findChildren<QToolButton *>()) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_FALSE(b->icon().isNull());
            EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_FALSE(b->toolTip().isEmpty());
        }
        // The preferred width of the bar must stay under 1280 pixels.
        EXPECT_LT(bar->sizeHint().width(), 1280) << bar->objectName().toStdString();
    }
    // A palette button's tip is the class's Russian caption; TVLNTimer shows "Таймер".
    EXPECT_EQ(Form1->PaletteButton(QStringLiteral("TVLNTimer"))->toolTip(), QStringLiteral("Таймер"));
}

TEST_F(MainCommandsTest, EveryLineNamesWhatTheControlShowsAndDoes)
{
    // Each line describes one control: its name, the text it shows, its key, and what it runs. The
    // target names either a window or a routine.
    const QList<CommandLine> lines = commands->lines();
    QSet<QString> listed;
    for (const CommandLine &l : lines) {
        SCOPED_TRACE(l.name.toStdString());
        EXPECT_FALSE(l.text.isEmpty());
        EXPECT_TRUE(l.target.startsWith(QLatin1String("window ")) || l.target.startsWith(QLatin1String("routine ")));
        listed.insert(l.name);
    }
    // Every named table row must have a line, and so must every palette button and the pointer
    // button c_Cursor.
    for (const MainCommand &c : mainCommands())
        if (*c.name) {
            EXPECT_TRUE(listed.contains(QString::fromUtf8(c.name))) << c.name;
        }
    for (const QString &className : Form1->PaletteClassNames())
        EXPECT_TRUE(listed.contains(Form1->PaletteButton(className)->objectName()));
    EXPECT_TRUE(listed.contains(QStringLiteral("c_Cursor")));

    // The line's four fields are joined with '|', so a mismatch shows the whole line. An unlisted
    // name gives an empty string.
    const auto line = [this](const char *name) {
        for (const CommandLine &l : commands->lines())
            if (l.name == QLatin1String(name))
                return QStringList{l.name, l.text, l.shortcut, l.target}.join(u'|');
        return QString();
    };
    // A menu item that runs an object command shows the user's hot key of its action.
    EXPECT_EQ(line("N79"), QStringLiteral("N79|Вставить|Ctrl+V|routine TForm2.N6Click (paste)"));
    // The line follows the user's hot key at once: HotKey5 changed from Ctrl+V to Ctrl+Shift+V
    // shows in N79's line without any rebuild.
    Form1->HotKey5 = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    EXPECT_EQ(line("N79"), QStringLiteral("N79|Вставить|Ctrl+Shift+V|routine TForm2.N6Click (paste)"));
    // A button line has an empty shortcut field, seen as the "||".
    EXPECT_EQ(line("SpeedButton45"), QStringLiteral("SpeedButton45|Сохранить (Ctrl+S)||routine SaveProject (right button: SavePopur)"));
    EXPECT_EQ(line("c_TRichEdit"), QStringLiteral("c_TRichEdit|Мемо||routine palette: class TVLNMemo for CreateAsObject"));

    // While its menu is open the item shows that key, and only then.
    QMenu *edit = commands->menu(QStringLiteral("Edit2"));
    // While the menu is shown, N79's text gets a tab and the key in NativeText form. N44 keeps its
    // bare caption. aboutToHide restores N79 to its caption alone.
    emit edit->aboutToShow();
    EXPECT_EQ(commands->action(QStringLiteral("N79"))->text(),
              QStringLiteral("Вставить\t") + Form1->HotKey5.toString(QKeySequence::NativeText));
    EXPECT_EQ(commands->action(QStringLiteral("N44"))->text(), QStringLiteral("Вернуть"));
    emit edit->aboutToHide();
    EXPECT_EQ(commands->action(QStringLiteral("N79"))->text(), QStringLiteral("Вставить"));
}

// --- every command does its job -----------------------------------------------------------------

struct CommandCase {
    // The check gets the name of the control just triggered, so a case shared by several controls
    // can expect something different for each.
    QStringList names;                   // controls that run the same command
    std::function<void()> prepare;       // before each control
    std::function<void(const QString &)> check;   // after it
};

TEST_F(MainCommandsTest, EveryMenuItemActionAndButtonDoesItsJob)
{
    // The windows of the commands are cancelled (the fixture's hook) unless answered here.
    const auto opens = [this](const char *window) {
        // window points to a string literal, so the returned lambda may be kept in the cases list
        // and run later.
        return [this, window](const QString &) { EXPECT_TRUE(shown(QLatin1String(window))) << window; };
    };
    // Any label not yet on the surface is made, then exactly these labels are selected, in the
    // given order. The last one added becomes the current object.
    const auto labels = [this](const QStringList &names) {
        for (const QString &n : names)
            if (!object(n))
                make(QStringLiteral("TVLNLabel"), n);
        surface->ClearCTRL();
        for (const QString &n : names)
            surface->AddControl(object(n));
        Form1->SetProp();
    };
    // Both are shared by reference among the cases: each is set in one case's prepare and read in
    // its check.
    QFont before;
    QString deleted;
    // Builds a case that selects Label_F, keeps its font, then asks the predicate to compare old
    // and new. For SpeedButton29 a 10-point font must become 11 points.
    const auto fontCase = [this, labels, &before](QStringList names, std::function<bool(const QFont &, const QFont &)> changed) {
        return CommandCase{std::move(names),
                           [this, labels, &before] {
                               labels({QStringLiteral("Label_F")});
                               before = fontOf(QStringLiteral("Label_F"));
                           },
                           [this, changed, &before](const QString &) {
                               EXPECT_TRUE(changed(before, fontOf(QStringLiteral("Label_F"))));
                           }};
    };

    // The update program: a stand-in that writes down how it was started.
    writeScript(QStringLiteral("update/vrlUpdate"), QStringLiteral("echo \"$@\" > \"%1\"").arg(path(QStringLiteral("update.args"))));
    // The program that "end the running program" ends, and a launcher for compile and run.
    ProjectCommands *project = commands->project();
    // The process id in the name keeps it unique. The program is a copy of /bin/sleep; started
    // with 30 it runs long enough for KillMenu to find it.
    project->MenuProgramName = QStringLiteral("Menu-%1.exe").arg(QCoreApplication::applicationPid());
    QFile::copy(QStringLiteral("/bin/sleep"), path(project->MenuProgramName));
    writeScript(QStringLiteral("launcher"), QStringLiteral("echo \"$@\" > \"%1\"").arg(path(QStringLiteral("launched"))));
    // The old launcher variable is kept and put back at the end of the test, or removed if it was
    // empty.
    const QByteArray launcherBefore = qgetenv("VRL_MENU_LAUNCHER");
    qputenv("VRL_MENU_LAUNCHER", path(QStringLiteral("launcher")).toUtf8());
    QProcess running;
    // note.txt and folder/inner are what N29 and N28 bring into the project's resources.
    writeLines(QStringLiteral("note.txt"), {QStringLiteral("note")});
    QDir().mkpath(path(QStringLiteral("folder/inner")));

    const QString label = QStringLiteral("Label_1");
    // Each case runs once for each name in names: prepare first if it has one, then the trigger,
    // then check with that name.
    const QList<CommandCase> cases = {
        // Project.
        {{"N5", "SpeedButton6"}, {}, opens("Form5")},
        {{"SpeedButton46"}, {}, opens("Temples")},
        {{"N6", "SpeedButton7"}, {}, opens("Open")},
        {{"N55", "SpeedButton9"}, {}, opens("Open2")},
        {{"N7", "N69"}, {}, opens("Save")},
        {{"NS", "N71", "SpeedButton47"}, {}, opens("NewTemp")},
        {{"Exe2"}, {}, opens("SaveExe")},
        {{"N67", "N68", "SpeedButton45"},
         [this] {
             // The status is cleared and MainForm.vnf removed, so the check sees only what this
             // save produced.
             Form1->StatusPanel0->clear();
             QFile::remove(ProjectDir + QStringLiteral("MainForm.vnf"));
         },
         [this](const QString &) {
             // In the working folder: saved there, then a packed file is asked for (cancelled).
             EXPECT_TRUE(QFile::exists(ProjectDir + QStringLiteral("MainForm.vnf")));
             EXPECT_TRUE(shown(QStringLiteral("Save")));
             EXPECT_TRUE(Form1->StatusPanel0->text().startsWith(QStringLiteral("Проект сохранен только в рабочей папке")))
                 << Form1->StatusPanel0->text().toStdString();
         }},
        {{"N8"}, [this] { RecentProjects = {path(QStringLiteral("note.txt"))}; },
         [this](const QString &) {
             // Showing N8 builds its entries from RecentProjects. The first entry is named "_I_0"
             // and carries the project path as data.
             QAction *entry = commands->menu(QStringLiteral("N8"))->findChild<QAction *>(QStringLiteral("_I_0"));
             ASSERT_NE(entry, nullptr);
             EXPECT_EQ(entry->data().toString(), path(QStringLiteral("note.txt")));
         }},
        {{"N58"}, {},
         [this](const QString &) {
             // The entries stand in front of the separator, "Очистить список" after it.
             const QList<QAction *> items = commands->menu(QStringLiteral("N8"))->actions();
             // N58 must stand second to last, with exactly one item after it.
             EXPECT_EQ(items.indexOf(commands->action(QStringLiteral("N58"))), items.size() - 2);
         }},
        {{"N57"}, [] { RecentProjects = {QStringLiteral("/a.vln")}; },
         [](const QString &) { EXPECT_TRUE(RecentProjects.isEmpty()); }},
        {{"Compil", "SpeedButton15"}, [this] { QFile::remove(path(QStringLiteral("launched"))); },
         [this](const QString &) {
             // The build leaves Menu.exe in the project folder. The launcher script then marks the
             // start by writing "launched".
             EXPECT_TRUE(QFile::exists(ProjectDir + QStringLiteral("Menu.exe")));
             waitUntil([this] { return exists(QStringLiteral("launched")); }, "the built program to be started", kProgramDeadlineMs);
             EXPECT_EQ(Form1->statusBar()->currentMessage(), QStringLiteral("     Done"));
         }},
        {{"KillMenu", "SpeedButton38"},
         [&running, this, project] {
             // sleep 30 keeps the process alive until the kill command runs.
             running.start(path(project->MenuProgramName), {QStringLiteral("30")});
             ASSERT_TRUE(running.waitForStarted());
         },
         [&running](const QString &) {
             // Ended (perhaps already reaped while events were processed).
             EXPECT_TRUE(running.state() == QProcess::NotRunning || running.waitForFinished(5000));
             // The process was ended by a signal rather than exiting, so its exit status is
             // CrashExit.
             EXPECT_EQ(running.exitStatus(), QProcess::CrashExit);
         }},
        {{"N83", "SpeedButton48"}, [] { Form6->hide(); },
         [this](const QString &) {
             EXPECT_TRUE(Form6->isVisible());
             // The environment folders go into every build: the window has a button for them.
             modalWindows.clear();
             // The records are cleared first, so only the window opened by BitBtn4 is counted.
             QTest::mouseClick(Form6->BitBtn4, Qt::LeftButton);
             EXPECT_EQ(modalWindows, QStringList{QStringLiteral("Var_Temp")});
             Form6->hide();
         }},
        {{"N2", "StatusBar1"}, {}, opens("ReplaceProject")},
        {{"N9"}, [this] { answer = QMessageBox::Cancel; },
         [this](const QString &) {
             EXPECT_TRUE(messages.contains(QStringLiteral("Сохранить ваш проект перед выходом?")));
             EXPECT_TRUE(Form1->isVisible());
             answer = QMessageBox::No;
         }},
        // Objects on the surface.
        {{"N44"},
         [this, label, labels] {
             // The form is saved with the label at (16, 16) and the label then moved to (200,
             // 120); the undo command must bring back (16, 16).
             labels({label});
             object(label)->move(16, 16);
             Form1->forms().SaveCurrentForm(surface);
             object(label)->move(200, 120);
         },
         [this, label](const QString &) { EXPECT_EQ(object(label)->pos(), QPoint(16, 16)); }},
        {{"N47", "CopObj", "a_CopyObj"}, [labels, label] { labels({label}); },
         [](const QString &) { EXPECT_EQ(ObjectClipboard().Count(), 1); }},
        {{"N79", "PasteObj", "SpeedButton12"},
         [this, labels, label] {
             labels({label});
             surface->MenuItem2Click();
         },
         [this, label](const QString &) {
             // After the paste, exactly one object is selected. It has a new name, not Label_1,
             // and that name leads to a real object.
             EXPECT_EQ(surface->SelectedObjectNames().size(), 1);
             EXPECT_NE(surface->SelectedObjectNames().value(0), label);
             EXPECT_NE(object(surface->SelectedObjectNames().value(0)), nullptr);
         }},
        {{"N50", "CutObj"}, [labels] { labels({QStringLiteral("Label_Cut")}); },
         [this](const QString &) {
             EXPECT_EQ(object(QStringLiteral("Label_Cut")), nullptr);
             EXPECT_EQ(ObjectClipboard().Count(), 1);
         }},
        {{"N46", "DelObj", "a_DelObj"}, [labels] { labels({QStringLiteral("Label_Del")}); },
         [this](const QString &) { EXPECT_EQ(object(QStringLiteral("Label_Del")), nullptr); }},
        {{"SelAll"}, [this, labels, label] {
             // Two labels exist and the selection is emptied, so select-all must pick as many
             // objects as Form1->box counts.
             labels({label, QStringLiteral("Label_2")});
             surface->ClearCTRL();
         },
         [this](const QString &) { EXPECT_EQ(surface->SelectedObjectNames().size(), Form1->box->count()); }},
        {{"Action1"}, [labels, label] { labels({label}); },
         [this](const QString &) { EXPECT_TRUE(surface->SelectedObjectNames().isEmpty()); }},
        {{"N49", "SetCaption"},
         [this, labels, label] {
             labels({label});
             // The text editor gets the new caption and is confirmed. The answer is removed in
             // check, so later cases do not answer the same dialog.
             answerModal(QStringLiteral("KLVTextDialogFrm"), [](QDialog &d) {
                 auto &editor = static_cast<TKLVTextDialogFrm &>(d);
                 editor.Memo->setPlainText(QStringLiteral("Добро пожаловать"));
                 editor.OkBtn->click();
             });
         },
         [this, label](const QString &) {
             EXPECT_EQ(object(label)->property("Caption").toString(), QStringLiteral("Добро пожаловать"));
             modalAnswers.clear();
         }},
        {{"N52", "ToolButton4"}, [labels, label] { labels({label}); }, opens("Sound")},
        // Font tool bar.
        {{"ToolButton1"}, [labels, label] { labels({label}); }, opens("FontDlg")},
        fontCase({"SpeedButton29"}, [](const QFont &b, const QFont &a) { return a.pointSize() == b.pointSize() + 1; }),
        fontCase({"SpeedButton30"}, [](const QFont &b, const QFont &a) { return a.pointSize() == b.pointSize() - 1; }),
        fontCase({"SpeedButton37"}, [](const QFont &b, const QFont &a) { return a.bold() != b.bold(); }),
        fontCase({"SpeedButton31"}, [](const QFont &b, const QFont &a) { return a.italic() != b.italic(); }),
        fontCase({"SpeedButton32"}, [](const QFont &b, const QFont &a) { return a.underline() != b.underline(); }),
        fontCase({"SpeedButton36"}, [](const QFont &b, const QFont &a) { return a.strikeOut() != b.strikeOut(); }),
        {{"SpeedButton20"},
         [this, labels] {
             // Label_D is added last and so is current. Its navy colour is what the palette must
             // start with; red is then chosen and must reach both labels.
             labels({QStringLiteral("Label_C"), QStringLiteral("Label_D")});
             // The current object is the last one added to the selection.
             asDesignObject(object(QStringLiteral("Label_D")))->setFontColor(clNavy);
             answerModal(QStringLiteral("KLVColorForm"), [](QDialog &d) {
                 auto &palette = static_cast<TKLVColorForm &>(d);
                 // The palette starts with the current object's font colour.
                 EXPECT_EQ(palette.SelectedColor, clNavy);
                 palette.SelectedColor = clRed;
                 d.accept();
             });
         },
         [this](const QString &) {
             for (const char *n : {"Label_C", "Label_D"})
                 EXPECT_EQ(asDesignObject(object(QLatin1String(n)))->fontColor(), clRed) << n;
             // The answer is dropped, so no later opening of the colour palette is answered by it.
             modalAnswers.clear();
         }},
        // View.
        {{"SpeedButton10", "FastBar1"}, {},
         [this](const QString &name) {
             // Each press turns the form tab bar over; the button and the item show its state.
             EXPECT_FALSE(Form1->Panel4->isVisible()) << name.toStdString();
             // The panel is visible before each press, so one press hides it. The second trigger
             // shows it again, leaving the panel as it was for the next name.
             EXPECT_FALSE(commands->button(QStringLiteral("SpeedButton10"))->isChecked());
             EXPECT_FALSE(commands->action(QStringLiteral("FastBar1"))->isChecked());
             trigger(name);
             EXPECT_TRUE(Form1->Panel4->isVisible());
             EXPECT_TRUE(commands->action(QStringLiteral("FastBar1"))->isChecked());
         }},
        {{"N59"}, [] { ObjectInspector->close(); },
         [](const QString &) { EXPECT_TRUE(ObjectInspector && ObjectInspector->isVisible()); }},
        {{"Grid1"}, [] { DesignGridSize = 10; },
         [this](const QString &) {
             // With a step of 10, the item for 10 (N101) is checked and the one for 8 (N81) is
             // not. This matches the next case, where a step item's caption is its number.
             EXPECT_TRUE(commands->action(QStringLiteral("N101"))->isChecked());
             EXPECT_FALSE(commands->action(QStringLiteral("N81"))->isChecked());
         }},
        {{"N110", "N51", "N81", "N101", "N151", "N201"}, {},
         [this](const QString &name) {
             // The step comes from the item's caption: N151's caption gives 15.
             const int step = QString::fromUtf8(row(name)->caption).toInt();
             EXPECT_EQ(DesignGridSize, step);
             EXPECT_EQ(surface->SizeCtrl1->GridSize(), step);
             EXPECT_TRUE(commands->action(name)->isChecked());
         }},
        // Resources.
        {{"N31", "SpeedButton1"}, {}, opens("m_ResEdit")},
        {{"N28"}, [this] { fileAnswers[QStringLiteral("SelectDirectory")] = path(QStringLiteral("folder")); },
         [](const QString &) { EXPECT_TRUE(QFileInfo(ProjectDir + QStringLiteral("Res/folder/inner")).isDir()); }},
        {{"N29"}, [this] { fileAnswers[QStringLiteral("OpenDialog1")] = path(QStringLiteral("note.txt")); },
         [](const QString &) {
             // Into the folder the editor has selected (the one just added).
             EXPECT_TRUE(QFile::exists(ProjectDir + QStringLiteral("Res/folder/note.txt")));
         }},
        {{"N30"}, {}, opens("OpenPic")},
        {{"N32"}, {}, opens("OpenDialog2")},
        {{"N33", "N35"}, {}, opens("InputQuery")},
        {{"N34"}, {}, opens("d_AddCur")},
        // Settings and tools.
        {{"N85", "SpeedButton51"}, {}, opens("InfoFile")},
        {{"N86", "SpeedButton17"}, {}, opens("FORM_PROP")},
        {{"N11", "SpeedButton42"}, {}, opens("SkinMaster")},
        {{"N88"}, {}, opens("scriptPak")},
        {{"N89"}, {}, opens("Var_Temp")},
        {{"N14", "English1"}, {}, opens("Lng")},
        {{"N16"}, {}, opens("FastChange")},
        {{"N78"}, {}, opens("d_SwfToExe")},
        // Help.
        {{"N21"}, {},
         [this](const QString &) {
             // The help file is missing, yet the desktop is still asked to open Help.chm in the
             // language folder.
             EXPECT_TRUE(messages.contains(QStringLiteral("Help not found!")));
             EXPECT_EQ(opened, QStringList{path(QStringLiteral("Language/Russian (RU)/Help.chm"))});
         }},
        {{"N18"}, {}, opens("d_DayTip")},
        {{"N15"}, {},
         [this](const QString &) {
             waitUntil([this] { return exists(QStringLiteral("update.args")); }, "the update program to be started", kProgramDeadlineMs);
             EXPECT_EQ(read(QStringLiteral("update.args")), QByteArray("-check\n"));
         }},
        {{"N24"}, {}, [this](const QString &) { EXPECT_EQ(opened, QStringList{QLatin1String(ProductWebSite)}); }},
        {{"N25"}, {}, opens("d_BugReport")},
        {{"N22"}, {}, opens("About")},
        // Forms of the project (the name fields answered).
        {{"SpeedButton33"}, [] { Form1->Edit1->setText(QStringLiteral("Second")); },
         [](const QString &) { EXPECT_EQ(Form1->FormNames(), (QStringList{"MainForm", "Second"})); }},
        {{"SpeedButton23"}, {},
         [](const QString &) { EXPECT_EQ(Form1->FormNames(), (QStringList{"MainForm", "Second", "Second_1"})); }},
        {{"SpeedButton49", "N75"}, [] { Form1->SwitchToForm(Form1->FormNames().indexOf(QStringLiteral("Second_1"))); },
         [](const QString &name) {
             // Second_1 starts at index 2. SpeedButton49 moves it left to 1, then N75 moves it on
             // to 0.
             EXPECT_EQ(Form1->FormNames().indexOf(QStringLiteral("Second_1")), name == QLatin1String("N75") ? 0 : 1);
         }},
        {{"SpeedButton50", "N76"}, {},
         [](const QString &name) {
             // From index 0, SpeedButton50 moves it right to 1, then N76 moves it on to 2.
             EXPECT_EQ(Form1->FormNames().indexOf(QStringLiteral("Second_1")), name == QLatin1String("N76") ? 2 : 1);
         }},
        {{"SpeedButton13", "N73"},
         [this] {
             answerModal(QStringLiteral("InputQuery"), [](QDialog &d) {
                 // The counter lives across both controls of the case, so they give different
                 // names: Asked1, then Asked2.
                 static int n = 0;
                 static_cast<QInputDialog &>(d).setTextValue(QStringLiteral("Asked%1").arg(++n));
                 d.accept();
             });
         },
         [this](const QString &) {
             EXPECT_TRUE(Form1->FormNames().last().startsWith(QLatin1String("Asked")));
             modalAnswers.clear();
         }},
        {{"SpeedButton24", "SpeedButton14", "N72"},
         [this, &deleted] {
             // The last form is made current and its name kept. The delete question, found by its
             // caption, is answered Yes.
             Form1->SwitchToForm(Form1->FormNames().size() - 1);
             deleted = Form1->CurrentFormName();
             answers[QString::fromUtf8(kDeleteFormCaption)] = QMessageBox::Yes;
         },
         [&deleted](const QString &) {
             EXPECT_FALSE(Form1->FormNames().contains(deleted)) << deleted.toStdString();
             // The form's file in the project folder goes too.
             EXPECT_FALSE(QFile::exists(ProjectDir + deleted + QStringLiteral(".vnf")));
         }},
        {{"SpeedButton34"}, [] { Form1->Frm_Panel_Show(); },
         [](const QString &) { EXPECT_EQ(Form1->FrontPanel(), Form1->p_Forms); }},
        // The palette: a class button chosen, then the pointer again.
        {{"c_TVLNButton", "c_TVLNBtn", "c_TVLNSkinBtn", "c_TVLNLabel", "c_TVLNImage", "c_TVLNShape", "c_TVLNEdit",
          "c_TRichEdit", "c_TVLNList", "c_TVLNCombo", "c_TVLNProgress", "c_TVLNBrowser", "c_TVLNVideo", "c_TVLNTimer"},
         {},
         [](const QString &name) {
             // A class button stays pressed, and the pointer button is released.
             EXPECT_TRUE(Form1->findChild<QToolButton *>(name)->isChecked());
             EXPECT_FALSE(Form1->PointerButtonDown());
         }},
        {{"c_Cursor"}, [] { Form1->PaletteButton(QStringLiteral("TVLNLabel"))->click(); },
         [](const QString &) {
             EXPECT_TRUE(Form1->PointerButtonDown());
             EXPECT_FALSE(Form1->PaletteButton(QStringLiteral("TVLNLabel"))->isChecked());
         }},
    };

    // Every control of the window has its case.
    QSet<QString> covered;
    // Gathers every name the cases cover. Each line of commands->lines() must be among them, so a
    // new control without a case fails here.
    for (const CommandCase &c : cases)
        for (const QString &n : c.names)
            covered.insert(n);
    for (const CommandLine &l : commands->lines())
        EXPECT_TRUE(covered.contains(l.name)) << "no case for " << l.name.toStdString();

    for (const CommandCase &c : cases)
        for (const QString &name : c.names) {
            SCOPED_TRACE(name.toStdString());
            // The records are reset before each control. modalAnswers is not reset, which is why
            // the cases that set it clear it in their checks.
            modalWindows.clear();
            fileDialogs.clear();
            fileAnswers.clear();
            messages.clear();
            opened.clear();
            if (c.prepare)
                c.prepare();
            trigger(name);
            c.check(name);
        }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    // The sleeping process is killed if a case left it running.
    if (running.state() != QProcess::NotRunning)
        running.kill();
    if (launcherBefore.isEmpty())
        qunsetenv("VRL_MENU_LAUNCHER");
    else
        qputenv("VRL_MENU_LAUNCHER", launcherBefore);
}

// --- commands with logic of their own -------------------------------------------------------------

TEST_F(MainCommandsTest, HelpIsOpenedWhetherItIsThereOrNot)
{
    // Missing: the message, then the desktop is asked all the same.
    trigger(QStringLiteral("N21"));
    // Exactly one message, and the desktop is still asked to open the path once.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Help not found!")});
    EXPECT_EQ(opened.size(), 1);
    // Present (in the language folder of any case): no message.
    writeLines(QStringLiteral("language/russian (ru)/HELP.CHM"), {QStringLiteral("help")});
    messages.clear();
    opened.clear();
    trigger(QStringLiteral("N21"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(opened, QStringList{path(QStringLiteral("language/russian (ru)/HELP.CHM"))});
}

TEST_F(MainCommandsTest, SmallWindowsAreWideEnoughForTheirWholeCaption)
{
    // A window manager's caption holds the window's icon and three buttons beside the title:
    // about a hundred pixels besides the title's bold text.
    const auto captionNeeds = [](const QString &title) {
        // The title's width in the bold application font, plus 100 pixels: a title 120 pixels wide
        // needs a window of at least 220.
        QFont bold = QApplication::font();
        bold.setBold(true);
        return QFontMetrics(bold).horizontalAdvance(title) + 100;
    };
    QStringList shown;
    const auto record = [&](QWidget *window) {
        shown << window->windowTitle();
        EXPECT_GE(window->width(), captionNeeds(window->windowTitle())) << window->windowTitle().toStdString();
    };

    // The anchors dialog from the object's menu, opened by the right button.
    QWidget *button = Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    // A right click on the button must open the surface's popup menu. Choosing N1 in it opens the
    // anchors dialog, which the modal hook measures and rejects.
    WindowMouse mouse(Form1);
    mouse.click(mouse.at(button, button->rect().center()), Qt::RightButton);
    ASSERT_EQ(QApplication::activePopupWidget(), surface->Pop);
    modalHook = [&](QDialog &dialog) {
        record(&dialog);
        dialog.reject();
    };
    QTest::mouseClick(surface->Pop, Qt::LeftButton, {}, surface->Pop->actionGeometry(surface->N1).center());
    // The hook is cleared, so the message box that follows is not caught by it.
    modalHook = nullptr;

    // A message box with a short text: "Help not found!" under "Vorlane VRL".
    answerRealMessageBox([this] { trigger(QStringLiteral("N21")); },
                         [&](QMessageBox &box) {
                             record(&box);
                             saveScreenshot(&box, QStringLiteral("dialogs/help-not-found.png"));
                             QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
                         });
    // Exactly two windows were measured, in order: the anchors dialog "Выравнивание", then the
    // message box titled "Vorlane VRL".
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Выравнивание"), QStringLiteral("Vorlane VRL")}));
}

// A pipe or a link to a device chosen in the resource commands' open dialogs is refused with
// a message naming it; nothing is read from it or copied into the project.
TEST_F(MainCommandsTest, ChosenDevicesAndPipesAreRefused)
{
    const QString pipe = path(QStringLiteral("pipe.bmp"));
    // A named pipe with owner read and write only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zeros = path(QStringLiteral("zeros.bmp"));
    // A link to /dev/zero: a device, though its name ends in .bmp.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeros));
    for (const QString &chosen : {pipe, zeros}) {
        SCOPED_TRACE(chosen.toStdString());
        messages.clear();
        fileAnswers[QStringLiteral("OpenDialog1")] = chosen;
        trigger(QStringLiteral("N29"));
        EXPECT_EQ(messages, QStringList{"\"" + chosen + "\" - не файл и не папка (устройство, канал или сокет): его "
                                        "нельзя добавить в проект."});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        // Res must be empty after each choice: nothing of the pipe or the device was copied.
        EXPECT_TRUE(QDir(ProjectDir + QStringLiteral("Res")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST_F(MainCommandsTest, GridStepChangesSnappingAtOnceAndIsStoredAtExit)
{
    // N151 sets the grid step to 15 before the label is placed.
    trigger(QStringLiteral("N151"));
    Form1->PaletteButton(QStringLiteral("TVLNLabel"))->click();
    Form1->CreateAsObject(37, 52);
    QWidget *made = surface->CurrentObject();
    ASSERT_NE(made, nullptr);
    // Both coordinates snap down to multiples of 15: 37 becomes 30 and 52 becomes 45.
    EXPECT_EQ(made->pos(), QPoint(30, 45));
    EXPECT_TRUE(closeWith(QMessageBox::No));
    // Closing without saving the project still writes the step into config.ini as NetSize=15.
    EXPECT_TRUE(read(QStringLiteral("config.ini")).contains("NetSize=15"));
}

TEST_F(MainCommandsTest, SoundCommandsNeedACurrentObject)
{
    // No object is selected and SelectedObjectIndex is 0, so neither sound control may open a
    // window.
    surface->ClearCTRL();
    SelectedObjectIndex = 0;
    for (const char *name : {"N52", "ToolButton4"}) {
        trigger(QLatin1String(name));
        EXPECT_TRUE(modalWindows.isEmpty()) << name;
    }
}

TEST_F(MainCommandsTest, FontColourCancelledChangesNothing)
{
    QWidget *l = make(QStringLiteral("TVLNLabel"), QStringLiteral("Label_1"));
    asDesignObject(l)->setFontColor(clGreen);
    answerModal(QStringLiteral("KLVColorForm"), [](QDialog &d) {
        // -1 stands for the palette left with Esc; the label's green must stay.
        static_cast<TKLVColorForm &>(d).SelectedColor = -1;   // Esc
        d.reject();
    });
    trigger(QStringLiteral("SpeedButton20"));
    EXPECT_EQ(modalWindows, QStringList{QStringLiteral("KLVColorForm")});
    EXPECT_EQ(asDesignObject(l)->fontColor(), clGreen);
}

// --- pictures -------------------------------------------------------------------------------------

// The window with a menu open: the menu's own picture drawn over the window's where it stands.
QImage withMenu(QMenu *menu, QMenu *submenu = nullptr)
{
    // Menus are separate top-level windows, so Form1's grab lacks them. Each menu's own grab is
    // painted at its position mapped into the window; a null submenu is skipped.
    QImage picture = Form1->grab().toImage();
    QPainter p(&picture);
    for (QMenu *m : {menu, submenu})
        if (m)
            p.drawPixmap(Form1->mapFromGlobal(m->pos()), m->grab());
    return picture;
}

TEST_F(MainCommandsTest, EnvironmentFoldersAreKeptFromTheSettingsMenu)
{
    writeLines(QStringLiteral("photos/sea.txt"), {QStringLiteral("sea")});
    fileAnswers[QStringLiteral("SelectDirectory")] = path(QStringLiteral("photos"));
    // In the folders dialog the name "Photos" is typed and Button3, BitBtn1 and Button1 are
    // pressed in this order. Button3 leads to the SelectDirectory dialog, answered above with
    // "photos".
    answerModal(QStringLiteral("Var_Temp"), [](QDialog &dialog) {
        auto &folders = static_cast<TVar_Temp &>(dialog);
        folders.Edit2->setText(QStringLiteral("Photos"));
        QTest::mouseClick(folders.Button3, Qt::LeftButton);
        QTest::mouseClick(folders.BitBtn1, Qt::LeftButton);
        saveScreenshot(&dialog, QStringLiteral("dialogs/var_temp-from-menu.png"));
        QTest::mouseClick(folders.Button1, Qt::LeftButton);
    });
    // Chosen in the settings menu as a person chooses it.
    QMenu *settings = commands->menu(QStringLiteral("Settings1"));
    // The settings menu is opened as a real popup and its N89 item is clicked at its place, as a
    // user would do.
    settings->popup(Form1->mapToGlobal(QPoint(100, 40)));
    QApplication::processEvents();
    QAction *item = commands->action(QStringLiteral("N89"));
    ASSERT_TRUE(settings->actions().contains(item));
    QTest::mouseClick(settings, Qt::LeftButton, {}, settings->actionGeometry(item).center());
    QApplication::processEvents();

    EXPECT_EQ(modalWindows, QStringList{QStringLiteral("Var_Temp")});
    EXPECT_EQ(fileDialogs, QStringList{QStringLiteral("SelectDirectory")});
    // The folder's content is copied into the project's Data folder, and Temp/VarPath.ini is
    // written.
    EXPECT_TRUE(QFile::exists(ProjectDir + QStringLiteral("Data/photos/sea.txt")));
    EXPECT_TRUE(QFile::exists(ProjectDir + QStringLiteral("Temp/VarPath.ini")));
    // The build rewrites the name from now on.
    EXPECT_EQ(ProjectEnvironmentFolders().names, QStringList{QStringLiteral("%Photos%")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The user's guide describes the menus in one table of its main-window page, a row per menu:
// an item the row leaves out is a command the guide never leads to.
TEST_F(MainCommandsTest, TheGuidesMenuTableNamesEveryItemOfEachMenu)
{
    // The guide page is stored in cp1251, so it is decoded before any search.
    QFile file(QStringLiteral(VRL_TEST_DATA_DIR "/../../help/ru/window.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = fromCp1251(file.readAll());
    int rows = 0;
    for (QAction *top : Form1->menuBar()->actions()) {
        QMenu *menu = top->menu();
        if (!menu)
            continue;
        // The '&' mnemonic markers are removed, so titles and items read as the guide writes them.
        const QString title = QString(top->text()).remove(u'&');
        SCOPED_TRACE(title.toStdString());
        // Matches the table row whose first cell is the menu's title. The title is escaped, and
        // the lazy .*? stops at the first closing cell.
        const QRegularExpression rowOf(QStringLiteral("<tr><td>") + QRegularExpression::escape(title)
                                           + QStringLiteral("</td><td>(.*?)</td></tr>"),
                                       QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch row = rowOf.match(page);
        ASSERT_TRUE(row.hasMatch()) << "no row for the menu";
        ++rows;
        // The row's second cell is turned into plain text with simplified spaces, so item names
        // split by tags or line breaks still match.
        const QString items = QTextDocumentFragment::fromHtml(row.captured(1)).toPlainText().simplified();
        for (QAction *a : menu->actions())
            if (!a->isSeparator()) {
                const QString text = QString(a->text()).remove(u'&');
                EXPECT_TRUE(items.contains(text)) << text.toStdString();
            }
    }
    // Exactly eight menus on the bar must have a row in the guide.
    EXPECT_EQ(rows, 8);
}

TEST_F(MainCommandsTest, ScreenshotsOfTheWindowWithEachMenuOpen)
{
    Form1->resize(1280, 720);
    make(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"))->move(240, 200);
    make(QStringLiteral("TVLNLabel"), QStringLiteral("Label_1"))->move(240, 250);
    QApplication::processEvents();
    const QString dir = QStringLiteral(VRL_BUILD_DIR "/screenshots/maincommands/");
    QDir().mkpath(dir);
    QStringList saved;
    for (QAction *top : Form1->menuBar()->actions()) {
        QMenu *menu = top->menu();
        if (!menu)
            continue;
        // Each menu is popped up under its entry on the bar. Only its first submenu is opened, at
        // the menu item's top right corner.
        menu->popup(Form1->menuBar()->mapToGlobal(Form1->menuBar()->actionGeometry(top).bottomLeft()));
        QApplication::processEvents();
        QMenu *sub = nullptr;
        for (QAction *a : menu->actions())
            if (a->menu()) {
                sub = a->menu();
                sub->popup(menu->mapToGlobal(menu->actionGeometry(a).topRight()));
                QApplication::processEvents();
                break;
            }
        const QString file = dir + QStringLiteral("menu-") + menu->objectName() + QStringLiteral(".png");
        EXPECT_TRUE(withMenu(menu, sub).save(file));
        saved << file;
        // Both menus are closed before the next one opens, so pictures never overlap.
        if (sub)
            sub->close();
        menu->close();
    }
    // The two popup menus are not on the menu bar, so they are opened at a fixed point of the
    // window.
    for (const char *name : {"SavePopur", "FormsPopur"}) {
        QMenu *popup = commands->menu(QLatin1String(name));
        popup->popup(Form1->mapToGlobal(QPoint(300, 60)));
        QApplication::processEvents();
        EXPECT_TRUE(withMenu(popup).save(dir + QStringLiteral("menu-") + QLatin1String(name) + QStringLiteral(".png")));
        popup->close();
    }
    // One picture per menu of the bar: eight in all.
    EXPECT_EQ(saved.size(), 8);
    EXPECT_TRUE(Form1->grab().save(dir + QStringLiteral("mainwindow-1280.png")));
}

} // namespace
