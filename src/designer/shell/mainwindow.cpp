#include "designer/shell/mainwindow.h"

#include "builder/form6.h"
#include "common/klvcolordialog.h"
#include "common/klveditfiles.h"
#include "common/klvtextdialog.h"

#include "common/modalhook.h"
#include "common/screenplace.h"
#include "designer/designerstate.h"
#include "designer/dialogs/anchors.h"
#include "designer/dialogs/errordialog.h"
#include "designer/dialogs/fontdlg.h"
#include "designer/dialogs/itemseditor.h"
#include "designer/dialogs/objecttree.h"
#include "designer/inspector/formsettingspanel.h"
#include "designer/inspector/inspector.h"
#include "designer/messages.h"
#include "designer/published.h"
#include "designer/resources/picview.h"
#include "designer/resources/reseditor.h"
#include "designer/resources/resourceicons.h"
#include "designer/resources/sounddialog.h"
#include "designer/shell/application.h"
#include "designer/shell/commandicons.h"
#include "designer/project/formlist.h"
#include "designer/shell/logo.h"
#include "designer/shell/maincommands.h"
#include "designer/shell/mainformio.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/objclipboard.h"
#include "designer/surface/objectnames.h"
#include "objects/objectregistry.h"
#include "platform/desktopfiletypes.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "projectfiles/formfile.h"
#include "projectfiles/inibox.h"
#include "projectfiles/projectconfig.h"
#include "scripteditors/advactions.h"
#include "scripteditors/easyeditor.h"
#include "scripteditors/minihelp.h"
#include "scripteditors/objectkindimages.h"
#include "scripteditors/objselect.h"
#include "scripteditors/propobj.h"
#include "scripteditors/selfiles.h"
#include "text/casefold.h"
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
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace vrl {

namespace {

// The palette: button name, class, caption, picture (of the object pickers' images).
struct PaletteRow {
    const char *button;
    const char *className;
    const char *caption;
    int image;
};
constexpr PaletteRow kPalette[] = {
    {"c_TVLNButton", "TVLNButton", "Кнопка", 2},         {"c_TVLNBtn", "TVLNBtn", "Быстрая кнопка", 1},
    {"c_TVLNSkinBtn", "TVLNSkinBtn", "Скин-кнопка", 15}, {"c_TVLNLabel", "TVLNLabel", "Надпись", 3},
    {"c_TVLNImage", "TVLNImage", "Картинка", 4},         {"c_TVLNShape", "TVLNShape", "Фигура", 5},
    {"c_TVLNEdit", "TVLNEdit", "Поле ввода", 6},         {"c_TRichEdit", "TVLNMemo", "Мемо", 7},
    {"c_TVLNList", "TVLNList", "Список", 9},             {"c_TVLNCombo", "TVLNCombo", "Выпадающий список", 8},
    {"c_TVLNProgress", "TVLNProgress", "Прогресс", 11},  {"c_TVLNBrowser", "TVLNBrowser", "Браузер", 12},
    {"c_TVLNVideo", "TVLNVideo", "Видео", 16},           {"c_TVLNTimer", "TVLNTimer", "Таймер", 13},
};

constexpr char kClassProperty[] = "vrlClass";
const QString kDefaultFormName = QStringLiteral("MainForm");

QToolButton *toolButton(QWidget *parent, const char *name, const QString &caption, const QString &hint = {})
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint.isEmpty() ? caption : hint);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// The button shows its picture; its caption stays its text (translations key on it) and its tip.
void showPicture(QToolButton *button, const QIcon &icon)
{
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

QWidget *panel(QWidget *parent, const char *name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QString relativeSoundPath(const QString &value)
{
    const QString resDir = withTrailingSlash(joinPath(vrl::ProjectDir, QStringLiteral("Res")));
    QString path = fromStoredPath(value.trimmed());
    if (QDir::isAbsolutePath(path)) {
        if (!startsWithText(path, resDir))
            return {};
        path = path.mid(resDir.size());
    }
    return path;
}

QStringList readTextLines(const QString &fileName)
{
    return splitLines(fromCp1251(readFileBytes(fileName)));
}

void writeTextLines(const QString &fileName, const QStringList &lines)
{
    writeFileAtomically(fileName, toCp1251(joinLines(lines)));
}

} // namespace

// --- creation ---------------------------------------------------------------------------------

TForm1::TForm1()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vorlane VRL"));
    m_anyForm = std::make_unique<TAnyForm>(this);
    editorServices = this;
    designerServices = this;
    // FormCreate: dropped files are accepted (handled by the dropped-files window).
    setAcceptDrops(true);
    RecentProjects.clear();
    PastedObjects.clear();
    ProjectPlugins.clear();
    m_formIo = std::make_unique<MainFormIo>(*this);
    m_forms = std::make_unique<FormBridge>(*m_formIo);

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
    RichEdit1->setGeometry(0, 0, 1, 1);
    RichEdit1->installEventFilter(this);

    Label28 = new QLabel(QStringLiteral("Сохранить ваш проект перед выходом?"), this);
    Label28->setObjectName(QStringLiteral("Label28"));
    Label28->hide();

    // Menus, actions and command buttons, from one table.
    m_commands = new MainCommands(this);
    for (const ObjectShortcut &s : ObjectShortcuts())
        s.action->setShortcut(s.hotKey);

    resize(m_config.w, m_config.h);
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
    auto *row = new QHBoxLayout(Panel6);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    c_Cursor = toolButton(Panel6, "c_Cursor", QStringLiteral("Указатель"));
    showPicture(c_Cursor, commandIcon(CommandIcon::Pointer));
    c_Cursor->setCheckable(true);
    c_Cursor->setChecked(true);
    row->addWidget(c_Cursor);
    connect(c_Cursor, &QToolButton::clicked, this, [this] { paletteClicked(c_Cursor); });
    for (const PaletteRow &p : kPalette) {
        auto *b = toolButton(Panel6, p.button, QString::fromUtf8(p.caption));
        showPicture(b, ObjectKindImages().value(p.image));
        b->setCheckable(true);
        b->setProperty(kClassProperty, QLatin1String(p.className));
        connect(b, &QToolButton::clicked, this, [this, b] { paletteClicked(b); });
        m_classButtons << b;
        row->addWidget(b);
    }
    row->addStretch(1);
}

void TForm1::paletteClicked(QToolButton *button)
{
    // One radio group in which every button may also be up; a class button clicked up again
    // puts the pointer down.
    if (button->isChecked()) {
        for (QToolButton *b : m_classButtons)
            if (b != button)
                b->setChecked(false);
        if (button != c_Cursor)
            c_Cursor->setChecked(false);
    } else if (button != c_Cursor) {
        c_Cursor->setChecked(true);
    }
}

QStringList TForm1::PaletteClassNames() const
{
    QStringList names;
    for (const PaletteRow &p : kPalette)
        names << QLatin1String(p.className);
    return names;
}

QToolButton *TForm1::PaletteButton(const QString &className) const
{
    if (sameText(className, QStringLiteral("c_Cursor")))
        return c_Cursor;
    for (QToolButton *b : m_classButtons)
        if (sameText(b->property(kClassProperty).toString(), className))
            return b;
    return nullptr;
}

void TForm1::buildFormBar()
{
    Panel4 = panel(this, "Panel4");
    auto *row = new QHBoxLayout(Panel4);
    row->setContentsMargins(4, 0, 4, 0);
    ListForm = new QTabBar(Panel4);
    ListForm->setObjectName(QStringLiteral("ListForm"));
    ListForm->setExpanding(false);
    // The bar is wider than its tabs (room for the scroll buttons): without a base line that
    // room shows nothing, where the line made it look like a tab without a name.
    ListForm->setDrawBase(false);
    ListForm->installEventFilter(this);
    // FormCreate: the first page is MainForm.
    ListForm->addTab(kDefaultFormName);
    row->addWidget(ListForm, 1);
}

void TForm1::ShowFormBar(bool on)
{
    Panel4->setVisible(on);
    m_config.fastbar = on;
    // The button shows down and the view menu's item ticked while the bar is shown.
    if (SpeedButton10) {
        const QSignalBlocker quiet(SpeedButton10);
        SpeedButton10->setChecked(on);
    }
    if (QAction *item = m_commands ? m_commands->action(QStringLiteral("FastBar1")) : nullptr)
        item->setChecked(on);
}

void TForm1::buildRightColumn()
{
    Panel3 = panel(this, "Panel3");
    Panel3->setFixedWidth(240);
    Panel3->installEventFilter(this);
    auto *col = new QVBoxLayout(Panel3);
    col->setContentsMargins(4, 4, 4, 4);
    box = new QComboBox(Panel3);
    box->setObjectName(QStringLiteral("box"));
    col->addWidget(box);
    connect(box, &QComboBox::activated, this, &TForm1::boxChange);

    Panel7 = panel(Panel3, "Panel7");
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
    Panel3Stack->setCurrentWidget(p_Forms);
}

void TForm1::setSurface(TForm2 *surface)
{
    Form2 = surface;
    if (!surface)
        return;
    surface->setParent(Workspace);
    surface->setWindowFlags(Qt::Widget);
    // The surface shows the form's own colour, not the workspace's.
    QPalette pal = surface->palette();
    pal.setColor(QPalette::Window, toQColor(formfile::FormSettings().color));
    surface->setPalette(pal);
    surface->resize(400, 300);
    placeSurface();
    FormFrame = new SurfaceFrame(surface, Workspace);
    const auto showSize = [this](QSize size) {
        ShowStatus(0, QStringLiteral("Name: %1   W: %2   H: %3").arg(CurrentFormName()).arg(size.width()).arg(size.height()));
    };
    connect(FormFrame, &SurfaceFrame::sizing, this, showSize);
    connect(FormFrame, &SurfaceFrame::sized, this, showSize);
    surface->show();
    Panel5->raise();
}

void TForm1::placeSurface()
{
    if (!Form2)
        return;
    Form2->move(m_config.SFormX.value_or(8), m_config.SFormY.value_or(28));
}

// --- services ---------------------------------------------------------------------------------

void TForm1::LogLine(const QString &message)
{
    vrl::LogLine(message);
}

void TForm1::SplashStatus(const QString &text)
{
    if (Logo)
        Logo->setStatus(text);
}

QObject *TForm1::SelectedSurfaceObject()
{
    return Form2 ? Form2->CurrentObject() : nullptr;
}

QString TForm1::CurrentFormName()
{
    return m_formList->CurrentFormName();
}

QStringList TForm1::FormNames() const
{
    return m_formList->FormNames();
}

void TForm1::SetFormNames(const QStringList &names)
{
    m_formList->SetFormNames(names);
}

QString TForm1::ShownFormName() const
{
    return m_formList->ShownFormName();
}

void TForm1::SetProp()
{
    showCurrentObjectName();
    m_inspector->SetProp();
}

void TForm1::showCurrentObjectName()
{
    QWidget *current = Form2 ? Form2->CurrentObject() : nullptr;
    const QString name = current ? current->objectName() : QString();
    o_name->setText(name);
    box->setCurrentIndex(current ? box->findText(name) : -1);
}

void TForm1::SetProperty(const QString &name, const QVariant &value)
{
    m_inspector->SetProperty(name, value);
}

void TForm1::boxChange(int index)
{
    if (!Form2)
        return;
    Form2->SetEditTXT();
    const QString name = box->itemText(index);
    o_name->setText(name);
    QObject *c = Form2->FindComponent(name);
    if (c && c->isWidgetType() && componentTag(c) != kOwnComponentTag) {
        Form2->ClearCTRL();
        Form2->AddControl(static_cast<QWidget *>(c));
        SetProp();
    }
}

QStringList TForm1::SelectedObjectNames()
{
    return Form2 ? Form2->SelectedObjectNames() : QStringList();
}

bool TForm1::PointerButtonDown()
{
    return c_Cursor->isChecked();
}

void TForm1::ShowStatus(int panel, const QString &text)
{
    // A message of the surface takes the place of the build's status text.
    if (panel == 0)
        statusBar()->clearMessage();
    (panel == 0 ? StatusPanel0 : StatusPanel1)->setText(text);
}

void TForm1::FillObjectList(const QStringList &names)
{
    box->clear();
    box->addItems(names);
    // A filled combo shows its first entry; it names the current object, or none.
    showCurrentObjectName();
    if (ObjectInspector)
        ObjectInspector->RefreshTree();
}

void TForm1::FocusInspector()
{
    sPageControl1->setFocus();
}

void TForm1::SaveObjectsToStores(const QString &filter)
{
    m_forms->SaveINI(Form2, CurrentFormName(), false, true, filter);
}

void TForm1::CopyObjects()
{
    ClipboardCopy(SelectedObjectNames());
}

void TForm1::FontDialog()
{
    FontDialogForSelection(Form2);
}

bool TForm1::EditAnchors(QWidget *object, QString &anchorsText)
{
    if (!d_Anchors || !d_Anchors->Execute(object))
        return false;
    anchorsText = d_Anchors->AnchorsText;
    return true;
}

bool TForm1::EditText(QString &text)
{
    TextD->putTextNormal(text);
    if (!TextD->Execute())
        return false;
    text = TextD->getTextNormal();
    return true;
}

QList<ObjectShortcut> TForm1::ObjectShortcuts()
{
    return {{DelObj, HotKey1}, {SelAll, HotKey2}, {CopObj, HotKey3},
            {SetCaption, HotKey4}, {PasteObj, HotKey5}, {CutObj, HotKey6}};
}

QString TForm1::ProjectDir()
{
    return vrl::ProjectDir;
}

void TForm1::ClipboardCopy(const QStringList &names)
{
    ObjectClipboard().Copy(Form2, names);
}

void TForm1::ClipboardPaste(TForm2 *surface, int offset, QList<QPointer<QWidget>> &pasted)
{
    ObjectClipboard().Paste(surface, offset, &pasted);
}

void TForm1::ClipboardSetPasteCounter(int value)
{
    ObjectClipboard().PasteCount = value;
}

bool TForm1::SoundNamedElsewhere(const QString &relativePath)
{
    for (const QString &sound : ObjectClipboard().SoundFiles())
        if (sameText(relativeSoundPath(sound), relativePath))
            return true;
    // The objects of the forms not shown live in their design copies.
    for (const QString &form : FormNames()) {
        if (sameText(form, ShownFormName()))
            continue;
        const TVirtualIniFile &store = DesignFormStore().ini(form);
        for (const QString &section : store.readSections()) {
            if (!startsWithText(section, formfile::kObjectSectionPrefix))
                continue;
            for (const QLatin1StringView key : {formfile::key::mmove, formfile::key::mdown})
                if (sameText(relativeSoundPath(store.readString(section, key, QString())), relativePath))
                    return true;
        }
    }
    return false;
}

// --- EditorServices -----------------------------------------------------------------------------

void TForm1::SetActionNull()
{
    if (Form2)
        Form2->SetActionNull();
}

void TForm1::SetAction()
{
    if (Form2)
        Form2->SetAction();
}

void TForm1::BringSurfaceToFront()
{
    raise();
    activateWindow();
    if (Form2)
        Form2->setFocus();
}

QList<QObject *> TForm1::SurfaceUserObjects()
{
    QList<QObject *> objects;
    for (int i = 0; Form2 && i < Form2->ComponentCount(); ++i)
        if (QObject *c = Form2->Components(i); c && componentTag(c) != kOwnComponentTag)
            objects << c;
    return objects;
}

QObject *TForm1::FindSurfaceComponent(const QString &name)
{
    return Form2 ? Form2->FindComponent(name) : nullptr;
}

QString TForm1::PickObject()
{
    if (!obj_select)
        return {};
    execModal(*obj_select);
    return ObjectPickResult;
}

QString TForm1::PickProperty()
{
    if (!PropObj)
        return {};
    execModal(*PropObj);
    return PropObj->PropertyPath;
}

void TForm1::SaveSurfaceObjects()
{
    if (!Form2)
        return;
    try {
        m_forms->SaveINI(Form2, QStringLiteral("DEF"), false, true, QStringLiteral("null"));
    } catch (const Exception &e) {
        // The pickers then show the stores as they were.
        LogLine(e.message());
    }
}

void TForm1::ShowUserActions()
{
    if (d_AdvActions)
        execModal(*d_AdvActions);
}

QString TForm1::PickValue()
{
    if (!SelFiles)
        return {};
    execModal(*SelFiles);
    return SelFiles->SelectedValue;
}

void TForm1::ShowHelp(const QString &pageFile)
{
    if (!d_MiniHelp)
        return;
    d_MiniHelp->Navigate(pageFile);
    execModal(*d_MiniHelp);
}

QList<QIcon> TForm1::ResourceIcons()
{
    return ResourceIconList();
}

QMenu *TForm1::ResourcePopup()
{
    return m_ResEdit ? m_ResEdit->resPopur : nullptr;
}

std::optional<QString> TForm1::PickPicture()
{
    if (!fmPicView)
        return std::nullopt;
    return fmPicView->Pick();
}

void TForm1::SoundDialog()
{
    if (Sound && Form2 && Form2->CurrentObject())
        Sound->ShowForObject();
}

void TForm1::Frm_Panel_Show()
{
    m_inspector->formPanel().Frm_Panel_Show();
}

// --- DesignerServices ----------------------------------------------------------------------------

void TForm1::ShowRightPanel(RightPanel panel)
{
    Panel3Stack->setCurrentWidget(panel == RightPanel::Inspector      ? static_cast<QWidget *>(sPageControl1)
                                  : panel == RightPanel::FormSettings ? p_Form
                                                                      : p_Forms);
}

void TForm1::PaintLoadingPanel()
{
    Panel5->repaint();
}

void TForm1::ShowBuildStatus(const QString &text)
{
    // The build's text stands alone: an older message must not come back after it.
    StatusPanel0->clear();
    statusBar()->showMessage(text);
    statusBar()->repaint();
}

void TForm1::ClearBuildStatus()
{
    statusBar()->clearMessage();
}

QRect TForm1::WorkspaceInView()
{
    const QWidget *view = WorkspaceScroll->viewport();
    return QRect(Workspace->mapFrom(view, QPoint(0, 0)), view->size()) & Workspace->rect();
}

QRect TForm1::ObjectTreeArea()
{
    const int toolBars = Panel2->height() + Panel4->height();
    return QRect(mapToGlobal(QPoint(0, toolBars)),
                 QSize(width() - Panel3->width(), height() - toolBars - statusBar()->height()));
}

int TForm1::WindowTypeIndex()
{
    return m_formIo->WindowTypeIndex();
}

void TForm1::SetWindowTypeIndex(int index)
{
    m_formIo->SetWindowTypeIndex(index);
}

void TForm1::RunSaveAs()
{
    if (saveAsCommand)
        saveAsCommand();
}

// --- objects ----------------------------------------------------------------------------------

QString TForm1::NextFreeObjectName(const QString &prefix) const
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        bool taken = false;
        for (int i = 0; i < box->count() && !taken; ++i)
            taken = sameText(box->itemText(i), name);
        if (!taken)
            return name;
    }
}

QWidget *TForm1::CreateDesignObject(const QString &className, const QString &objectName)
{
    LogLine(QStringLiteral("Create new Object ") + objectName + QStringLiteral(" is ") + className);
    Form2->SetEditTXT();
    const QString error = objectNameError(Form2, nullptr, objectName);
    if (!error.isEmpty())
        throw EComponentError(error);
    QWidget *object = createDesignObject(className, Form2);
    if (!object)
        throw Exception(QStringLiteral("Class %1 not found").arg(className));
    object->setProperty("Name", objectName);
    object->setObjectName(objectName);
    object->show();
    Form2->ObjectList();
    Form2->ClearCTRL();
    Form2->AddControl(object);
    SelectedObjectIndex = Form2->ComponentIndex(object);
    m_forms->SaveINI(Form2, CurrentFormName(), false, true, objectName);
    box->setCurrentIndex(box->count() - 1);
    o_name->setText(objectName);
    LogLine(QStringLiteral("Created ") + objectName + QStringLiteral(" is ") + className);
    SetProp();
    Form2->ObjectList();
    box->setCurrentIndex(box->findText(objectName));
    return object;
}

void TForm1::CreateAsObject(int x, int y)
{
    if (!Form2)
        return;
    QWidget *made = nullptr;
    for (QToolButton *b : m_classButtons) {
        if (!b->isChecked())
            continue;
        const QString className = b->property(kClassProperty).toString();
        const QString name = NextFreeObjectName(paletteNamePrefix(className));
        made = CreateDesignObject(className, name);
        if (className == QLatin1String("TVLNButton") || className == QLatin1String("TVLNBtn")
            || className == QLatin1String("TVLNSkinBtn"))
            setPublishedProperty(made, QStringLiteral("Caption"), name);
        if (className == QLatin1String("TVLNSkinBtn")) {
            const QString source = resolveCaseInsensitive(joinPath(ProgramDir, QStringLiteral("Temples")),
                                                          QStringLiteral("Default.pcx"));
            const QString target = joinPath(vrl::ProjectDir, QStringLiteral("Res/Buttons/Default.pcx"));
            QDir().mkpath(QFileInfo(target).absolutePath());
            try {
                copyFileAtomically(source, target);
            } catch (const Exception &e) {
                LogLine(e.message());   // the button stays without its picture
            }
            // Chosen in the panel's picture field, whose handler sets ResFile.
            if (auto *field = qobject_cast<TKLVEditFiles *>(m_inspector->control(QStringLiteral("sbtn_ResFile"))))
                field->SelectFile(target);
            SetProp();
        }
        break;
    }
    // The band dragged up or left counts from its other corner.
    const BandRect drag = Form2->SelBand();
    const BandRect band{std::min(drag.left, drag.left + drag.width), std::min(drag.top, drag.top + drag.height),
                        std::abs(drag.width), std::abs(drag.height)};
    const int g = std::max(1, Form2->SizeCtrl1->GridSize());
    x -= x % g;
    y -= y % g;
    if (!c_Cursor->isChecked() && made) {
        const bool wide = band.width >= g, high = band.height >= g;
        made->move(wide ? band.left : x, high ? band.top : y);
        made->resize(wide ? band.width : made->width(), high ? band.height : made->height());
        Form2->ClearCTRL();
        Form2->AddControl(made);
    }
    c_Cursor->setChecked(true);
    for (QToolButton *b : m_classButtons)
        b->setChecked(false);
}

void TForm1::SetObjName(const QList<QPointer<QWidget>> &objects)
{
    LogLine(QStringLiteral("Set objects names..."));
    Form2->ClearCTRL();
    for (const QPointer<QWidget> &o : objects) {
        if (!o)
            continue;
        // A pasted object keeps its name only when the form has no other object of that name.
        if (!objectNameError(Form2, o, o->objectName()).isEmpty()) {
            const QString prefix = pasteNamePrefix(designObjectClassName(o));
            int n = 1;
            while (Form2->FindComponent(prefix + QString::number(n)))
                ++n;
            renameObject(Form2, o, prefix + QString::number(n));
        }
        Form2->AddControl(o);
    }
}

void TForm1::a_DelObjClick()
{
    if (!Form2)
        return;
    SelectedObjectIndex = 0;
    const QStringList names = Form2->SelectedObjectNames();
    const QString res = joinPath(vrl::ProjectDir, QStringLiteral("Res"));
    QStringList resFiles;
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        QObject *c = Form2->FindComponent(names[i]);
        if (!c || !c->isWidgetType() || componentTag(c) == kOwnComponentTag)
            continue;
        const int entry = box->findText(names[i]);
        if (entry >= 0)
            box->removeItem(entry);
        auto *w = static_cast<QWidget *>(c);
        Form2->DelControl(w);
        resFiles << objectResFiles(res, names[i]);
        delete w;
    }
    deleteObjectResFiles(this, res, resFiles);
    if (box->count() == 0) {
        Panel3Stack->setCurrentWidget(p_Forms);
    } else if (QObject *last = Form2->FindComponent(box->itemText(box->count() - 1)); last && last->isWidgetType()) {
        // The last object becomes current; the grips show it, so that the selection, the
        // combo and the name field name the same object.
        Form2->AddControl(static_cast<QWidget *>(last));
    }
    Form2->ObjectList();
    // The name field follows either way; only a current object brings the inspector forward.
    if (Form2->CurrentObject())
        SetProp();
    else
        showCurrentObjectName();
    m_forms->SaveINI(Form2, CurrentFormName(), false, true, QStringLiteral("null"));
}

void TForm1::SelAllExecute()
{
    Form2->ClearCTRL();
    for (int i = 0; i < Form2->ComponentCount(); ++i) {
        QObject *c = Form2->Components(i);
        if (c && c->isWidgetType() && componentTag(c) == 0)
            Form2->AddControl(static_cast<QWidget *>(c));
    }
}

void TForm1::Action1Execute()
{
    if (Form2)
        Form2->ClearCTRL();
}

void TForm1::RenameCurrentObject(const QString &name)
{
    QWidget *current = Form2 ? Form2->CurrentObject() : nullptr;
    if (!current)
        return;
    RenameObject(current, name);
    // The object tree names the object too (a rename in the tree itself refreshes it there).
    if (ObjectInspector)
        ObjectInspector->RefreshTree();
}

bool TForm1::RenameObject(QWidget *object, const QString &name)
{
    if (!Form2 || !object)
        return false;
    const QString old = object->objectName();
    if (const QString refused = objectNameError(Form2, object, name); !refused.isEmpty()) {
        messageBox(this, QString::fromUtf8(kObjectNameCaption), refused, QMessageBox::Ok, QMessageBox::Warning);
        if (object == Form2->CurrentObject())
            o_name->setText(old);
        return false;
    }
    renameObject(Form2, object, name);
    const int entry = box->findText(old);
    if (entry >= 0)
        box->setItemText(entry, name);
    if (object == Form2->CurrentObject())
        o_name->setText(name);
    return true;
}

void TForm1::ItemsDialog()
{
    QWidget *current = Form2 ? Form2->CurrentObject() : nullptr;
    if (!ItemsEditor || !current || !hasPublishedProperty(current, "Items"))
        return;
    QStringList items = current->property("Items").toStringList();
    if (ItemsEditor->ShowEdit(items) == QDialog::Accepted) {
        setPublishedProperty(current, QStringLiteral("Items"), items);
        SetProp();
    }
}

// --- forms ------------------------------------------------------------------------------------

void TForm1::showOverlay(bool on)
{
    if (on) {
        Panel5->move((Workspace->width() - Panel5->width()) / 2, (Workspace->height() - Panel5->height()) / 2);
        Panel5->raise();
    }
    Panel5->setVisible(on);
}

void TForm1::SwitchToForm(int index)
{
    m_formList->SwitchToForm(index);
}

void TForm1::ListBox1Click()
{
    m_formList->ListBox1Click();
}

// --- events -----------------------------------------------------------------------------------

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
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
            runGuarded([&] { RenameCurrentObject(text); });
            return true;
        }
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
            const int tab = ListForm->tabAt(mouse->position().toPoint());
            if (tab >= 0)
                runGuarded([&] { SwitchToForm(tab); });
            FormsPopur->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    if (watched == RichEdit1) {
        if (type == QEvent::KeyPress) {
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
    m_inspector->FillShapeLists();
    const QString configFile = resolveCaseInsensitive(ProgramDir, QLatin1String(kConfigIni));
    try {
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
    LoadConfigIni(configFile);

    const QString lastList = resolveCaseInsensitive(ProgramDir, QLatin1String(kLastList));
    if (QFileInfo::exists(lastList)) {
        try {
            RecentProjects = readTextLines(lastList);
        } catch (const Exception &e) {
            LogLine(e.message());
        }
        for (qsizetype i = RecentProjects.size() - 1; i >= 0; --i)
            if (!QFileInfo::exists(RecentProjects[i]))
                RecentProjects.removeAt(i);
    }

    try {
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
        const QString open = u'"' + QDir::toNativeSeparators(program) + QStringLiteral("\" \"%1\"");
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
    QFile::remove(resolveCaseInsensitive(ProgramDir, QStringLiteral("Clean.exe")));

    // The project named on the command line; its extension is compared exactly.
    const QString argument = arguments.value(0);
    const QString name = QFileInfo(argument).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot >= 0 ? name.mid(dot) : QString();
    const QString closeMarker = joinPath(ProgramDir, QLatin1String(kCloseMarker));
    // A project that does not open is shown and logged (the project dialog does both); the
    // designer starts without it.
    if (ext == QLatin1String(".vln")) {
        Form2->ClearCTRL();
        SelectedObjectIndex = 0;
        // Unpacked into the working project folder; a file that cannot be opened is reported
        // and the designer starts with its empty form.
        const QString folder = withTrailingSlash(joinPath(ProgramDir, QStringLiteral("Project")));
        if (openProject)
            openProject(0, argument, folder);
    } else if (ext == QLatin1String(".vlnpr")) {
        Form2->ClearCTRL();
        SelectedObjectIndex = 0;
        const QString folder = withTrailingSlash(QFileInfo(argument).absolutePath());
        if (openProject)
            openProject(1, argument, folder);
    } else {
        // The last run broke off: its working project comes back before the gallery or the tip
        // is shown, so that a save never writes an empty form over it.
        const QString list = joinPath(vrl::ProjectDir, QStringLiteral("Project.vlnpr"));
        if (QFileInfo::exists(closeMarker) && QFileInfo::exists(list) && openProject)
            openProject(1, list, withTrailingSlash(QFileInfo(list).absolutePath()));
        if (m_config.temples && showTemplateGallery)
            showTemplateGallery();
        else if (m_config.tips && showDayTip)
            showDayTip();
    }

    if (ShownFormName().isEmpty())
        runGuarded([&] { ListBox1Click(); });

    try {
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
    const auto optional = [&](const char *key) -> std::optional<int> {
        if (!ini.valueExists(m, QLatin1String(key)))
            return std::nullopt;
        return ini.readInteger(m, QLatin1String(key), 0);
    };
    m_config.autorun = ini.readBool(m, QStringLiteral("autorun"), false);
    m_config.err = ini.readBool(m, QStringLiteral("err"), false);
    if (Form6) {
        Form6->CheckBox1->setChecked(m_config.autorun);
        Form6->CheckBox3->setChecked(m_config.err);
    }
    m_config.x = ini.readInteger(m, QStringLiteral("x"), 0);
    m_config.y = ini.readInteger(m, QStringLiteral("y"), 0);
    m_config.w = ini.readInteger(m, QStringLiteral("w"), 739);
    m_config.h = ini.readInteger(m, QStringLiteral("h"), 574);
    m_config.state = ini.readInteger(m, QStringLiteral("state"), 2);
    m_config.fastbar = ini.readBool(m, QStringLiteral("fastbar"), true);
    // A grid step below 1 is read as the default.
    const int grid = ini.readInteger(m, QStringLiteral("NetSize"), 8);
    DesignGridSize = grid < 1 ? 8 : grid;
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
    move(placeOnScreen(QRect(QPoint(m_config.x, m_config.y), size().expandedTo(minimumSizeHint()))));
    if (m_config.state == 2)
        setWindowState(Qt::WindowMaximized);
    else if (m_config.state == 1)
        setWindowState(Qt::WindowMinimized);
    ShowFormBar(m_config.fastbar);
    placeSurface();
}

void TForm1::writeConfigIni()
{
    IniFile ini(resolveCaseInsensitive(ProgramDir, QLatin1String(kConfigIni)));
    const QString m = QStringLiteral("main");
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const auto writeOptional = [&](const char *key, const std::optional<int> &value) {
        if (value)
            ini.writeInteger(m, QLatin1String(key), *value);
    };
    ini.writeInteger(m, QStringLiteral("x"), x());
    ini.writeInteger(m, QStringLiteral("y"), y());
    ini.writeInteger(m, QStringLiteral("state"), state);
    ini.writeBool(m, QStringLiteral("fastbar"), m_config.fastbar);
    ini.writeInteger(m, QStringLiteral("NetSize"), DesignGridSize);
    if (Form2) {
        ini.writeInteger(m, QStringLiteral("SFormX"), Form2->x());
        ini.writeInteger(m, QStringLiteral("SFormY"), Form2->y());
    }
    ini.writeString(m, QStringLiteral("modul"), RuntimeModulePath);
    ini.writeBool(m, QStringLiteral("temples"), m_config.temples);
    ini.writeBool(m, QStringLiteral("tips"), m_config.tips);
    if (EasyEditor) {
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

bool TForm1::AskToSaveProject()
{
    const QMessageBox::StandardButton answer =
        messageBox(this, QString(), Label28->text(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                   QMessageBox::Question);
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return false;
    if (answer == QMessageBox::Yes) {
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
    const bool normal = !isMaximized() && !isMinimized();
    const QSize size = this->size();
    try {
        writeConfigIni();
    } catch (...) {
    }
    try {
        if (Form2) {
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
    QFile::remove(joinPath(ProgramDir, QLatin1String(kCloseMarker)));
    return true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_closeAllowed) {
        event->accept();
        return;
    }
    bool allowed = false;
    runGuarded([&] { allowed = FormCloseQuery(); });
    m_closeAllowed = allowed;
    if (allowed)
        event->accept();
    else
        event->ignore();
}

void TForm1::ApplicationEvents1Exception(const QString &message)
{
    if (d_Excaption)
        d_Excaption->ShowError(message);
    else
        messageBox(this, QStringLiteral("Отчет об ошибке..."), message, QMessageBox::Ok, QMessageBox::Critical);
}

} // namespace vrl
