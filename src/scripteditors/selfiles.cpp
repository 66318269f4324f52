/*
 * Provides the chooser dialog that builds a value for a script: a path, a resource, a constant or
 * a function template. Five tabs each feed one shared result field, Label2, through putResult. OK
 * copies that field into SelectedValue and accepts, while Cancel and close clear it. The
 * file-system models start reading only when the dialog is first shown. The resources tab rebuilds
 * its tree, together with the parallel ResourcePaths list, when it becomes current, when the
 * dialog is activated, and after the resource editor closes. ResourceClick then maps a tree node
 * back to a path through that list.
 */
#include "scripteditors/selfiles.h"

#include "common/editorservices.h"
#include "common/klveditbtn.h"
#include "common/anyform.h"
#include "common/klveditcolor.h"
#include "common/resourcetree.h"
#include "common/runstate.h"
#include "common/shellfilemodel.h"
#include "platform/paths.h"
#include "platform/shellfiles.h"
#include "scripteditors/selfilesrules.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

namespace vrl {

namespace {

// This value is stored in the OK button's "Tag" property.
constexpr int kUntranslatedTag = 1989;
// The result field's left edge matches the dialog's 8-pixel margin.
constexpr int kFieldLeft = 8;

const char *const kMathTemplates[] = {"SQR(n)",  "SQRT(n)", "RoundEx(x,N)", "Format(x,N)", "Random(N)", "RGB(r,g,b)",
                                      "RND(n)",  "Sin(x)",  "Cos(x)",       "Tg(x)",       "Power(x,N)"};
const char *const kOtherTemplates[] = {"Length(s)",   "Trim(s)",        "Char(s)",          "Ord(n)",
                                       "Random(N)",   "Up_Case(s)",     "Low_Case(s)",      "Pos(search,s)",
                                       "Copy(s,i,length)", "Cut(s,i,length)", "Exists(s)"};

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // autoDefault is turned off so Return in a field does not press a button; Enter is wired to OK
    // only from the result field.
    b->setAutoDefault(false);
    return b;
}

// A shell list: folders and files, report view, sorted by name with folders first.
QTreeView *shellList(QWidget *parent, const char *name, QFileSystemModel *model)
{
    auto *view = new QTreeView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setSortingEnabled(true);
    view->sortByColumn(0, Qt::AscendingOrder);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The name column starts 220 pixels wide.
    view->header()->resizeSection(0, 220);
    return view;
}

QFileSystemModel *fileModel(QObject *parent, QDir::Filters filters)
{
    auto *model = new ShellFileModel(parent);
    // Dot entries are dropped and hidden files are shown in every model; read-only keeps the views
    // from renaming or deleting.
    model->setFilter(filters | QDir::NoDotAndDotDot | QDir::Hidden);
    model->setReadOnly(true);
    return model;
}

// A read-only text the user clicks to take (the key words and the templates).
QLineEdit *clickText(QWidget *parent, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setReadOnly(true);
    // The pointing-hand cursor marks these as clickable; the click itself is caught in
    // eventFilter, since a read-only line edit sends no click signal.
    edit->setCursor(Qt::PointingHandCursor);
    return edit;
}

} // namespace

TSelFiles::TSelFiles(EditorServices *services, QWidget *parent) : QDialog(parent), m_services(services)
{
    setObjectName(QStringLiteral("SelFiles"));
    setWindowTitle(QStringLiteral("Выбор..."));
    resize(560, 430);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    buildBrowser();
    buildMyFiles();
    buildResources();
    buildConstants();
    buildFunctions();
    // The dialog opens on the "Мои файлы" tab, index 1.
    PageControl1->setCurrentIndex(1);

    Label2 = new TKLVEditBtn(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->putCaption(QStringLiteral("..."));
    Button1 = button(this, "Button1", QStringLiteral("OK"));
    Button1->setProperty("Tag", kUntranslatedTag);
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);
    Button2 = button(this, "Button2", QStringLiteral("Отмена"));

    connect(Label2, &TKLVEditBtn::buttonClicked, this, &TSelFiles::Label2ButtonClick);
    // Character 13, the carriage return, in the result field acts as OK.
    connect(Label2, &TKLVEditBtn::keyPressed, this, [this](QChar key) {
        if (key == QChar(13))
            OkClick();
    });
    connect(Button1, &QPushButton::clicked, this, &TSelFiles::OkClick);
    connect(Button2, &QPushButton::clicked, this, &TSelFiles::reject);
    // Rebuilding on every switch to the resources tab picks up resources added since the last
    // visit.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (PageControl1->widget(page)->objectName() == QLatin1String("TabSheet3"))
            RebuildResources();
    });
}

// --- pages -----------------------------------------------------------------------------------

void TSelFiles::buildBrowser()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(page, QStringLiteral("Браузер"));

    // The folder tree shows only folders and drives, while the list shares the same file system
    // with files included.
    m_browserFolders = fileModel(this, QDir::Dirs | QDir::Drives);
    ShellTreeView1 = new QTreeView(page);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setModel(m_browserFolders);
    ShellTreeView1->setHeaderHidden(true);
    // Every column but the name is hidden, so the tree shows names only.
    for (int column = 1; column < m_browserFolders->columnCount(); ++column)
        ShellTreeView1->hideColumn(column);
    ShellTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_browserFiles = fileModel(this, QDir::AllEntries);
    ShellListView1 = shellList(page, "ShellListView1", m_browserFiles);
    ShellComboBox1 = new QComboBox(page);
    ShellComboBox1->setObjectName(QStringLiteral("ShellComboBox1"));
    ShellComboBox1->setEditable(true);
    ShellComboBox1->setInsertPolicy(QComboBox::NoInsert);
    BitBtn1 = button(page, "BitBtn1", QStringLiteral("Вверх"));
    BitBtn2 = button(page, "BitBtn2", QStringLiteral("Скопировать в папку проекта"));

    auto *top = new QHBoxLayout;
    top->addWidget(ShellComboBox1, 1);
    top->addWidget(BitBtn1);
    auto *views = new QHBoxLayout;
    views->addWidget(ShellTreeView1, 2);
    views->addWidget(ShellListView1, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(views, 1);
    layout->addLayout(bottom);

    connect(ShellTreeView1, &QTreeView::clicked, this, &TSelFiles::BrowserTreeClick);
    connect(ShellListView1, &QTreeView::clicked, this, &TSelFiles::BrowserListSelect);
    // Following currentChanged as well as clicks makes keyboard moves in the list update the
    // result too.
    connect(ShellListView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { BrowserListSelect(index); });
    connect(ShellListView1, &QTreeView::doubleClicked, this, &TSelFiles::BrowserListOpen);
    // A typed path that is not a folder is ignored by browseTo, and the combo box keeps whatever
    // was typed.
    connect(ShellComboBox1->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { browseTo(ShellComboBox1->currentText()); });
    connect(BitBtn1, &QPushButton::clicked, this, &TSelFiles::BrowserUpClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TSelFiles::CopyToProjectClick);
}

void TSelFiles::buildMyFiles()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(page, QStringLiteral("Мои файлы"));

    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setText(ProjectDir);
    BitBtn3 = button(page, "BitBtn3", QStringLiteral("Показать"));
    BitBtn4 = button(page, "BitBtn4", QStringLiteral("Вверх"));
    m_myFiles = fileModel(this, QDir::AllEntries);
    ShellListView2 = shellList(page, "ShellListView2", m_myFiles);
    // The filter catches key releases, so arrow-key moves update the folder field and the result.
    ShellListView2->installEventFilter(this);

    auto *top = new QHBoxLayout;
    top->addWidget(Edit1, 1);
    top->addWidget(BitBtn3);
    top->addWidget(BitBtn4);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(ShellListView2, 1);

    connect(Edit1, &QLineEdit::returnPressed, this, &TSelFiles::ShowMyFolder);
    connect(BitBtn3, &QPushButton::clicked, this, &TSelFiles::ShowMyFolder);
    connect(BitBtn4, &QPushButton::clicked, this, &TSelFiles::MyFilesUpClick);
    connect(ShellListView2, &QTreeView::clicked, this, &TSelFiles::MyFilesSelect);
    connect(ShellListView2->selectionModel(), &QItemSelectionModel::currentChanged, this, &TSelFiles::MyFilesSelect);
    connect(ShellListView2, &QTreeView::doubleClicked, this, &TSelFiles::MyFilesOpen);
}

void TSelFiles::buildResources()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(page, QStringLiteral("Ресурсы"));
    TreeView1 = new QTreeWidget(page);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // The indentation is fixed at 19 pixels.
    TreeView1->setIndentation(19);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BitBtn5 = button(page, "BitBtn5", QStringLiteral("Редактор ресурсов"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn5);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(bottom);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TSelFiles::ResourceClick);
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TSelFiles::ResourceClick);
    connect(BitBtn5, &QPushButton::clicked, this, &TSelFiles::ResourceEditorClick);
}

void TSelFiles::buildConstants()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    PageControl1->addTab(page, QStringLiteral("Константы"));

    auto *keys = new QGroupBox(QStringLiteral("Ключ:"), page);
    keys->setObjectName(QStringLiteral("GroupBox1"));
    auto *keyLayout = new QHBoxLayout(keys);
    for (const char *word : {"True", "False"}) {
        QLineEdit *text = clickText(keys, QLatin1String(word));
        text->setObjectName(QStringLiteral("Edit_") + QLatin1String(word));
        // Each key word is recorded in KeyWords so that eventFilter recognises a click on it.
        text->installEventFilter(this);
        KeyWords << text;
        keyLayout->addWidget(text);
    }

    auto *colour = new QGroupBox(QStringLiteral("Цвет:"), page);
    colour->setObjectName(QStringLiteral("GroupBox2"));
    KLVEditColor1 = new TKLVEditColor(colour);
    KLVEditColor1->setObjectName(QStringLiteral("KLVEditColor1"));
    auto *colourLayout = new QHBoxLayout(colour);
    colourLayout->addWidget(KLVEditColor1);
    connect(KLVEditColor1, &TKLVEditColor::colorSelected, this, &TSelFiles::ColourChosen);

    auto *folders = new QGroupBox(QStringLiteral("Системные папки "), page);
    folders->setObjectName(QStringLiteral("GroupBox3"));
    BitBtn6 = button(folders, "BitBtn6", QStringLiteral("Выбор ..."));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setToolTipsVisible(true);
    int itemNumber = 0;
    for (const FolderConstant &c : FolderConstants()) {
        QAction *item = PopupMenu1->addAction(QString::fromUtf8(c.caption));
        // Menu items are named N1, N2 and so on in the order FolderConstants lists them.
        item->setObjectName(QStringLiteral("N%1").arg(++itemNumber));
        // The tooltip holds the constant's value; the triggered handler reads it back and puts it
        // into the result.
        item->setToolTip(QString::fromUtf8(c.value));
        connect(item, &QAction::triggered, this, [this, item] { FolderConstantChosen(item->toolTip()); });
    }
    connect(BitBtn6, &QPushButton::clicked, this,
            [this] { PopupMenu1->popup(BitBtn6->mapToGlobal(QPoint(0, BitBtn6->height()))); });
    auto *folderLayout = new QHBoxLayout(folders);
    folderLayout->addWidget(BitBtn6);
    folderLayout->addStretch();

    auto *otherLabel = new QLabel(QStringLiteral("Другое:"), page);
    otherLabel->setObjectName(QStringLiteral("Label3"));
    TreeView2 = new QTreeWidget(page);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setHeaderHidden(true);
    TreeView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto &[group, children] : {std::pair{"Screen", QStringList{"Screen.W", "Screen.H"}},
                                          std::pair{"Dialog", QStringList{"$_FILENAME", "$_RESULT"}}}) {
        auto *node = new QTreeWidgetItem(TreeView2, {QLatin1String(group)});
        for (const QString &child : children)
            new QTreeWidgetItem(node, {child});
    }
    // Both groups are expanded up front, so all four values are visible without clicks.
    TreeView2->expandAll();
    connect(TreeView2, &QTreeWidget::itemClicked, this, &TSelFiles::OtherClick);

    auto *left = new QVBoxLayout;
    left->addWidget(keys);
    left->addWidget(colour);
    left->addWidget(folders);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(otherLabel);
    right->addWidget(TreeView2, 1);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
}

void TSelFiles::buildFunctions()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet5"));
    PageControl1->addTab(page, QStringLiteral("Функции"));
    auto *layout = new QVBoxLayout(page);
    // Each template becomes a clickable field in a grid 3 wide: row i / 3, column i % 3. So the 11
    // templates fill 4 rows, and the fifth, index 4, lands in row 1, column 1.
    const auto group = [&](const char *name, const QString &caption, const auto &templates) {
        auto *box = new QGroupBox(caption, page);
        box->setObjectName(QLatin1String(name));
        auto *grid = new QGridLayout(box);
        int i = 0;
        for (const char *t : templates) {
            QLineEdit *text = clickText(box, QLatin1String(t));
            text->installEventFilter(this);
            Templates << text;
            grid->addWidget(text, i / 3, i % 3);
            ++i;
        }
        layout->addWidget(box);
    };
    group("GroupBox4", QStringLiteral("Математика:"), kMathTemplates);
    group("GroupBox5", QStringLiteral("Разное:"), kOtherTemplates);
    layout->addStretch();
}

// --- window ----------------------------------------------------------------------------------

void TSelFiles::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // "Отмена" left of "OK", as on the action dialogs.
    const int bottom = height() - 8 - 26;
    Button1->setGeometry(width() - 8 - 97, bottom, 97, 26);
    Button2->setGeometry(Button1->x() - 4 - 97, bottom, 97, 26);
    PageControl1->setGeometry(8, 8, width() - 16, bottom - 16);
    // The result field runs from its left to "Отмена".
    Label2->move(kFieldLeft, Button2->y() + 2);
    // The field's width is Отмена's x less twice its left. At 560 wide this is 354 − 16 = 338,
    // which ends it 8 pixels before Отмена.
    Label2->resize(Button2->x() - 2 * Label2->x(), Label2->height());
}

void TSelFiles::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows requested by the program run FormActivate, not those from the window system, such
    // as restoring from minimised.
    if (!event->spontaneous())
        FormActivate();
}

void TSelFiles::FormActivate()
{
    // The root path is set only once, because setting it is what makes the models begin reading
    // the disk.
    if (!m_browserStarted) {
        // The file system is read from the first showing on: from the root, with the home
        // folder selected.
        m_browserStarted = true;
        m_browserFolders->setRootPath(QDir::rootPath());
        browseTo(QDir::homePath());
    }
    // A non-empty folder field is reset to the project folder on each activation, while an empty
    // one is left empty.
    if (!Edit1->text().isEmpty())
        Edit1->setText(CollapseDoubledSeparators(ProjectDir));
    rootMyFiles(Edit1->text());
    // The resources tab is rebuilt here too, because currentChanged does not fire when the dialog
    // reopens on the same tab.
    if (PageControl1->currentWidget()->objectName() == QLatin1String("TabSheet3"))
        RebuildResources();
}

void TSelFiles::putResult(const QString &text)
{
    Label2->putText(text);
}

void TSelFiles::OkClick()
{
    // The result is taken from the field's text as it stands, whether it was typed or filled in by
    // a click.
    SelectedValue = Label2->getText();
    accept();
}

void TSelFiles::CancelClick()
{
    SelectedValue.clear();
}

// Escape, the close box and the Отмена button all reach this override, so SelectedValue is cleared
// before rejecting.
void TSelFiles::reject()
{
    CancelClick();
    QDialog::reject();
}

void TSelFiles::Label2ButtonClick()
{
    // Without services, or when the pick returns nothing, the result field is left unchanged.
    const QString path = m_services ? m_services->PickProperty() : QString();
    if (!path.isEmpty())
        putResult(path);
}

bool TSelFiles::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *text = qobject_cast<QLineEdit *>(watched);
        // Only the key word and template fields are taken; other line edits, such as Edit1, are
        // filtered out by the list checks.
        if (text && (KeyWords.contains(text) || Templates.contains(text)))
            putResult(text->text());
    } else if (watched == ShellListView2 && event->type() == QEvent::KeyRelease) {
        MyFilesSelect();
    }
    // The base filter still sees every event, so clicks and key releases also keep their normal
    // effect.
    return QDialog::eventFilter(watched, event);
}

// --- "Браузер" -------------------------------------------------------------------------------

QString TSelFiles::BrowserFolder() const
{
    // The folder shown is the list's root index turned back into a path.
    return m_browserFiles->filePath(ShellListView1->rootIndex());
}

void TSelFiles::browseTo(const QString &folder)
{
    // Anything that is not an existing folder is ignored, leaving all three views as they were.
    if (!QFileInfo(folder).isDir())
        return;
    const QString path = QFileInfo(folder).absoluteFilePath();
    m_browserFiles->setRootPath(path);
    ShellListView1->setRootIndex(m_browserFiles->index(path));
    const QModelIndex node = m_browserFolders->index(path);
    // The tree, list and combo box are moved together, so the three views always show the same
    // folder.
    ShellTreeView1->setCurrentIndex(node);
    ShellTreeView1->scrollTo(node);
    ShellComboBox1->setEditText(QDir::toNativeSeparators(path));
}

void TSelFiles::BrowserTreeClick(const QModelIndex &index)
{
    const QString path = m_browserFolders->filePath(index);
    browseTo(path);
    // Clicking a folder in the tree also takes that folder, in native separators, as the result.
    putResult(QDir::toNativeSeparators(path));
}

void TSelFiles::BrowserListSelect(const QModelIndex &index)
{
    if (index.isValid())
        putResult(QDir::toNativeSeparators(m_browserFiles->filePath(index)));
}

void TSelFiles::BrowserListOpen(const QModelIndex &index)
{
    // A double click on a file is ignored; only folders are opened.
    if (m_browserFiles->isDir(index))
        browseTo(m_browserFiles->filePath(index));
}

void TSelFiles::BrowserUpClick()
{
    QDir folder(BrowserFolder());
    // cdUp fails at the root, and then nothing changes.
    if (folder.cdUp())
        browseTo(folder.absolutePath());
}

void TSelFiles::CopyToProjectClick()
{
    const QModelIndex item = ShellListView1->currentIndex();
    // The current index alone is not enough; the item must also be selected, and a project folder
    // must be set.
    if (!item.isValid() || !ShellListView1->selectionModel()->isSelected(item) || ProjectDir.isEmpty())
        return;
    // A name the project already has gets a new one.
    shellCopy(m_browserFiles->filePath(item), ProjectDir);
}

// --- "Мои файлы" -----------------------------------------------------------------------------

QString TSelFiles::MyFilesFolder() const
{
    return m_myFiles->filePath(ShellListView2->rootIndex());
}

void TSelFiles::rootMyFiles(const QString &folder)
{
    // The same cleaned path serves both the model's root and the view's root index, so the two
    // agree.
    const QString path = CollapseDoubledSeparators(folder);
    m_myFiles->setRootPath(path);
    ShellListView2->setRootIndex(m_myFiles->index(path));
}

void TSelFiles::ShowMyFolder()
{
    rootMyFiles(Edit1->text());
}

void TSelFiles::MyFilesSelect()
{
    const QString folder = MyFilesFolder();
    // An empty root path leaves the folder field as it was.
    if (!folder.isEmpty())
        Edit1->setText(withTrailingSlash(folder));
    const QModelIndex item = ShellListView2->currentIndex();
    // The result is built from the project folder and the chosen path, and only a selected current
    // item counts.
    if (item.isValid() && ShellListView2->selectionModel()->isSelected(item))
        putResult(MyFilesResult(ProjectDir, m_myFiles->filePath(item)));
}

void TSelFiles::MyFilesOpen(const QModelIndex &index)
{
    if (!m_myFiles->isDir(index))
        return;
    rootMyFiles(m_myFiles->filePath(index));
    // The folder field follows the opened folder, with a trailing separator.
    Edit1->setText(withTrailingSlash(MyFilesFolder()));
}

void TSelFiles::MyFilesUpClick()
{
    QDir folder(MyFilesFolder());
    // An empty folder, or the top level, leaves the list where it is.
    if (!MyFilesFolder().isEmpty() && folder.cdUp())
        rootMyFiles(folder.absolutePath());
}

// --- "Ресурсы" -------------------------------------------------------------------------------

void TSelFiles::RebuildResources()
{
    // The resource editor's tree, built the same way: ResourcePaths is its list.
    const QList<ResourceEntry> entries = ProjectDir.isEmpty() ? QList<ResourceEntry>()
                                                              : ListResourceEntries(TAnyForm::ResourceFolder());
    // ResourcePaths is filled in the same order the entries go into the tree, so a node's absolute
    // index selects its path.
    ResourcePaths.clear();
    for (const ResourceEntry &entry : entries)
        ResourcePaths << entry.path;
    // Blocking the tree's signals keeps the refill from firing currentItemChanged, which would
    // otherwise put a result through ResourceClick.
    const QSignalBlocker quiet(TreeView1);
    FillResourceTree(TreeView1, entries, m_services ? m_services->ResourceIcons() : QList<QIcon>());
}

void TSelFiles::ResourceClick(QTreeWidgetItem *node)
{
    // currentItemChanged passes null when the tree is cleared.
    if (!node)
        return;
    const int index = AbsoluteIndex(node);
    // The index is range-checked against ResourcePaths, so a node with no path puts nothing.
    if (index >= 0 && index < ResourcePaths.size())
        putResult(ResourceResult(ProjectDir, ResourcePaths.at(index)));
}

void TSelFiles::ResourceEditorClick()
{
    // The editor is opened only when a handler has been set, and the tree is rebuilt either way to
    // show any changes.
    if (showResourceEditor)
        showResourceEditor();
    RebuildResources();
}

// --- "Константы" -----------------------------------------------------------------------------

void TSelFiles::ColourChosen()
{
    // The result is built from the colour field's text.
    putResult(ColourResult(KLVEditColor1->getText()));
}

void TSelFiles::FolderConstantChosen(const QString &hint)
{
    putResult(hint);
}

void TSelFiles::OtherClick(QTreeWidgetItem *node)
{
    // The group nodes, Screen and Dialog, have no parent and are not values, so only their
    // children are taken.
    if (node && node->parent())
        putResult(node->text(0));
}

} // namespace vrl
