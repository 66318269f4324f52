/*
 * Runs the resource editor dialog, which shows the Res folder as a tree and changes files and
 * folders on disk. Each rebuild lists the folder again and fills two lists in step: ResourcePaths
 * holds the paths and ResourceNodes holds the tree items, and NodeOfPath and SelectNode use that
 * shared order to map one to the other. CurrentPath holds the selected entry, or the Res folder
 * when nothing is selected, and every tree command reads it. Commands run inside command(), which
 * swallows failures, and end with RebuildAndSelect so the tree matches the disk again. The
 * resPopur handlers run through runGuarded and pass the resulting path to ActiveResourceField.
 */
#include "designer/resources/reseditor.h"

#include "common/anyform.h"
#include "common/fileicons.h"
#include "common/klveditfiles.h"
#include "common/modalhook.h"
#include "common/resourcetree.h"
#include "common/runstate.h"
#include "common/shellfilemodel.h"
#include "common/sytax.h"
#include "designer/guarded.h"
#include "designer/messages.h"
#include "designer/named.h"
#include "designer/resourceplaces.h"
#include "designer/resources/resourcecommands.h"
#include "designer/resources/resourcefiles.h"
#include "designer/resources/resourceicons.h"
#include "designer/resources/richeditor.h"
#include "designer/resources/sounddialog.h"
#include "platform/desktop.h"
#include "platform/filegate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/fileinfo.h"
#include "scripteditors/codeeditor.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vrl {

namespace {

// The class library's date-time text: the short date and the long time.
QString dateTimeText(const QDateTime &time)
{
    // The time pattern "H" has no leading zero, so 9:05:07 gives "9:05:07"; the date part follows
    // the current locale's short format.
    return QLocale().toString(time.date(), QLocale::ShortFormat) + u' ' + time.time().toString(QStringLiteral("H:mm:ss"));
}

// Gives the action an object name, the same way the widgets here get names, so the action can be
// told apart from the others by its name.
QAction *namedAction(QObject *parent, const char *name, const QString &caption)
{
    auto *a = new QAction(caption, parent);
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace

// m_icons is filled before the body runs because buildToolBar looks its icons up by index;
// QList::value gives a null icon for an index the list lacks.
Tm_ResEdit::Tm_ResEdit(QWidget *parent) : QDialog(parent), m_icons(ResourceIconList())
{
    setObjectName(QStringLiteral("m_ResEdit"));
    setWindowTitle(QStringLiteral("Редактор ресурсов"));
    resize(560, 440);

    TreeView1 = named<QTreeWidget>("TreeView1", this);
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Watching the viewport lets eventFilter see clicks on empty space below the items, which the
    // tree itself does not report as a selection change.
    TreeView1->viewport()->installEventFilter(this);

    auto *nameLabel = named<QLabel>("Label1", QStringLiteral("Имя файла:"), this);
    Edit1 = named<QLineEdit>("Edit1", this);
    b_Delete = named<QPushButton>("b_Delete", QStringLiteral("Удалить"), this);
    b_Rename = named<QPushButton>("b_Rename", QStringLiteral("Переименовать"), this);
    b_Open = named<QPushButton>("b_Open", QStringLiteral("Открыть"), this);
    b_Edit = named<QPushButton>("b_Edit", QStringLiteral("Редактировать"), this);
    b_Ok = named<QPushButton>("b_Ok", QStringLiteral("OK"), this);
    c_AlwaysToAdd = named<QCheckBox>("c_AlwaysToAdd", QStringLiteral("Всегда добавлять к ресурсам"), this);
    // These widgets stay disabled until SelectNode enables them. Open stays enabled, and OpenClick
    // returns early when no item is current.
    for (QWidget *w : std::initializer_list<QWidget *>{b_Delete, b_Rename, b_Edit, c_AlwaysToAdd})
        w->setEnabled(false);

    // The name, dates and size of the selected file go here; showFileInfo fills the labels and
    // clearFileInfo empties them.
    auto *info = new QGroupBox(this);
    info->setObjectName(QStringLiteral("GroupBox1"));
    auto *facts = new QFormLayout(info);
    l_Name = named<QLabel>("l_Name", info);
    l_Created = named<QLabel>("l_Created", info);
    l_Modified = named<QLabel>("l_Modified", info);
    l_Size = named<QLabel>("l_Size", info);
    facts->addRow(named<QLabel>("Label2", QStringLiteral("Имя:"), info), l_Name);
    facts->addRow(named<QLabel>("Label3", QStringLiteral("Создан:"), info), l_Created);
    facts->addRow(named<QLabel>("Label4", QStringLiteral("Изменен:"), info), l_Modified);
    facts->addRow(named<QLabel>("Label5", QStringLiteral("Размер:"), info), l_Size);

    // The input boxes' titles and prompts.
    l_DupTitle = named<QLabel>("l_DupTitle", QStringLiteral("Дублирование"), this);
    l_DupPrompt = named<QLabel>("l_DupPrompt", QStringLiteral("Введите имя для дубликата:"), this);
    l_RenTitle = named<QLabel>("l_RenTitle", QStringLiteral("Переименование"), this);
    l_RenPrompt = named<QLabel>("l_RenPrompt", QStringLiteral("Введите новое имя:"), this);
    l_NewTitle = named<QLabel>("l_NewTitle", QStringLiteral("Новая папка"), this);
    l_NewPrompt = named<QLabel>("l_NewPrompt", QStringLiteral("Введите название папки:"), this);
    // These labels are never shown. askPlainName and renameTo only read their texts as titles and
    // prompts.
    for (QLabel *l : {l_DupTitle, l_DupPrompt, l_RenTitle, l_RenPrompt, l_NewTitle, l_NewPrompt})
        l->hide();

    // buildMenus must run before setMenuBar because it creates MainMenu1. buildPopups must run
    // after TreeView1 exists because it adds shortcut actions to the tree.
    buildMenus();
    buildPopups();

    auto *right = new QVBoxLayout;
    right->addWidget(nameLabel);
    right->addWidget(Edit1);
    auto *edits = new QGridLayout;
    edits->addWidget(b_Delete, 0, 0);
    edits->addWidget(b_Rename, 0, 1);
    edits->addWidget(b_Open, 1, 0);
    edits->addWidget(b_Edit, 1, 1);
    right->addLayout(edits);
    right->addWidget(c_AlwaysToAdd);
    right->addWidget(info);
    right->addStretch(1);
    right->addWidget(b_Ok);
    auto *middle = new QHBoxLayout;
    middle->addWidget(TreeView1, 1);
    middle->addLayout(right);
    auto *column = new QVBoxLayout(this);
    column->setMenuBar(MainMenu1);
    column->addWidget(buildToolBar());
    column->addLayout(middle, 1);

    // A null current item is ignored here; clearing the selection goes through SelectNothing
    // instead, and RebuildAndSelect blocks these signals while it refills the tree.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (current)
            SelectNode(current);
    });
    connect(TreeView1, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { Popur->popup(TreeView1->viewport()->mapToGlobal(pos)); });
    connect(b_Delete, &QPushButton::clicked, this, &Tm_ResEdit::DeleteClick);
    connect(b_Rename, &QPushButton::clicked, this, &Tm_ResEdit::RenameClick);
    connect(b_Open, &QPushButton::clicked, this, &Tm_ResEdit::OpenClick);
    connect(b_Edit, &QPushButton::clicked, this, &Tm_ResEdit::EditClick);
    // OK and Close both end in done(), which saves the window bounds.
    connect(b_Ok, &QPushButton::clicked, this, &QDialog::accept);
    // Released with the mouse (or the space key): the box's own click.
    connect(c_AlwaysToAdd, &QCheckBox::clicked, this, &Tm_ResEdit::AlwaysToAddClick);
    // This starts in the same state SelectNothing leaves: with nothing selected, new entries go to
    // the Res folder.
    CurrentPath = TAnyForm::ResourceFolder();
}

Tm_ResEdit::~Tm_ResEdit() = default;

QWidget *Tm_ResEdit::buildToolBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Each tool button takes its icon by index from m_icons. The handlers it connects wrap their
    // own work in command(), so no wrapper is added here.
    const auto button = [this, bar, row](const char *name, const QString &caption, int icon, void (Tm_ResEdit::*handler)()) {
        auto *b = named<QToolButton>(name, bar);
        b->setText(caption);
        b->setIcon(m_icons.value(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, handler);
        row->addWidget(b);
    };
    button("tb_AddFolder", QStringLiteral("Доб. папку"), 0, &Tm_ResEdit::AddFolderClick);
    button("tb_AddFile", QStringLiteral("Доб. файл"), 2, &Tm_ResEdit::AddFileClick);
    button("tb_AddPicture", QStringLiteral("Доб. изобр."), 3, &Tm_ResEdit::AddPictureClick);
    button("tb_AddButton", QStringLiteral("Доб. кнопку"), 4, &Tm_ResEdit::AddButtonClick);
    button("tb_AddText", QStringLiteral("Доб. текст"), 10, &Tm_ResEdit::AddTextClick);
    row->addStretch(1);
    return bar;
}

void Tm_ResEdit::buildMenus()
{
    MainMenu1 = named<QMenuBar>("MainMenu1", this);
    QMenu *file = MainMenu1->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("File1"));
    QAction *folder = namedAction(this, "ResFolder1", QStringLiteral("Папка ресурсов"));
    QAction *close = namedAction(this, "Close1", QStringLiteral("Закрыть"));
    file->addActions({folder, close});
    connect(folder, &QAction::triggered, this, &Tm_ResEdit::ResourceFolderClick);
    connect(close, &QAction::triggered, this, &QDialog::reject);

    QMenu *editor = MainMenu1->addMenu(QStringLiteral("Редактор"));
    editor->setObjectName(QStringLiteral("Editor1"));
    const auto entry = [this, editor](const char *name, const QString &caption, void (Tm_ResEdit::*handler)()) {
        QAction *a = namedAction(this, name, caption);
        editor->addAction(a);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    entry("AddFile1", QStringLiteral("Добавить файл"), &Tm_ResEdit::AddFileClick);
    entry("Duplicate1", QStringLiteral("Дублировать"), &Tm_ResEdit::DuplicateClick);
    entry("NewFolder1", QStringLiteral("Создать папку"), &Tm_ResEdit::CreateFolderClick);
    entry("Delete1", QStringLiteral("Удалить"), &Tm_ResEdit::DeleteClick);
    entry("Rename1", QStringLiteral("Переименовать"), &Tm_ResEdit::RenameMenuClick);
    // Present in the menu's resources but hidden; they do nothing.
    for (const auto &[name, caption] : {std::pair{"Properties1", "Свойства"}, std::pair{"AddCursor1", "Добавить курсор"}}) {
        // The captions in the table are narrow UTF-8 literals, so they are converted before use.
        QAction *a = namedAction(this, name, QString::fromUtf8(caption));
        a->setVisible(false);
        editor->addAction(a);
    }
}

// Popur is the tree's context menu and calls the tree commands directly. resPopur serves the
// resource fields, and each of its entries runs inside runGuarded.
void Tm_ResEdit::buildPopups()
{
    Popur = new QMenu(this);
    Popur->setObjectName(QStringLiteral("Popur"));
    const auto entry = [this](const char *name, const QString &caption, void (Tm_ResEdit::*handler)(),
                              const QKeySequence &key = {}) {
        QAction *a = namedAction(this, name, caption);
        a->setShortcut(key);
        // With this context, a key works only while the tree, or a child of it, has focus.
        // Pressing Delete or F2 while typing in Edit1 therefore does not act on the tree.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        Popur->addAction(a);
        // The keys work while the tree has the keyboard, without the menu open.
        if (!key.isEmpty())
            TreeView1->addAction(a);
        connect(a, &QAction::triggered, this, handler);
    };
    entry("p_Open", QStringLiteral("Открыть"), &Tm_ResEdit::OpenClick, QKeySequence(Qt::Key_Return));
    entry("p_AddFile", QStringLiteral("Добавить файл"), &Tm_ResEdit::AddFileClick);
    entry("p_Duplicate", QStringLiteral("Дублировать"), &Tm_ResEdit::DuplicateClick);
    entry("p_AddFolder", QStringLiteral("Добавить папку"), &Tm_ResEdit::AddFolderClick);
    entry("p_NewFolder", QStringLiteral("Создать папку"), &Tm_ResEdit::CreateFolderClick);
    entry("p_Delete", QStringLiteral("Удалить"), &Tm_ResEdit::DeleteClick, QKeySequence(Qt::Key_Delete));
    entry("p_Rename", QStringLiteral("Переименовать"), &Tm_ResEdit::RenameMenuClick, QKeySequence(Qt::Key_F2));

    resPopur = new QMenu(this);
    resPopur->setObjectName(QStringLiteral("resPopur"));
    const auto fieldEntry = [this](const char *name, const QString &caption, void (Tm_ResEdit::*handler)()) {
        QAction *a = namedAction(this, name, caption);
        resPopur->addAction(a);
        // The member pointer is captured by value, so each action keeps its own handler after the
        // lambda that built it has returned.
        connect(a, &QAction::triggered, this, [this, handler] { runGuarded([&] { (this->*handler)(); }); });
    };
    fieldEntry("r_AddFile", QStringLiteral("Добавить файл"), &Tm_ResEdit::ResAddFileClick);
    fieldEntry("r_Clear", QStringLiteral("Очистить"), &Tm_ResEdit::ResClearClick);
    resPopur->addSeparator();
    fieldEntry("r_AddPicture", QStringLiteral("Добавить картинку"), &Tm_ResEdit::ResAddPictureClick);
    fieldEntry("r_AddSound", QStringLiteral("Добавить звук"), &Tm_ResEdit::ResAddSoundClick);
    fieldEntry("r_AddButton", QStringLiteral("Добавить кнопку"), &Tm_ResEdit::ResAddButtonClick);
    fieldEntry("r_AddText", QStringLiteral("Добавить текст"), &Tm_ResEdit::ResAddTextClick);
}

// --- the tree ---------------------------------------------------------------------------------

void Tm_ResEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every show rebuilds the tree from disk, so changes made outside the dialog since its last
    // close appear.
    FormActivate();
}

void Tm_ResEdit::FormActivate()
{
    RebuildAndSelect(QString());
    // -1 means done() has not run during this run, so the size set in the constructor (560x440)
    // stays.
    if (ResEditWindowState != -1) {
        setGeometry(ResEditLeft, ResEditTop, ResEditWidth, ResEditHeight);
        // The bounds are set first and the state (such as maximized) after them.
        setWindowState(Qt::WindowStates(ResEditWindowState));
    }
}

void Tm_ResEdit::done(int result)
{
    // Everything is read before QDialog::done hides the window. OK, Close1 and Esc all come
    // through here.
    ResEditWindowState = int(windowState());
    const QRect bounds = geometry();
    ResEditLeft = bounds.x();
    ResEditTop = bounds.y();
    ResEditWidth = bounds.width();
    ResEditHeight = bounds.height();
    QDialog::done(result);
}

void Tm_ResEdit::RebuildAndSelect(const QString &path)
{
    // The folder is listed from disk on each rebuild. NodeOfPath relies on ResourcePaths and
    // ResourceNodes keeping the same order.
    const QList<ResourceEntry> entries = ListResourceEntries(TAnyForm::ResourceFolder());
    ResourcePaths.clear();
    ResourcePaths.reserve(entries.size());
    for (const ResourceEntry &entry : entries)
        ResourcePaths << entry.path;
    {
        // Without the blocker, replacing the items would emit currentItemChanged and run
        // SelectNode on a half-filled tree.
        const QSignalBlocker quiet(TreeView1);
        ResourceNodes = FillResourceTree(TreeView1, entries, m_icons);
    }
    // An empty path gives no node, and so does a path that is no longer listed, such as a deleted
    // entry or the empty written.value(0) of a copy that wrote nothing. Both cases end in
    // SelectNothing.
    QTreeWidgetItem *node = path.isEmpty() ? nullptr : NodeOfPath(path);
    if (node) {
        TreeView1->setCurrentItem(node);
        TreeView1->scrollToItem(node);
        SelectNode(node);
    } else {
        SelectNothing();
    }
    TreeView1->setFocus();
}

QTreeWidgetItem *Tm_ResEdit::NodeOfPath(const QString &path) const
{
    // The path is cleaned and its trailing slash dropped before the lookup, so "…/Res/img/" and
    // "…/Res/img" find the same entry. indexOf compares with case.
    const qsizetype index = ResourcePaths.indexOf(withoutTrailingSlash(QDir::cleanPath(path)));
    return index >= 0 ? ResourceNodes.value(index) : nullptr;
}

void Tm_ResEdit::SelectNode(QTreeWidgetItem *node)
{
    // An index outside ResourcePaths means the item does not belong to the current fill, and the
    // call does nothing.
    const int index = AbsoluteIndex(node);
    if (index < 0 || index >= ResourcePaths.size())
        return;
    Edit1->setText(node->text(0));
    CurrentPath = ResourcePaths[index];
    Edit1->setToolTip(CurrentPath);
    // The check box and Edit are reset first, so a folder or link ends with both off and disabled.
    c_AlwaysToAdd->setChecked(false);
    c_AlwaysToAdd->setEnabled(false);
    b_Edit->setEnabled(false);
    const QFileInfo info(CurrentPath);
    // A link is treated like a folder here: no file facts, no always-attach flag and no editing.
    if (info.isFile() && !info.isSymLink()) {
        c_AlwaysToAdd->setEnabled(true);
        showFileInfo(CurrentPath);
        // Exact-case substring tests, as the designer always made them.
        const QString ext = FileExtension(CurrentPath);
        // For example, ".ini" is found in the first list and enables Edit, while ".png" matches
        // neither list. EditClick later sends ".vlnsc" to the code editor.
        b_Edit->setEnabled(!ext.isEmpty()
                           && (QStringLiteral(".txt .pas .rtf .ini .inf .cfg .lng .lst").contains(ext)
                               || QStringLiteral(".vlnsc").contains(ext)));
        // The flag is stored as a path relative to the Res folder. Without a list the box stays
        // unchecked.
        c_AlwaysToAdd->setChecked(AlwaysToAddList
                                  && IndexOfTextInList(ResourceRelativePath(CurrentPath), *AlwaysToAddList) >= 0);
    } else {
        clearFileInfo();
    }
    // Every listed entry can be renamed or deleted from here; DeleteClick and renameTo make their
    // own checks before changing anything.
    b_Delete->setEnabled(true);
    b_Rename->setEnabled(true);
}

void Tm_ResEdit::SelectNothing()
{
    {
        // The signals are blocked so clearing the current item does not run the selection handler
        // mid-reset.
        const QSignalBlocker quiet(TreeView1);
        TreeView1->setCurrentItem(nullptr);
        TreeView1->clearSelection();
    }
    Edit1->clear();
    // With CurrentPath back at the Res folder, the add commands put new entries at the top level.
    CurrentPath = TAnyForm::ResourceFolder();
    Edit1->setToolTip(CurrentPath);
    b_Delete->setEnabled(false);
    b_Rename->setEnabled(false);
    b_Edit->setEnabled(false);
    c_AlwaysToAdd->setChecked(false);
    c_AlwaysToAdd->setEnabled(false);
    clearFileInfo();
}

void Tm_ResEdit::showFileInfo(const QString &path)
{
    try {
        // If TFileInfo throws partway, clearFileInfo empties all four labels, so none keeps a
        // value from another file.
        TFileInfo file(path);
        l_Name->setText(file.nameWithoutExt());
        l_Created->setText(dateTimeText(file.creationTime()));
        l_Modified->setText(dateTimeText(file.lastWriteTime()));
        l_Size->setText(shellKilobytesText(file.size()));
    } catch (const Exception &) {
        clearFileInfo();
    }
}

void Tm_ResEdit::clearFileInfo()
{
    for (QLabel *l : {l_Name, l_Created, l_Modified, l_Size})
        l->clear();
}

bool Tm_ResEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A press on empty space clears the selection and is consumed. A press on an item passes
    // through to normal selection.
    if (watched == TreeView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (!TreeView1->itemAt(at)) {
            SelectNothing();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- commands ---------------------------------------------------------------------------------

void Tm_ResEdit::command(const std::function<void()> &work)
{
    // EAbort ends a command silently, an Exception is only logged, and a std::exception is
    // dropped. Any other exception type propagates to the caller.
    try {
        work();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        // The commands fail silently, as the designer's always did; the log keeps the reason.
        LogLine(e.message());
    } catch (const std::exception &) {
    }
}

// name is both the prefilled value and the result. The function returns false on cancel, and also
// when the typed name is not plain, in which case the user is warned first.
bool Tm_ResEdit::askPlainName(QLabel *title, QLabel *prompt, QString &name)
{
    if (!inputQuery(this, title->text(), prompt->text(), name))
        return false;
    if (!IsPlainResourceName(name)) {
        messageBox(this, title->text(), PlainNameMessage(name), QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    return true;
}

QString Tm_ResEdit::targetFolder() const
{
    // Whether a node is selected is passed along, because with no selection CurrentPath is the Res
    // folder itself rather than an entry.
    return ResourceTargetFolder(CurrentPath, TreeView1->currentItem() != nullptr);
}

void Tm_ResEdit::AddFolderClick()
{
    command([this] {
        const QString folder = fileDialog(this, FileDialogKind::Folder, QStringLiteral("SelectDirectory"),
                                          QStringLiteral("Выбор папки"), QString());
        if (folder.isEmpty())
            return;
        QStringList written;
        // The trailing slash marks the target as a folder. The first written path is selected
        // afterwards, or nothing is selected when the copy wrote nothing.
        ShellCopy(folder, withTrailingSlash(targetFolder()), &written);
        RebuildAndSelect(written.value(0));
    });
}

void Tm_ResEdit::AddFileClick()
{
    command([this] {
        const QString file = fileDialog(this, FileDialogKind::Open, QStringLiteral("OpenDialog1"),
                                        QStringLiteral("Добавить файл"), QString(), QStringLiteral("All files (*)"));
        if (file.isEmpty())
            return;
        QStringList written;
        ShellCopy(file, withTrailingSlash(targetFolder()), &written);
        RebuildAndSelect(written.value(0));
    });
}

void Tm_ResEdit::CreateFolderClick()
{
    command([this] {
        QString name;
        if (!askPlainName(l_NewTitle, l_NewPrompt, name))
            return;
        const QString folder = joinPath(targetFolder(), name);
        // If the folder is not there afterwards, RebuildAndSelect finds no node for it and clears
        // the selection.
        QDir().mkpath(folder);
        RebuildAndSelect(folder);
    });
}

void Tm_ResEdit::DuplicateClick()
{
    if (!TreeView1->currentItem())
        return;
    command([this] {
        const QString current = CurrentPath;
        const QFileInfo info(current);
        QString name = info.fileName();
        // An unchanged name returns without copying, since the duplicate would land on the
        // original.
        if (!askPlainName(l_DupTitle, l_DupPrompt, name) || name == info.fileName())
            return;
        // The duplicate always goes into the same folder as the original.
        const QString target = joinPath(info.absolutePath(), name);
        QStringList written;
        if (info.isSymLink()) {
            // A link is copied as a link: what it points at is never read.
            if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink()
                && QFile::link(info.symLinkTarget(), target))
                written << target;
        } else {
            // A file or folder that is not a link is copied. Only what ShellCopy reports as
            // written is selected afterwards.
            ShellCopy(current, target, &written);
        }
        RebuildAndSelect(written.value(0));
    });
}

void Tm_ResEdit::renameTo(const QString &name)
{
    if (!TreeView1->currentItem())
        return;
    if (!IsPlainResourceName(name)) {
        messageBox(this, l_RenTitle->text(), PlainNameMessage(name), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    const QString current = CurrentPath;
    const QString folder = QFileInfo(current).absolutePath();
    const QString target = joinPath(folder, name);
    // Typing the entry's own name leaves nothing to do.
    if (target == current)
        return;
    // Names are found without regard to case: another entry that differs only in case is taken
    // too, while the entry itself may change its case.
    const QFileInfo taken(resolveCaseInsensitive(folder, name));
    // For example, renaming "Logo.png" to "logo.png" resolves to the entry itself and is allowed.
    // Renaming "a.png" to "B.png" while "b.png" exists is refused.
    if ((taken.exists() || taken.isSymLink()) && QDir::cleanPath(taken.filePath()) != QDir::cleanPath(current)) {
        // A real folder, not a link to one, gets the folder wording of the message.
        messageBox(this, l_RenTitle->text(), NameTakenMessage(taken.fileName(), taken.isDir() && !taken.isSymLink()),
                   QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // What the project uses keeps its name: the values that name it would name nothing, and the
    // build would leave the file out.
    if (const QString refusal = RenameRefusal(current); !refusal.isEmpty()) {
        messageBox(this, l_RenTitle->text(), refusal, QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    // The user named the entry and its new name; the gate never writes over what is there.
    if (const GateResult moved = gate::move(current, target, Why::userAgreed({current})); !moved) {
        messageBox(this, l_RenTitle->text(), moved.message, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // The tree is rebuilt and the entry is selected under its new name.
    RebuildAndSelect(target);
}

void Tm_ResEdit::RenameClick()
{
    // Edit1's text is used exactly as typed. renameTo checks it and shows any refusal itself.
    command([this] { renameTo(Edit1->text()); });
}

void Tm_ResEdit::RenameMenuClick()
{
    if (!TreeView1->currentItem())
        return;
    command([this] {
        QString name = QFileInfo(CurrentPath).fileName();
        if (!inputQuery(this, l_RenTitle->text(), l_RenPrompt->text(), name))
            return;
        // Edit1 shows the typed name even if renameTo then refuses it.
        Edit1->setText(name);
        renameTo(name);
    });
}

void Tm_ResEdit::DeleteClick()
{
    if (!TreeView1->currentItem())
        return;
    command([this] {
        const QString current = CurrentPath;
        const QString res = TAnyForm::ResourceFolder();
        // Only what lies below the resource folder is ever deleted.
        if (!PathIsInside(current, res) || QDir::cleanPath(current) == QDir::cleanPath(res))
            return;
        const QFileInfo info(current);
        // A file or a link is removed as one item. A folder goes through DeleteFolderTreeExcept,
        // which spares the files listed in kept.
        const bool alone = info.isSymLink() || info.isFile();
        // What the project still uses stays, and the user is told where it is used. A link goes
        // alone, whatever it points at.
        const std::vector<UsedResource> used = info.isSymLink() ? std::vector<UsedResource>() : UsedResourcesAt(current);
        // A single file that is in use is never deleted, and only its first use is reported.
        if (alone && !used.empty()) {
            messageBox(this, QStringLiteral("Удаление"),
                       QStringLiteral("Файл \"%1\" используется: %2. Он останется; чтобы удалить его, сначала уберите "
                                      "его оттуда.")
                           .arg(ResourceRelativePath(QDir::cleanPath(current)), resourcePlacesText(used.front().places)),
                       QMessageBox::Ok, QMessageBox::Information);
            return;
        }
        QString question = DeleteResourceQuestion(current);
        QStringList kept;
        // For a folder, each used file below it is listed in the question and added to kept.
        for (const UsedResource &file : used) {
            question += QStringLiteral("\n%1 (используется: %2)")
                            .arg(ResourceRelativePath(file.path), resourcePlacesText(file.places));
            kept << file.path;
        }
        if (!kept.isEmpty())
            question += QStringLiteral("\nФайлы, которые используются в проекте, останутся вместе с их папками.");
        // Nothing brings a deleted entry back: the user confirms first, and Enter keeps it.
        if (messageBox(this, QStringLiteral("Удаление"), question, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::Question, QMessageBox::No)
            != QMessageBox::Yes)
            return;
        const qsizetype index = ResourcePaths.indexOf(current);
        // After the deletion the entry listed just before it is selected. For example, deleting
        // ResourcePaths[2] selects ResourcePaths[1]; the first entry, or one not found, leaves
        // nothing selected.
        const QString previous = index > 0 ? ResourcePaths[index - 1] : QString();
        if (alone) {
            if (const GateResult removed = gate::removeFile(current, Why::userAgreed({current})); !removed)
                messageBox(this, QStringLiteral("Удаление"), removed.message, QMessageBox::Ok, QMessageBox::Warning);
        } else {
            DeleteFolderTreeExcept(current, kept);
        }
        RebuildAndSelect(previous);
    });
}

void Tm_ResEdit::OpenClick()
{
    if (!TreeView1->currentItem())
        return;
    // The desktop opens the entry with whatever program it links to the path.
    openWithDesktop(CurrentPath);
}

void Tm_ResEdit::EditClick()
{
    command([this] {
        const QString path = CurrentPath;
        // Only real files are edited; a link is never read through.
        if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
            return;
        const QString ext = FileExtension(path);
        if (ext != QLatin1String(".vlnsc")) {
            if (!RichEditor)
                return;
            RichEditor->LoadFromFile(path);
            // The file is written back only when the editor is accepted. An .rtf is saved as rich
            // text and every other type as plain text.
            if (execModal(*RichEditor) != QDialog::Accepted)
                return;
            if (ext == QLatin1String(".rtf"))
                RichEditor->SaveRichText(path);
            else
                RichEditor->SavePlainText(path);
            return;
        }
        if (!CodEdit)
            return;
        // A .vlnsc file is read as CP1251 bytes and split into lines for the code editor.
        QStringList lines = splitLines(fromCp1251(readFileBytes(path)));
        QStringList *previous = CodEdit->Code;
        CodEdit->Code = &lines;
        const bool accepted = execModal(*CodEdit) == QDialog::Accepted;
        // CodEdit's own list pointer is restored after the modal run, so CodEdit does not keep
        // pointing at lines, which dies when the lambda returns.
        CodEdit->Code = previous;
        if (accepted)
            writeFileAtomically(path, toCp1251(joinLines(lines)));
    });
}

void Tm_ResEdit::AddPictureClick()
{
    command([this] { AddPictureResource(this); });
    // The rebuild runs even when adding failed or was cancelled, and it selects the previous
    // CurrentPath again.
    RebuildAndSelect(CurrentPath);
}

void Tm_ResEdit::AddButtonClick()
{
    command([this] { AddButtonResource(this); });
    RebuildAndSelect(CurrentPath);
}

void Tm_ResEdit::AddTextClick()
{
    command([this] { AddTextResource(this); });
    RebuildAndSelect(CurrentPath);
}

void Tm_ResEdit::ResourceFolderClick()
{
    const QString res = TAnyForm::ResourceFolder();
    // The folder is created first so the desktop has something to open; the trailing slash is
    // dropped from the path.
    QDir().mkpath(res);
    openWithDesktop(withoutTrailingSlash(res));
}

void Tm_ResEdit::AlwaysToAddClick()
{
    if (!AlwaysToAddList)
        return;
    const QString relative = ResourceRelativePath(CurrentPath);
    const int index = IndexOfTextInList(relative, *AlwaysToAddList);
    // The click has already flipped the box, so its state is the wanted one. The path is added
    // only when absent and removed only when present, so the list holds each path at most once.
    if (c_AlwaysToAdd->isChecked()) {
        if (index < 0)
            AlwaysToAddList->append(relative);
    } else if (index >= 0) {
        AlwaysToAddList->removeAt(index);
    }
}

// --- the resource fields' menu ------------------------------------------------------------------

void Tm_ResEdit::selectInField(const QString &path)
{
    // With no active field, the chosen path is simply dropped.
    if (ActiveResourceField)
        ActiveResourceField->SelectFile(path);
}

void Tm_ResEdit::ResAddFileClick()
{
    const QString file = fileDialog(this, FileDialogKind::Open, QStringLiteral("OpenDialog1"),
                                    QStringLiteral("Добавить файл"), QString(), QStringLiteral("All files (*)"));
    // A sound dialog's field takes its own copy through addOwnSound. Any other field gets a copy
    // at the top of the Res folder, whatever is selected in the tree.
    if (file.isEmpty() || addOwnSound(file))
        return;
    const QString res = TAnyForm::ResourceFolder();
    QDir().mkpath(res);
    QStringList written;
    ShellCopy(file, res, &written);
    if (!written.isEmpty())
        selectInField(written.constFirst());
}

void Tm_ResEdit::ResClearClick()
{
    selectInField(QString());
}

void Tm_ResEdit::ResAddPictureClick()
{
    const QString path = AddPictureResource(this);
    if (!path.isEmpty())
        selectInField(path);
}

bool Tm_ResEdit::addOwnSound(const QString &file)
{
    // A sound brought in for one of the sound dialog's fields is that object's own copy.
    if (!Sound || !Sound->HoldsField(ActiveResourceField))
        return false;
    if (const QString copy = Sound->CopyOwnSound(ActiveResourceField, file); !copy.isEmpty())
        selectInField(copy);
    // This returns true even when the copy came back empty, so the caller does not also copy the
    // file into the Res folder.
    return true;
}

void Tm_ResEdit::ResAddSoundClick()
{
    // For a sound dialog's field, the chosen sound becomes that field's own copy instead of a
    // shared resource.
    if (Sound && Sound->HoldsField(ActiveResourceField)) {
        if (const QString file = ChooseSound(this); !file.isEmpty())
            addOwnSound(file);
        return;
    }
    const QString path = AddSoundResource(this);
    if (!path.isEmpty())
        selectInField(path);
}

void Tm_ResEdit::ResAddButtonClick()
{
    const QString path = AddButtonResource(this);
    if (!path.isEmpty())
        selectInField(path);
}

void Tm_ResEdit::ResAddTextClick()
{
    const QString path = AddTextResource(this);
    if (!path.isEmpty())
        selectInField(path);
}

} // namespace vrl
