/*
 * Wires the designer's project commands (new, open, insert, save, template, build, run, stop and
 * the recent list) into the main window's menus, tool bar and status bar. Every action and button
 * runs its command through runGuarded, and most commands return at once when RefusedDuringBuild
 * says a build is under way. Saving and opening first flush the surface into the form stores with
 * SaveINI and WriteFormFiles, then pack or load through WriteVLNFile or the LoadProject window.
 * Building copies designer globals into Form6's BuildContext before Compil and copies the changed
 * parts back afterwards, also when Compil throws. The recent list lives in RecentProjects; its
 * menu entries are rebuilt each time the menu opens.
 */
#include "designer/projectcommands.h"

#include "build/buildglobals.h"
#include "build/exebuilder.h"
#include "build/form6.h"
#include "common/modalhook.h"
#include "designer/application.h"
#include "designer/buildguard.h"
#include "designer/designerstate.h"
#include "designer/designglobals.h"
#include "designer/designsurface.h"
#include "designer/formio/archivprogress.h"
#include "designer/loadproject.h"
#include "designer/mainwindow.h"
#include "designer/messages.h"
#include "designer/newproject.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/menulauncher.h"
#include "platform/paths.h"
#include "platform/processlist.h"
#include "projectfiles/projectconfig.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QBoxLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace vrl {

namespace {

constexpr int kRecentShown = 5;
// Stored as each recent entry's "Tag" property.
constexpr int kRecentTag = 1989;   // recent entries are not translated
// Object-name prefix by which FillRecentMenu finds and deletes its own entries.
const QString kRecentPrefix = QStringLiteral("_I_");

QString menuExe()
{
    // The built program inside the project folder; build, run and Save as EXE all use this path.
    return joinPath(ProjectDir, QStringLiteral("Menu.exe"));
}

// The file's extension as written: from the last "." of its name, "" when it has none.
QString extensionOf(const QString &file)
{
    const QString name = QFileInfo(file).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // "a.tar.gz" gives ".gz"; "README" gives "".
    return dot < 0 ? QString() : name.mid(dot);
}

// The extension is compared exactly: "My.VLN" becomes "My.VLN.vln".
QString withExtension(const QString &file, const QString &ext)
{
    return extensionOf(file) == ext ? file : file + ext;
}

// The logged-on user's name.
QString userName()
{
    // The first non-empty variable wins, in this order.
    for (const char *variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
#ifdef Q_OS_UNIX
    // On Unix, the password entry of the real user id is the last resort. Elsewhere an empty name
    // is returned.
    if (const passwd *entry = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
#endif
    return {};
}

// The designer's state as the build reads it.
void syncBuildContext()
{
    // Without either window there is nothing to fill; the call returns quietly.
    if (!Form6 || !Form1)
        return;
    // The settings are taken once, so the skin and the always-add list come from the same
    // snapshot.
    const ProjectSettings settings = CurrentProjectSettings();
    BuildContext &c = Form6->context;
    c.programDir = ProgramDir;
    c.projectDir = ProjectDir;
    c.runtimeModulePath = RuntimeModulePath;
    c.projectPlugins = ProjectPlugins;
    c.projectSkinName = settings.InfoFile.SkinName;
    c.alwaysToAddList = settings.AlwaysToAdd;
    c.formNames = Form1->FormNames();
    // The build's log lines go to the designer's log.
    c.logLine = [](const QString &line) { LogLine(line); };
}

// What the build changed of the designer's state.
void takeBackBuildContext()
{
    if (!Form6 || !Form1)
        return;
    RuntimeModulePath = Form6->context.runtimeModulePath;
    // Only these two values are copied back; everything else in the context is read-only for the
    // designer.
    Form1->forms().io().project.AlwaysToAdd = Form6->context.alwaysToAddList;
}

void writeProjectSettings()
{
    // Written into the project's temp folder, where the packing that follows in SaveAs and
    // SaveAsTemplate runs over ProjectDir.
    WriteProjectConfig(joinPath(ProjectDir, kProjectTempFolder, kProjectConfigFile), CurrentProjectSettings(),
                       [](const QString &line) { LogLine(line); });
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    // Auto-raise gives the flat tool-bar look until hovered.
    b->setAutoRaise(true);
    return b;
}

} // namespace

void SaveProject()
{
    TForm1 *main = Form1;
    if (!main)
        return;
    // The form on the surface goes into its stores; the status text and beep confirm it.
    main->forms().SaveCurrentForm(main->surface());
    main->ShowStatus(0, QStringLiteral("Проект успешно сохранен..."));
    QApplication::beep();
}

QImage CaptureWindowToJpeg(QWidget *window, int quality, QByteArray *jpeg)
{
    if (!window)
        return {};
    // Converted to RGB32 so the JPEG writer gets a format without alpha.
    QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // jpeg is optional; the picture is returned either way.
    if (jpeg) {
        QBuffer buffer(jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setQuality(quality);
        writer.write(picture);
    }
    return picture;
}

// --- menus and buttons ------------------------------------------------------------------------

ProjectCommands::ProjectCommands(TForm1 *main)
    : QObject(main)
    , m_main(main)
{
    setObjectName(QStringLiteral("ProjectCommands"));
    buildMenus();
    buildToolBar();
    m_statusBar = main->statusBar();
    // Clicks on the status bar reach eventFilter below.
    m_statusBar->installEventFilter(this);

    // These callbacks let the main window start Save As, opening and the gallery without knowing
    // this class.
    main->saveAsCommand = [this] { SaveAs(); };
    main->openProject = [](int mode, const QString &file, const QString &folder) {
        if (LoadProject)
            LoadProject->OpenAtOnce(mode, file, folder);
    };
    main->showTemplateGallery = [] {
        if (Temples)
            execModal(*Temples);
    };
}

void ProjectCommands::buildMenus()
{
    // Creates an action on the main window. A key is also added to the window, so the shortcut
    // works while no menu is open.
    const auto action = [this](const char *name, const QString &caption, const QKeySequence &key, auto command) {
        auto *a = new QAction(caption, m_main);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
            m_main->addAction(a);
        }
        // The command lambda is copied into the slot, so it must capture only what outlives the
        // action.
        connect(a, &QAction::triggered, this, [command] { runGuarded(command); });
        return a;
    };
    N5 = action("N5", QStringLiteral("Новый"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewProject(); });
    N6 = action("N6", QStringLiteral("Открыть..."), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { Open(); });
    N55 = action("N55", QStringLiteral("Вставить в проект..."), {}, [this] { InsertIntoProject(); });
    N67 = action("N67", QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(); });
    N7 = action("N7", QStringLiteral("Сохранить как..."), {}, [this] { SaveAs(); });
    NS = action("NS", QStringLiteral("Сохранить как шаблон..."), {}, [this] { SaveAsTemplate(); });
    Exe2 = action("Exe2", QStringLiteral("Сохранить как EXE..."), {}, [this] { SaveAsExecutable(); });
    Compil = action("Compil", QStringLiteral("Компиляция F9"), QKeySequence(Qt::Key_F9), [this] { CompileAndRun(); });
    KillMenu = action("KillMenu", QStringLiteral("Завершить процесс"), QKeySequence(Qt::CTRL | Qt::Key_F2),
                      [this] { EndRunningProgram(); });
    N83 = action("N83", QStringLiteral("Настройки компиляции"), {}, [this] { ShowCompileSettings(); });
    N2 = action("N2", QStringLiteral("Перенос проекта"), {}, [this] { ShowProjectTransfer(); });

    N8 = new QMenu(QStringLiteral("Последние"), m_main);
    N8->setObjectName(QStringLiteral("N8"));
    // The separator marks where FillRecentMenu inserts entries, above "Очистить список".
    N58 = N8->addSeparator();
    N58->setObjectName(QStringLiteral("N58"));
    N57 = action("N57", QStringLiteral("Очистить список"), {}, [this] { ClearRecent(); });
    N8->addAction(N57);
    connect(N8, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });

    // The file menu gets the project commands in front of "Выход".
    QMenu *file = m_main->menuBar()->findChild<QMenu *>(QStringLiteral("File1"));
    if (!file)
        file = m_main->menuBar()->addMenu(QStringLiteral("Файл"));
    // The first action of the file menu is taken as "Выход". On an empty menu it is null, and Qt's
    // insert calls then append.
    QAction *exit = file->actions().value(0);
    file->insertActions(exit, {N5, N6});
    file->insertMenu(exit, N8);
    file->insertAction(exit, N55);
    file->insertSeparator(exit);
    file->insertActions(exit, {N67, N7, NS, Exe2});
    file->insertSeparator(exit);

    QMenu *project = new QMenu(QStringLiteral("Проект"), m_main);
    project->setObjectName(QStringLiteral("Project1"));
    project->addActions({Compil, KillMenu});
    project->addSeparator();
    project->addActions({N83, N2});
    // Inserted before the menu bar's third entry, or appended when there are fewer.
    m_main->menuBar()->insertMenu(m_main->menuBar()->actions().value(2), project);

    // The save button's context menu.
    SavePopur = new QMenu(m_main);
    SavePopur->setObjectName(QStringLiteral("SavePopur"));
    N68 = action("N68", QStringLiteral("Сохранить"), {}, [this] { Save(); });
    N69 = action("N69", QStringLiteral("Сохранить как..."), {}, [this] { SaveAs(); });
    N71 = action("N71", QStringLiteral("Сохранить шаблон..."), {}, [this] { SaveAsTemplate(); });
    SavePopur->addActions({N68, N69, N71});
}

void ProjectCommands::buildToolBar()
{
    QWidget *bar = m_main->Panel2;
    const auto button = [this, bar](const char *name, const QString &caption, const QString &hint, auto command) {
        QToolButton *b = toolButton(bar, name, caption, hint);
        connect(b, &QToolButton::clicked, this, [command] { runGuarded(command); });
        return b;
    };
    SpeedButton6 = button("SpeedButton6", QStringLiteral("Новый"), QStringLiteral("Новый (Ctrl+N)"), [this] { NewProject(); });
    SpeedButton46 = button("SpeedButton46", QStringLiteral("Шаблоны"), QStringLiteral("Создать из шаблона"),
                           [this] { CreateFromTemplate(); });
    SpeedButton7 = button("SpeedButton7", QStringLiteral("Открыть"), QStringLiteral("Открыть (Ctrl+O)"), [this] { Open(); });
    SpeedButton9 = button("SpeedButton9", QStringLiteral("В проект"), QStringLiteral("Вставить в проект"),
                          [this] { InsertIntoProject(); });
    SpeedButton45 = button("SpeedButton45", QStringLiteral("Сохранить"), QStringLiteral("Сохранить (Ctrl+S)"), [this] { Save(); });
    // A right-click on the save button opens SavePopur at the click.
    SpeedButton45->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SpeedButton45, &QToolButton::customContextMenuRequested, this,
            [this](const QPoint &pos) { SavePopur->popup(SpeedButton45->mapToGlobal(pos)); });
    SpeedButton47 = button("SpeedButton47", QStringLiteral("Шаблон"), QStringLiteral("Сохранить как шаблон"),
                           [this] { SaveAsTemplate(); });
    SpeedButton15 = button("SpeedButton15", QStringLiteral("Компиляция F9"), QStringLiteral("Компиляция F9"),
                           [this] { CompileAndRun(); });
    SpeedButton38 = button("SpeedButton38", QStringLiteral("Стоп"), QStringLiteral("Завершить процесс"),
                           [this] { EndRunningProgram(); });
    SpeedButton48 = button("SpeedButton48", QStringLiteral("Настройки"), QStringLiteral("Настройки компиляции"),
                           [this] { ShowCompileSettings(); });
    // Only a box layout gets the buttons placed, at its front, followed by 12 pixels of space.
    if (auto *row = qobject_cast<QBoxLayout *>(bar->layout())) {
        int at = 0;
        for (QToolButton *b : {SpeedButton6, SpeedButton46, SpeedButton7, SpeedButton9, SpeedButton45, SpeedButton47,
                               SpeedButton15, SpeedButton38, SpeedButton48})
            row->insertWidget(at++, b);
        row->insertSpacing(at, 12);
    }
}

bool ProjectCommands::eventFilter(QObject *watched, QEvent *event)
{
    // The main window may be half destroyed when its last events pass here: only the stored
    // status bar is compared.
    if (event->type() == QEvent::MouseButtonPress && watched == m_statusBar
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Returning true keeps the press from the status bar itself.
        runGuarded([this] { ShowProjectTransfer(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- building ---------------------------------------------------------------------------------

void ProjectCommands::setBuildStatus(const QString &text)
{
    // The build's text stands alone: an older message must not come back after it.
    m_main->StatusPanel0->clear();
    m_main->statusBar()->showMessage(text);
    // repaint paints at once, before the long save or build that follows returns to the event
    // loop.
    m_main->statusBar()->repaint();
}

void ProjectCommands::saveAndBuild()
{
    setBuildStatus(QStringLiteral("     Saving..."));
    // The current form is saved before the build, so the build reads what the surface shows.
    m_main->forms().SaveCurrentForm(m_main->surface());
    setBuildStatus(QStringLiteral("     Compiling..."));
    if (!Form6)
        throw Exception(QStringLiteral("The compile settings window is missing"));
    // The context is filled just before Compil; takeBackBuildContext runs on both the normal and
    // the throwing path.
    syncBuildContext();
    try {
        Form6->Compil(QString());
    } catch (...) {
        takeBackBuildContext();
        throw;
    }
    takeBackBuildContext();
}

void ProjectCommands::CompileAndRun()
{
    if (RefusedDuringBuild())
        return;
    // Held until the function returns, also when saveAndBuild throws.
    const BuildGuard building;
    m_main->surface()->SetEditTXT();
    BuildAttempts = 0;
    // Any running copy of the menu program is ended before the build.
    KillProcessByName(MenuProgramName);
    saveAndBuild();
    // CheckBox1 adds an Autorun.inf naming Menu.exe as icon and program.
    if (Form6->CheckBox1->isChecked()) {
        IniFile autorun(resolveCaseInsensitive(ProjectDir, QStringLiteral("Autorun.inf")));
        autorun.writeString(QStringLiteral("autorun"), QStringLiteral("icon"), QStringLiteral("Menu.exe"));
        autorun.writeString(QStringLiteral("autorun"), QStringLiteral("open"), QStringLiteral("Menu.exe"));
    }
    // CheckBox3 starts the program with "/compil".
    const QStringList arguments = Form6->CheckBox3->isChecked() ? QStringList{QStringLiteral("/compil")} : QStringList();
    switch (MenuLauncher::start(menuExe(), arguments, ProjectDir)) {
    case MenuLauncher::Result::Started:
        break;
    case MenuLauncher::Result::NoLauncher:
        messageBox(m_main, QStringLiteral("Vorlane VRL"),
                   QStringLiteral("Menu.exe — программа для Windows: для ее запуска здесь нужен wine."),
                   QMessageBox::Ok, QMessageBox::Information);
        break;
    case MenuLauncher::Result::Failed:
        messageBox(m_main, QStringLiteral("Vorlane VRL"),
                   QStringLiteral("Не удается запустить \"%1\".").arg(QDir::toNativeSeparators(menuExe())),
                   QMessageBox::Ok, QMessageBox::Warning);
        break;
    }
    // "Done" is shown whatever the launcher returned, since its failures were already shown in a
    // message box.
    setBuildStatus(QStringLiteral("     Done"));
}

void ProjectCommands::EndRunningProgram()
{
    if (RefusedDuringBuild())
        return;
    m_main->surface()->SetEditTXT();
    KillProcessByName(MenuProgramName);
}

void ProjectCommands::SaveAsExecutable()
{
    if (RefusedDuringBuild())
        return;
    // The file is asked for before the guard, so a cancel changes nothing.
    QString file = fileDialog(m_main, FileDialogKind::Save, QStringLiteral("SaveExe"), QStringLiteral("Сохранить как EXE"),
                              QString(), QStringLiteral("Executable (*.exe);;All files (*)"));
    if (file.isEmpty())
        return;
    const BuildGuard building;
    m_main->surface()->SetEditTXT();
    BuildAttempts = 0;
    saveAndBuild();
    // "Prog" gives "Prog.exe", while "Prog.EXE" gives "Prog.EXE.exe", because the extension is
    // compared exactly.
    file = withExtension(file, QStringLiteral(".exe"));
    if (!CopyFile(menuExe(), file))
        messageBox(m_main, QStringLiteral("Vorlane VRL"),
                   QStringLiteral("The program could not be written to \"%1\".").arg(QDir::toNativeSeparators(file)),
                   QMessageBox::Ok, QMessageBox::Warning);
}

// --- saving -----------------------------------------------------------------------------------

void ProjectCommands::Save()
{
    if (RefusedDuringBuild())
        return;
    m_main->statusBar()->clearMessage();
    SaveProject();
}

void ProjectCommands::SaveAs()
{
    if (RefusedDuringBuild())
        return;
    // The surface is flushed into the stores before the dialog, so they hold it even when the user
    // cancels.
    m_main->forms().SaveINI(m_main->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    // False while the dialog is open and after a cancel; true only once a file was chosen.
    SaveAsConfirmed = false;
    QString file = fileDialog(m_main, FileDialogKind::Save, QStringLiteral("Save"), QStringLiteral("Сохранить как"),
                              ProjectDir, QStringLiteral("Упакованные проекты (*.vln)"));
    if (file.isEmpty())
        return;
    SaveAsConfirmed = true;
    writeProjectSettings();
    FormBridge::WriteFormFiles(m_main->CurrentFormName());
    if (Archiv_Progress) {
        Archiv_Progress->show();
        Archiv_Progress->showText(QStringLiteral("Save to file..."));
    }
    // Packs the whole project folder, with the settings and form files just written.
    const TStreamDirector container = WriteVLNFile(ProjectDir, Archiv_Progress, [](const QString &l) { LogLine(l); });
    writeFileAtomically(withExtension(file, QStringLiteral(".vln")), container.SaveToStream().value_or(QByteArray()));
}

void ProjectCommands::SaveAsTemplate()
{
    if (RefusedDuringBuild())
        return;
    TForm2 *surface = m_main->surface();
    m_main->forms().SaveCurrentForm(surface);
    surface->ClearCTRL();
    // The picture shows the form without its grid dots.
    QByteArray jpeg;
    {
        // Both grid sizes are set to 1 for the picture and then restored.
        const int grips = surface->SizeCtrl1->GridSize(), design = DesignGridSize;
        surface->SizeCtrl1->setGridSize(1);
        DesignGridSize = 1;
        surface->repaint();
        CaptureWindowToJpeg(surface, 100, &jpeg);
        surface->SizeCtrl1->setGridSize(grips);
        DesignGridSize = design;
        surface->update();
    }
    writeProjectSettings();
    const QString packed = joinPath(ProjectDir, QStringLiteral("Project.$$$"));
    // Removes the packed template file whenever the function returns, so NewTemp must use it while
    // its dialog is open.
    struct RemoveOnExit {
        QString file;
        ~RemoveOnExit() { QFile::remove(file); }
    } remove{packed};
    const TStreamDirector container = WriteVLNFile(ProjectDir, Archiv_Progress, [](const QString &l) { LogLine(l); });
    writeFileAtomically(packed, container.SaveToStream().value_or(QByteArray()));
    // Without the template windows the packed file is made and removed unused.
    if (!NewTemp || !Temples)
        return;
    NewTemp->setPicture(QImage::fromData(jpeg, "JPG"));
    Temples->OpenFileName = packed;
    // The template's name is prefilled with the first form's name and its author with the
    // logged-on user.
    NewTemp->Edit1->setText(m_main->FormNames().value(0));
    NewTemp->Edit2->setText(userName());
    execModal(*NewTemp);
}

// --- opening ----------------------------------------------------------------------------------

void ProjectCommands::moveToTopOfRecent(const QString &file)
{
    RecentProjects.removeAll(file);
    RecentProjects.prepend(file);
}

bool ProjectCommands::openFile(const QString &file)
{
    // Without the load window nothing is opened, yet true is returned.
    if (!LoadProject)
        return true;
    TForm2 *surface = m_main->surface();
    // Only ".vlnpr" exactly (with that case) opens a project folder; any other file goes to the
    // load window as a packed project.
    if (extensionOf(file) != QLatin1String(".vlnpr")) {
        // What the surface shows goes into the stores first, so a cancelled open loses nothing.
        m_main->forms().SaveINI(surface, QStringLiteral("DEF"), true, true, QStringLiteral("null"));
        FormBridge::WriteFormFiles(m_main->CurrentFormName());
        surface->ClearCTRL();
        SelectedObjectIndex = 0;
        // A full open, not just the folder.
        LoadProject->OpenFolderOnly = false;
        LoadProject->PackedFileName = file;
        // A file that is no packed project was told to the user; the open project stays.
        if (execModal(*LoadProject) == TLoadProject::Unreadable)
            return false;
        {
            // Signals are blocked while the first form is selected; ListBox1Click is then called
            // once by hand.
            const QSignalBlocker list(m_main->ListBox1), tabs(m_main->ListForm);
            m_main->ListBox1->setCurrentRow(0);
            m_main->ListForm->setCurrentIndex(0);
        }
        m_main->ListBox1Click();
        return true;
    }
    surface->ClearCTRL();
    SelectedObjectIndex = 0;
    // Opens the folder that holds the .vlnpr file, in mode 1.
    LoadProject->OpenAtOnce(1, QString(), withTrailingSlash(QFileInfo(file).absolutePath()));
    return true;
}

void ProjectCommands::Open()
{
    if (RefusedDuringBuild())
        return;
    // The dialog starts at the file opened last.
    const QString file = fileDialog(m_main, FileDialogKind::Open, QStringLiteral("Open"), QStringLiteral("Открыть"),
                                    m_openFileName,
                                    QStringLiteral("Projects VRL (*.vln *.vlnpr);;VLN Project (*.vlnpr);;All files (*)"));
    if (!file.isEmpty()) {
        // A file that could not be read goes to no list.
        if (!openFile(file))
            return;
        // Only a file that was opened becomes the dialog's next start.
        m_openFileName = file;
    }
    // The dialog's file name goes to the top of the recent list, also after a cancel.
    if (!m_openFileName.isEmpty())
        moveToTopOfRecent(m_openFileName);
}

void ProjectCommands::FillRecentMenu()
{
    // The list is cut to five for good, not only in the menu.
    while (RecentProjects.size() > kRecentShown)
        RecentProjects.removeLast();
    // The entries of the previous opening are deleted before new ones are made.
    for (QAction *a : N8->actions())
        if (a->objectName().startsWith(kRecentPrefix))
            delete a;
    for (qsizetype i = 0; i < RecentProjects.size(); ++i) {
        const QString path = RecentProjects[i];
        // "&" is doubled so it shows as written instead of marking a shortcut.
        auto *item = new QAction(QString(path).replace(u'&', QLatin1String("&&")), N8);
        item->setObjectName(kRecentPrefix + QString::number(i));
        item->setProperty("Tag", kRecentTag);
        item->setData(path);
        // path is captured by value, so the entry keeps its own copy.
        connect(item, &QAction::triggered, this, [this, path] { runGuarded([&] { OpenRecent(path); }); });
        // Inserted before the separator, so the entries keep list order.
        N8->insertAction(N58, item);
    }
}

void ProjectCommands::OpenRecent(const QString &path)
{
    // A path that is no longer a file is ignored and stays in the list.
    if (RefusedDuringBuild() || !QFileInfo(path).isFile())
        return;
    // An unreadable file is not moved to the top.
    if (openFile(path))
        moveToTopOfRecent(path);
}

void ProjectCommands::ClearRecent()
{
    RecentProjects.clear();
}

void ProjectCommands::InsertIntoProject()
{
    if (RefusedDuringBuild() || !LoadProject)
        return;
    const QString file = fileDialog(m_main, FileDialogKind::Open, QStringLiteral("Open2"),
                                    QStringLiteral("Вставить в проект"), QString(),
                                    QStringLiteral("Packed projects (*.vln);;All files (*)"));
    if (file.isEmpty())
        return;
    // Runs on every exit after a file was chosen, including exceptions: the wipe question is asked
    // again and the loading panel is hidden.
    struct Restore {
        TForm1 *main;
        ~Restore()
        {
            if (LoadProject)
                LoadProject->AskBeforeWipe = true;
            main->HideLoadingPanel();
        }
    } restore{m_main};
    m_main->ShowLoadingPanel();
    TForm2 *surface = m_main->surface();
    m_main->forms().SaveINI(surface, QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    FormBridge::WriteFormFiles(m_main->CurrentFormName());
    surface->ClearCTRL();
    SelectedObjectIndex = 0;
    // The packed project is unpacked into the current project folder without the wipe question.
    LoadProject->AskBeforeWipe = false;
    LoadProject->OpenFolderOnly = false;
    LoadProject->sDirectoryEdit1->setText(QDir::toNativeSeparators(ProjectDir));
    LoadProject->PackedFileName = file;
    LoadProject->Button1Click();
    // The surface's sizing control is active again after the load.
    surface->SizeCtrl1->SetActive(true);
}

// --- other windows ----------------------------------------------------------------------------

void ProjectCommands::NewProject()
{
    if (!RefusedDuringBuild() && Form5)
        execModal(*Form5);
}

void ProjectCommands::CreateFromTemplate()
{
    if (!RefusedDuringBuild() && Temples)
        execModal(*Temples);
}

void ProjectCommands::ShowCompileSettings()
{
    if (!Form6)
        return;
    // The settings window gets the current context before it shows; it is not modal.
    syncBuildContext();
    Form6->show();
    Form6->raise();
    Form6->activateWindow();
}

void ProjectCommands::ShowProjectTransfer()
{
    if (!RefusedDuringBuild() && ReplaceProject)
        execModal(*ReplaceProject);
}

} // namespace vrl
