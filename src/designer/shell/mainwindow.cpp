/*
 * Builds and runs the designer's main window, TForm1. The constructor lays out the toolbar row,
 * object palette, form tab bar, scrolling workspace and right column, then creates the form-io
 * adapter, the form bridge and the command table. FormShow runs the start in order: it checks the
 * program folder, claims a working folder, loads the config file, the recent list and the file
 * associations, opens a project, and writes the crash marker. FormCloseQuery reverses this at
 * exit: it asks to save, writes the config and recent list, drops the surface and removes the
 * marker. m_config is shared between LoadConfigIni, writeConfigIni and ShowFormBar.
 */
#include "designer/shell/mainwindow.h"

#include "builder/form6.h"
#include "common/klvcolordialog.h"
#include "common/klvtextdialog.h"
#include "common/screenplace.h"
#include "designer/designerstate.h"
#include "designer/dialogs/errordialog.h"
#include "designer/dialogs/objecttree.h"
#include "designer/inspector/inspector.h"
#include "designer/messages.h"
#include "designer/project/formlist.h"
#include "designer/project/workingfolder.h"
#include "designer/shell/application.h"
#include "designer/shell/maincommands.h"
#include "designer/shell/mainformio.h"
#include "designer/shell/objectpalette.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/objectnames.h"
#include "platform/desktopfiletypes.h"
#include "platform/filegate.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "projectfiles/projectconfig.h"
#include "scripteditors/easyeditor.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace vrl {

namespace {

const QString kDefaultFormName = QStringLiteral("MainForm");

// The widget is parented, so Qt deletes it along with its parent.
QWidget *panel(QWidget *parent, const char *name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QStringList readTextLines(const QString &fileName)
{
    // Bytes are decoded as CP1251 before splitting, the same encoding writeTextLines uses, so the
    // recent-projects list reads back as it was written.
    return splitLines(fromCp1251(readFileBytes(fileName)));
}

void writeTextLines(const QString &fileName, const QStringList &lines)
{
    // Written atomically, so a failed write leaves the old file in place and never half a list.
    writeFileAtomically(fileName, toCp1251(joinLines(lines)));
}

} // namespace

// --- creation ---------------------------------------------------------------------------------

TForm1::TForm1()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vorlane VRL"));
    m_anyForm = std::make_unique<TAnyForm>(this);
    // These globals point back at this window; the destructor clears them only while they still
    // do.
    editorServices = this;
    designerServices = this;
    // FormCreate: dropped files are accepted (handled by the dropped-files window).
    setAcceptDrops(true);
    RecentProjects.clear();
    PastedObjects.clear();
    ProjectPlugins.clear();
    // Created before the bridge, which is given a reference to it.
    m_formIo = std::make_unique<MainFormIo>(*this);
    m_forms = std::make_unique<FormBridge>(*m_formIo);

    // HotKey1 to HotKey6 are paired with object actions in ObjectShortcuts; they must be set
    // before the loop below applies them.
    HotKey1 = QKeySequence(Qt::Key_Delete);
    HotKey2 = QKeySequence(Qt::CTRL | Qt::Key_A);
    HotKey3 = QKeySequence(Qt::CTRL | Qt::Key_C);
    HotKey4 = QKeySequence(Qt::Key_F2);
    HotKey5 = QKeySequence(Qt::CTRL | Qt::Key_V);
    HotKey6 = QKeySequence(Qt::CTRL | Qt::Key_X);
    ColorD = new TKLVColorDialog(this);
    ColorD->setObjectName(QStringLiteral("ColorD"));
    TextD = new TKLVTextDialog(this);
    TextD->setObjectName(QStringLiteral("TextD"));

    auto *central = panel(this, "Panel1");
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // These create Panel2, Panel6 and Panel4, so they must run before the panels are added to the
    // column.
    buildToolBar();
    buildPalette();
    buildFormBar();
    column->addWidget(Panel2);
    column->addWidget(Panel6);
    column->addWidget(Panel4);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    // The workspace scrolls when the form's window reaches beyond it.
    WorkspaceScroll = new QScrollArea(central);
    WorkspaceScroll->setObjectName(QStringLiteral("WorkspaceScroll"));
    WorkspaceScroll->setFrameShape(QFrame::NoFrame);
    // The workspace follows the viewport's size but not below its 200x150 minimum; below that, the
    // scroll bars appear.
    WorkspaceScroll->setWidgetResizable(true);
    WorkspaceScroll->setMinimumSize(200, 150);
    Workspace = panel(WorkspaceScroll, "Workspace");
    Workspace->setAutoFillBackground(true);
    QPalette pal = Workspace->palette();
    pal.setColor(QPalette::Window, toQColor(clAppWorkSpace));
    Workspace->setPalette(pal);
    Workspace->setMinimumSize(200, 150);
    WorkspaceScroll->setWidget(Workspace);
    middle->addWidget(WorkspaceScroll, 1);
    buildRightColumn();
    middle->addWidget(Panel3);
    column->addLayout(middle, 1);
    setCentralWidget(central);

    // A child of the workspace, so it can be placed over the surface; it stays hidden until
    // showOverlay and hides again on the first mouse move over it.
    Panel5 = new QLabel(QStringLiteral("Loading..."), Workspace);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setAlignment(Qt::AlignCenter);
    Panel5->setAutoFillBackground(true);
    Panel5->setFrameShape(QFrame::Panel);
    Panel5->setGeometry(40, 40, 180, 48);
    Panel5->setMouseTracking(true);
    Panel5->installEventFilter(this);
    Panel5->hide();

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusBar1_0"));
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusBar1_1"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusPanel0, 1);
    statusBar()->addPermanentWidget(StatusPanel1);

    // A one-pixel rich edit that catches keys when nothing else takes them.
    RichEdit1 = new QTextEdit(central);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    // One pixel so it is not seen; the event filter records its keys in HeldKey.
    RichEdit1->setGeometry(0, 0, 1, 1);
    RichEdit1->installEventFilter(this);

    // Hidden, and used only for its text: AskToSaveProject's default question.
    Label28 = new QLabel(QStringLiteral("Сохранить ваш проект перед выходом?"), this);
    Label28->setObjectName(QStringLiteral("Label28"));
    Label28->hide();

    // Menus, actions and command buttons, from one table.
    m_commands = new MainCommands(this);
    // Each pair's action is dereferenced, so the actions must exist once MainCommands is built.
    for (const ObjectShortcut &s : ObjectShortcuts())
        s.action->setShortcut(s.hotKey);

    // These are m_config's values before any config is read; LoadConfigIni resizes again with the
    // saved size.
    resize(m_config.w, m_config.h);
    // Cleared first thing in the destructor, so the captured this is never called on a destroyed
    // window.
    ApplicationExceptionHandler = [this](const QString &message) { ApplicationEvents1Exception(message); };
}

TForm1::~TForm1()
{
    ApplicationExceptionHandler = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
    if (editorServices == this)
        editorServices = nullptr;
    if (designerServices == this)
        designerServices = nullptr;
    // The surface's grips call back into this window: it goes first.
    delete Form2;
    Form2 = nullptr;
}

void TForm1::buildToolBar()
{
    // The command buttons come from the commands' table.
    Panel2 = panel(this, "Panel2");
    auto *row = new QHBoxLayout(Panel2);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    row->addStretch(1);
}

void TForm1::buildPalette()
{
    Panel6 = panel(this, "Panel6");
    m_palette = new ObjectPalette(Panel6);
    // Kept here so PointerButtonDown can read the cursor button directly.
    c_Cursor = m_palette->c_Cursor;
}

QStringList TForm1::PaletteClassNames() const
{
    return ObjectPalette::ClassNames();
}

QToolButton *TForm1::PaletteButton(const QString &className) const
{
    return m_palette->Button(className);
}

void TForm1::buildFormBar()
{
    Panel4 = panel(this, "Panel4");
    auto *row = new QHBoxLayout(Panel4);
    row->setContentsMargins(4, 0, 4, 0);
    ListForm = new QTabBar(Panel4);
    ListForm->setObjectName(QStringLiteral("ListForm"));
    // Tabs take the width of their text instead of being stretched over the bar.
    ListForm->setExpanding(false);
    // The bar is wider than its tabs (room for the scroll buttons): without a base line that
    // room shows nothing, where the line made it look like a tab without a name.
    ListForm->setDrawBase(false);
    // Filtered for right-clicks, which pick a tab and open the forms menu.
    ListForm->installEventFilter(this);
    // FormCreate: the first page is MainForm.
    ListForm->addTab(kDefaultFormName);
    row->addWidget(ListForm, 1);
}

void TForm1::ShowFormBar(bool on)
{
    Panel4->setVisible(on);
    // Stored so writeConfigIni saves the bar's state for the next start.
    m_config.fastbar = on;
    // The button shows down and the view menu's item ticked while the bar is shown.
    if (SpeedButton10) {
        // The check state changes without emitting toggled, so setting it does not feed back into
        // the button's own handler.
        const QSignalBlocker quiet(SpeedButton10);
        SpeedButton10->setChecked(on);
    }
    // ShowFormBar can run before the command table exists, hence the null check on m_commands.
    if (QAction *item = m_commands ? m_commands->action(QStringLiteral("FastBar1")) : nullptr)
        item->setChecked(on);
}

void TForm1::buildRightColumn()
{
    Panel3 = panel(this, "Panel3");
    // ObjectTreeArea subtracts this width from the window's width.
    Panel3->setFixedWidth(240);
    Panel3->installEventFilter(this);
    auto *col = new QVBoxLayout(Panel3);
    col->setContentsMargins(4, 4, 4, 4);
    box = new QComboBox(Panel3);
    box->setObjectName(QStringLiteral("box"));
    col->addWidget(box);
    // activated fires only on a user's choice, so FillObjectList's refills do not call boxChange.
    connect(box, &QComboBox::activated, this, &TForm1::boxChange);

    Panel7 = panel(Panel3, "Panel7");
    // Every panel and field of the right column is filtered, so entering or focusing it turns off
    // the surface's actions.
    Panel7->installEventFilter(this);
    auto *strip = new QHBoxLayout(Panel7);
    strip->setContentsMargins(0, 0, 0, 0);
    o_name = new QLineEdit(Panel7);
    o_name->setObjectName(QStringLiteral("o_name"));
    o_name->installEventFilter(this);
    strip->addWidget(o_name, 1);
    col->addWidget(Panel7);

    Panel3Stack = new QStackedWidget(Panel3);
    Panel3Stack->setObjectName(QStringLiteral("Panel3Stack"));
    sPageControl1 = new QTabWidget(Panel3Stack);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    sPageControl1->installEventFilter(this);
    Panel3Stack->addWidget(sPageControl1);
    p_Form = panel(Panel3Stack, "p_Form");
    p_Form->installEventFilter(this);
    Panel3Stack->addWidget(p_Form);
    // The inspector gets the object pages and the form settings page; the forms page is added
    // after it.
    m_inspector = std::make_unique<Inspector>(*this, sPageControl1, p_Form);

    p_Forms = panel(Panel3Stack, "p_Forms");
    p_Forms->installEventFilter(this);
    auto *formsCol = new QVBoxLayout(p_Forms);
    formsCol->setContentsMargins(0, 0, 0, 0);
    auto *formsTitle = new QLabel(QStringLiteral("Формы проекта"), p_Forms);
    formsTitle->setObjectName(QStringLiteral("Label8"));
    formsCol->addWidget(formsTitle);
    ListBox1 = new QListWidget(p_Forms);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    formsCol->addWidget(ListBox1, 1);
    Edit1 = new QLineEdit(p_Forms);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->installEventFilter(this);
    formsCol->addWidget(Edit1);
    // The form commands' buttons (from the commands' table).
    auto *formButtons = panel(p_Forms, "FormButtons");
    auto *buttonsRow = new QHBoxLayout(formButtons);
    buttonsRow->setContentsMargins(0, 0, 0, 0);
    buttonsRow->setSpacing(2);
    buttonsRow->addStretch(1);
    formsCol->addWidget(formButtons);
    Panel3Stack->addWidget(p_Forms);
    // The list and the tabs switch the surface between the project's forms.
    m_formList = new FormList(*this, ListBox1, ListForm, Edit1);
    col->addWidget(Panel3Stack, 1);
    // The forms page is shown first, until ShowRightPanel picks another.
    Panel3Stack->setCurrentWidget(p_Forms);
}

void TForm1::setSurface(TForm2 *surface)
{
    // A null surface only clears Form2; nothing is reparented.
    Form2 = surface;
    if (!surface)
        return;
    surface->setParent(Workspace);
    // Without this flag the surface would stay a top-level window instead of sitting inside the
    // workspace.
    surface->setWindowFlags(Qt::Widget);
    // The surface shows the form's own colour, not the workspace's.
    QPalette pal = surface->palette();
    // A default FormSettings supplies the starting colour, which is used until a form's own
    // settings arrive.
    pal.setColor(QPalette::Window, toQColor(formfile::FormSettings().color));
    surface->setPalette(pal);
    // 400x300 is only the start size; placeSurface then moves it to the saved place or to (8, 28).
    surface->resize(400, 300);
    placeSurface();
    FormFrame = new SurfaceFrame(surface, Workspace);
    // Both a live drag and its end refresh the size in the status bar.
    connect(FormFrame, &SurfaceFrame::sizing, this, &TForm1::ShowFormSize);
    connect(FormFrame, &SurfaceFrame::sized, this, &TForm1::ShowFormSize);
    surface->show();
    // The surface was shown after the overlay was made, so the overlay is raised back on top of
    // it.
    Panel5->raise();
}

void TForm1::ShowFormSize()
{
    if (!Form2)
        return;
    // A 400x300 surface on MainForm reads "Name: MainForm   W: 400   H: 300".
    ShowStatus(0, QStringLiteral("Name: %1   W: %2   H: %3").arg(CurrentFormName()).arg(Form2->width()).arg(Form2->height()));
    // ShowStatus has just marked the line as a message; this marks it as the form's size instead.
    m_statusLine = StatusLine::FormSize;
}

void TForm1::RefreshFormSize()
{
    // An object's line belongs to the form shown before as much as that form's size does.
    if (m_statusLine != StatusLine::Message)
        ShowFormSize();
}

void TForm1::placeSurface()
{
    if (!Form2)
        return;
    // Either coordinate missing from the config falls back on its own: a config with only
    // SFormX=20 places the surface at (20, 28).
    Form2->move(m_config.SFormX.value_or(8), m_config.SFormY.value_or(28));
}

// --- the loading panel --------------------------------------------------------------------------

void TForm1::showOverlay(bool on)
{
    if (on) {
        // Centred in the workspace: for a 600x400 workspace and the 180x48 panel, that is (210,
        // 176).
        Panel5->move((Workspace->width() - Panel5->width()) / 2, (Workspace->height() - Panel5->height()) / 2);
        Panel5->raise();
    }
    Panel5->setVisible(on);
}

// --- events -----------------------------------------------------------------------------------

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Both the mouse entering and keyboard focus count, so the surface stops acting on keys
    // however the user arrives.
    if (type == QEvent::Enter || type == QEvent::FocusIn) {
        // Keys typed into fields must not act on objects.
        if (Form2 && (watched == Panel3 || watched == p_Form || watched == p_Forms || watched == Panel7
                      || watched == o_name || watched == Edit1 || watched == sPageControl1))
            Form2->SetActionNull();
    }
    if (watched == Panel7 && type == QEvent::MouseButtonPress && Form2)
        Form2->SetEditTXT();
    if (watched == Panel5 && type == QEvent::MouseMove)
        Panel5->hide();
    if (watched == o_name && type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QString text = o_name->text();
            // The Enter key is consumed, so it does not also reach the line edit; any exception
            // from the rename goes through runGuarded.
            runGuarded([&] { RenameCurrentObject(text); });
            return true;
        }
        // Backspace always passes, so a name can be shortened.
        if (key->key() == Qt::Key_Backspace)
            return false;
        // Letters A-Z and a-z, digits and "_"; other characters are dropped.
        for (QChar c : key->text())
            if (c.isPrint() && !isValidIdent(QStringLiteral("_") + c))
                return true;
    }
    if (watched == ListForm && type == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // tabAt gives -1 outside every tab; the menu then opens with the current form
            // unchanged.
            const int tab = ListForm->tabAt(mouse->position().toPoint());
            if (tab >= 0)
                runGuarded([&] { SwitchToForm(tab); });
            FormsPopur->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    if (watched == RichEdit1) {
        if (type == QEvent::KeyPress) {
            // Both key events are consumed, so the hidden edit never collects text; HeldKey goes
            // back to 0 on release.
            HeldKey = static_cast<QKeyEvent *>(event)->key();
            return true;
        }
        if (type == QEvent::KeyRelease) {
            HeldKey = 0;
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent *event)
{
    // The surface's actions are on only while this window is active, and off while any other
    // window has focus.
    if (event->type() == QEvent::ActivationChange && Form2) {
        if (isActiveWindow())
            Form2->SetAction();
        else
            Form2->SetActionNull();
    }
    QMainWindow::changeEvent(event);
}

// --- start and end ----------------------------------------------------------------------------

bool TForm1::FormShow(const QStringList &arguments)
{
    // A false return means the start cannot go on.
    m_inspector->FillShapeLists();
    const QString configFile = resolveCaseInsensitive(ProgramDir, QLatin1String(kConfigIni));
    try {
        // Writing cfg=0 proves the program folder is writable; any failure ends the start with the
        // two-language message.
        IniFile(configFile).writeString(QStringLiteral("main"), QStringLiteral("cfg"), QStringLiteral("0"));
    } catch (const Exception &) {
        const QString dir = QDir::toNativeSeparators(ProgramDir);
        messageBox(this, QString(),
                   QStringLiteral("(EN)\r[Error]: Record of files in a folder\"") + dir
                       + QStringLiteral("\" is inaccessible, therefore the program will be closed!\r\r(RU)\r"
                                        "[Ошибка]: Запись файлов в папку \"")
                       + dir + QStringLiteral("\" недоступна, поэтому программа будет закрыта!"),
                   QMessageBox::Ok, QMessageBox::Critical);
        return false;
    }
    // The working folder this run holds: the same as always, one of its own beside it while
    // another running designer holds that one (said here), or none, and the program stops.
    const WorkingFolderClaim &working = ClaimWorkingFolder();
    if (!working.note.isEmpty())
        messageBox(this, QStringLiteral("Vorlane VRL"), working.note, QMessageBox::Ok,
                   working.held() ? QMessageBox::Information : QMessageBox::Critical);
    if (!working.held())
        return false;
    // Read only once the folder is held; this also sets the window's size, place and state.
    LoadConfigIni(configFile);

    const QString lastList = resolveCaseInsensitive(ProgramDir, QLatin1String(kLastList));
    if (QFileInfo::exists(lastList)) {
        try {
            RecentProjects = readTextLines(lastList);
        } catch (const Exception &e) {
            LogLine(e.message());
        }
        // Walked backwards, so removeAt does not shift entries that are still to be checked.
        for (qsizetype i = RecentProjects.size() - 1; i >= 0; --i)
            if (!QFileInfo::exists(RecentProjects[i]))
                RecentProjects.removeAt(i);
    }

    try {
        // Any failure in this block is swallowed by the catch-all below.
        RegistryStore registry(RegistryStore::defaultFile());
        // Values already in place are not written again (each write saves the whole file).
        const auto writeString = [&registry](const QString &root, const QString &key, const QString &name,
                                             const QString &value) {
            if (registry.readString(root, key, name) != value)
                registry.writeString(root, key, name, value);
        };
        const QString hkcu = QStringLiteral("HKEY_CURRENT_USER"), hkcr = QStringLiteral("HKEY_CLASSES_ROOT");
        writeString(hkcu, QLatin1String(kProgramRegistryKey), QStringLiteral("CurrentPath"), ProgramDir);
        writeString(hkcr, QStringLiteral(".vln"), QString(), QStringLiteral("VLN File"));
        writeString(hkcr, QStringLiteral(".vlnpr"), QString(), QStringLiteral("VLN Project File"));
        const QString program = QApplication::applicationFilePath();
        // The open command quotes both the program and the file, so paths with spaces stay single
        // arguments.
        const QString open = u'"' + QDir::toNativeSeparators(program) + QStringLiteral("\" \"%1\"");
        // Both file types get the same open command and differ only in their icon.
        for (const auto &[type, icon] : {std::pair{"VLN File", "Doc.ico"}, std::pair{"VLN Project File", "DocPr.ico"}}) {
            const QString key = QLatin1String(type);
            writeString(hkcr, key + QStringLiteral("\\Shell\\Open\\Command"), QString(), open);
            writeString(hkcr, key + QStringLiteral("\\DefaultIcon"), QString(),
                                 u'"' + QDir::toNativeSeparators(ProgramDir) + QLatin1String(icon) + u'"');
        }
    } catch (...) {
        // The registry is a convenience: a start never fails on it.
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The registry does not reach a Linux desktop: its own entries name this program too.
    try {
        registerDesktopFileTypes(QApplication::applicationFilePath());
    } catch (const Exception &e) {
        LogLine(e.message());
    }
#endif

    ShowFormBar(m_config.fastbar);
    // What the update program leaves behind.
    if (const GateResult gone = gate::removeFile(resolveCaseInsensitive(ProgramDir, QStringLiteral("Clean.exe")),
                                                 Why::ownName(QStringLiteral("остаток обновления"),
                                                              {QStringLiteral("Clean.exe")}, Qt::CaseInsensitive));
        !gone)
        LogLine(gone.message);

    // The project named on the command line; its extension is compared exactly.
    const QString argument = arguments.value(0);
    // The extension runs from the last dot of the file name only: "a.b.vln" gives ".vln", a name
    // with no dot gives an empty string, and "Demo.VLN" matches neither branch.
    const QString name = QFileInfo(argument).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot >= 0 ? name.mid(dot) : QString();
    // Copied before the branches, because the close marker is written after them.
    const QString closeMarker = working.crashMarker;
    // A project that does not open is shown and logged (the project dialog does both); the
    // designer starts without it.
    if (ext == QLatin1String(".vln")) {
        // The surface must already be set by now, because it is dereferenced here without a check.
        Form2->ClearCTRL();
        SelectedObjectIndex = 0;
        // Unpacked into the working project folder this run holds; a file that cannot be
        // opened is reported and the designer starts with its empty form.
        const QString folder = WorkingProjectFolder();
        if (openProject)
            openProject(0, argument, folder);
    } else if (ext == QLatin1String(".vlnpr")) {
        Form2->ClearCTRL();
        SelectedObjectIndex = 0;
        // A project list opens from its own folder, taken with a trailing slash.
        const QString folder = withTrailingSlash(QFileInfo(argument).absolutePath());
        if (openProject)
            openProject(1, argument, folder);
    } else {
        // The last run broke off: its working project comes back before the gallery or the tip
        // is shown, so that a save never writes an empty form over it.
        const QString list = joinPath(vrl::ProjectDir, QStringLiteral("Project.vlnpr"));
        // The marker and the project list must both exist; openProject must also be set.
        if (QFileInfo::exists(closeMarker) && QFileInfo::exists(list) && openProject)
            openProject(1, list, withTrailingSlash(QFileInfo(list).absolutePath()));
        // Only one of the two is shown, and the gallery wins when both are on.
        if (m_config.temples && showTemplateGallery)
            showTemplateGallery();
        else if (m_config.tips && showDayTip)
            showDayTip();
    }

    // With no form shown after all this, the list click picks one.
    if (ShownFormName().isEmpty())
        runGuarded([&] { ListBox1Click(); });

    try {
        // The empty marker stays until RemoveCrashMarker runs at a normal close, so finding it at
        // the next start means this run broke off.
        writeFileAtomically(closeMarker, QByteArray());
    } catch (const Exception &e) {
        LogLine(e.message());
    }
    Form2->update();
    Form2->setFocus();
    return true;
}

void TForm1::LoadConfigIni(const QString &fileName)
{
    const IniFile ini(fileName);
    const QString m = QStringLiteral("main");
    // An absent key gives nullopt rather than 0, so the surface and the editor keep their own
    // defaults.
    const auto optional = [&](const char *key) -> std::optional<int> {
        if (!ini.valueExists(m, QLatin1String(key)))
            return std::nullopt;
        return ini.readInteger(m, QLatin1String(key), 0);
    };
    m_config.autorun = ini.readBool(m, QStringLiteral("autorun"), false);
    m_config.err = ini.readBool(m, QStringLiteral("err"), false);
    // The compile window may not exist yet; m_config keeps both values, and writeConfigIni reads
    // them back only from an existing window.
    if (Form6) {
        Form6->CheckBox1->setChecked(m_config.autorun);
        Form6->CheckBox3->setChecked(m_config.err);
    }
    m_config.x = ini.readInteger(m, QStringLiteral("x"), 0);
    m_config.y = ini.readInteger(m, QStringLiteral("y"), 0);
    m_config.w = ini.readInteger(m, QStringLiteral("w"), 739);
    m_config.h = ini.readInteger(m, QStringLiteral("h"), 574);
    // State 2 means maximised, 1 minimised, anything else normal; the default starts maximised.
    m_config.state = ini.readInteger(m, QStringLiteral("state"), 2);
    m_config.fastbar = ini.readBool(m, QStringLiteral("fastbar"), true);
    // A grid step below 1 is read as the default, one beyond the bound as the bound.
    const int grid = ini.readInteger(m, QStringLiteral("NetSize"), 8);
    DesignGridSize = grid < 1 ? 8 : clampGridSize(grid);
    if (Form2)
        Form2->SizeCtrl1->setGridSize(DesignGridSize);
    m_config.SFormX = optional("SFormX");
    m_config.SFormY = optional("SFormY");
    m_config.ee_w = optional("ee_w");
    m_config.ee_h = optional("ee_h");
    m_config.ee_x = optional("ee_x");
    m_config.ee_y = optional("ee_y");
    m_config.ee_cw0 = optional("ee_cw0");
    m_config.ee_cw1 = optional("ee_cw1");
    if (EasyEditor)
        EasyEditor->SetBounds({m_config.ee_x, m_config.ee_y, m_config.ee_w, m_config.ee_h, m_config.ee_cw0, m_config.ee_cw1});
    ReadObjectInspectorConfig(ini, this);
    m_config.temples = ini.readBool(m, QStringLiteral("temples"), true);
    m_config.tips = ini.readBool(m, QStringLiteral("tips"), true);
    // With no modul key, the runtime module is Run.dll in the program folder.
    RuntimeModulePath = ini.readString(m, QStringLiteral("modul"), joinPath(ProgramDir, QStringLiteral("Run.dll")));
    const QString a = QStringLiteral("actions");
    ActionEditorOptions.ToAll = ini.readBool(a, QStringLiteral("ToAll"), true);
    ActionEditorOptions.SaveOpt = ini.readBool(a, QStringLiteral("SaveOpt"), true);
    ActionEditorOptions.Commas = ini.readBool(a, QStringLiteral("Commas"), true);
    ActionEditorOptions.TypeComma = ini.readInteger(a, QStringLiteral("TypeComma"), 2);
    ActionEditorOptions.EasyParser = ini.readBool(a, QStringLiteral("EasyParser"), false);

    // x and y are the frame's position as written at exit; a frame that lay off the screen
    // comes back inside it.
    resize(m_config.w, m_config.h);
    // The size is grown to the minimum size hint first, so placeOnScreen works with the size the
    // window will really have.
    move(placeOnScreen(QRect(QPoint(m_config.x, m_config.y), size().expandedTo(minimumSizeHint()))));
    if (m_config.state == 2)
        setWindowState(Qt::WindowMaximized);
    else if (m_config.state == 1)
        setWindowState(Qt::WindowMinimized);
    ShowFormBar(m_config.fastbar);
    // The config may carry SFormX and SFormY, so the surface is moved again.
    placeSurface();
}

void TForm1::writeConfigIni()
{
    IniFile ini(resolveCaseInsensitive(ProgramDir, QLatin1String(kConfigIni)));
    const QString m = QStringLiteral("main");
    // These codes match the ones LoadConfigIni reads.
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const auto writeOptional = [&](const char *key, const std::optional<int> &value) {
        if (value)
            ini.writeInteger(m, QLatin1String(key), *value);
    };
    // w and h are not written here: FormCloseQuery writes them only for a normal window, so a
    // maximised size never replaces the normal one.
    ini.writeInteger(m, QStringLiteral("x"), x());
    ini.writeInteger(m, QStringLiteral("y"), y());
    ini.writeInteger(m, QStringLiteral("state"), state);
    ini.writeBool(m, QStringLiteral("fastbar"), m_config.fastbar);
    ini.writeInteger(m, QStringLiteral("NetSize"), DesignGridSize);
    if (Form2) {
        // The surface's place is written only while a surface exists; otherwise the old keys stay.
        ini.writeInteger(m, QStringLiteral("SFormX"), Form2->x());
        ini.writeInteger(m, QStringLiteral("SFormY"), Form2->y());
    }
    ini.writeString(m, QStringLiteral("modul"), RuntimeModulePath);
    ini.writeBool(m, QStringLiteral("temples"), m_config.temples);
    ini.writeBool(m, QStringLiteral("tips"), m_config.tips);
    if (EasyEditor) {
        // The editor's current bounds replace the ones read at start before they are written.
        const EasyEditorBounds ee = EasyEditor->Bounds();
        m_config.ee_x = ee.x, m_config.ee_y = ee.y, m_config.ee_w = ee.w, m_config.ee_h = ee.h;
        m_config.ee_cw0 = ee.cw0, m_config.ee_cw1 = ee.cw1;
    }
    writeOptional("ee_x", m_config.ee_x);
    writeOptional("ee_y", m_config.ee_y);
    writeOptional("ee_w", m_config.ee_w);
    writeOptional("ee_h", m_config.ee_h);
    writeOptional("ee_cw0", m_config.ee_cw0);
    writeOptional("ee_cw1", m_config.ee_cw1);
    if (Form6) {
        m_config.autorun = Form6->CheckBox1->isChecked();
        m_config.err = Form6->CheckBox3->isChecked();
    }
    ini.writeBool(m, QStringLiteral("err"), m_config.err);
    ini.writeBool(m, QStringLiteral("autorun"), m_config.autorun);
    ini.writeInteger(m, QStringLiteral("CharSet"), UICharSet);
    WriteObjectInspectorConfig(ini);
    const QString a = QStringLiteral("actions");
    ini.writeBool(a, QStringLiteral("ToAll"), ActionEditorOptions.ToAll);
    ini.writeBool(a, QStringLiteral("SaveOpt"), ActionEditorOptions.SaveOpt);
    ini.writeBool(a, QStringLiteral("Commas"), ActionEditorOptions.Commas);
    ini.writeInteger(a, QStringLiteral("TypeComma"), ActionEditorOptions.TypeComma);
    ini.writeBool(a, QStringLiteral("EasyParser"), ActionEditorOptions.EasyParser);
}

bool TForm1::AskToSaveProject(const QString &question)
{
    const QMessageBox::StandardButton answer =
        messageBox(this, QString(), question.isEmpty() ? Label28->text() : question,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
    // Cancel, or closing the box, means the caller must not go on.
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return false;
    if (answer == QMessageBox::Yes) {
        // A project in a folder of its own is saved there; only the working folder, which the
        // next start empties, needs a place: a packed project chosen in the save-as dialog.
        if (!IsWorkingProjectFolder(vrl::ProjectDir) && saveBeforeLeaving)
            return saveBeforeLeaving();
        // Reset first, so a save-as that is cancelled, or missing, leaves the answer false.
        SaveAsConfirmed = false;
        if (saveAsCommand)
            saveAsCommand();
        return SaveAsConfirmed;
    }
    return true;
}

bool TForm1::FormCloseQuery()
{
    if (!AskToSaveProject())
        return false;
    // Taken before anything is torn down; only a window that is neither maximised nor minimised
    // has its size saved.
    const bool normal = !isMaximized() && !isMinimized();
    const QSize size = this->size();
    // Each step has its own try, so one that fails does not stop the later ones, and none of them
    // stops the close.
    try {
        writeConfigIni();
    } catch (...) {
    }
    try {
        if (Form2) {
            // Registrations are dropped and the surface disabled before it is deleted.
            Form2->SizeCtrl1->DropRegistrations();
            Form2->setEnabled(false);
            delete Form2;
            Form2 = nullptr;
        }
    } catch (...) {
    }
    try {
        writeTextLines(joinPath(ProgramDir, QLatin1String(kLastList)), RecentProjects);
    } catch (...) {
    }
    try {
        if (normal) {
            IniFile ini(resolveCaseInsensitive(ProgramDir, QLatin1String(kConfigIni)));
            ini.writeInteger(QStringLiteral("main"), QStringLiteral("w"), size.width());
            ini.writeInteger(QStringLiteral("main"), QStringLiteral("h"), size.height());
        }
    } catch (...) {
    }
    // Removed last, so the marker stays if anything before it ends the process.
    RemoveCrashMarker();
    return true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Once a close has been allowed, later close events pass without asking again.
    if (m_closeAllowed) {
        event->accept();
        return;
    }
    bool allowed = false;
    // An exception inside the query leaves allowed false, so the window stays open.
    runGuarded([&] { allowed = FormCloseQuery(); });
    m_closeAllowed = allowed;
    if (allowed)
        event->accept();
    else
        event->ignore();
}

void TForm1::ApplicationEvents1Exception(const QString &message)
{
    // Without the error dialog, a plain critical message box shows the text.
    if (d_Excaption)
        d_Excaption->ShowError(message);
    else
        messageBox(this, QStringLiteral("Отчет об ошибке..."), message, QMessageBox::Ok, QMessageBox::Critical);
}

} // namespace vrl
