/*
 * Builds and runs the event editor that shows a script as one row per line and edits it with
 * buttons. EditorLines holds the script; each row of the tree L is made from a line through the
 * catalogue (rowOf), and InsertCommand keeps rows and lines in step when a line is appended,
 * inserted or replaced. Page buttons insert a fixed line, an object-qualified line, a line from an
 * action dialog, the key menu or the module navigator, or run a command; strip buttons and the row
 * menu run commands. OK copies EditorLines to ResultLines, which EditEvent returns. Pictures are
 * lazy icons in PicList16 and PicList32, indexed by catalogue section.
 */
#include "scripteditors/easyeditor.h"

#include "common/editorservices.h"
#include "common/lazyicon.h"
#include "common/messages.h"
#include "common/modalhook.h"
#include "common/runstate.h"
#include "scripteditors/actiondialogs.h"
#include "scripteditors/actionform.h"
#include "scripteditors/codeeditor.h"
#include "scripteditors/dllmodules.h"
#include "scripteditors/scripttextedit.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace vrl {

namespace {

constexpr int kIconSize = 32;
constexpr int kButtonSize = 38;
// Page buttons wrap after twelve per grid row.
constexpr int kButtonsPerRow = 12;
constexpr int kDropDisarmMs = 100;

// The control tables' texts are UTF-8 character arrays; each becomes a QString here.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A button whose dialog comes from a user-defined action that is not installed: the user's
// choice, answered with a warning rather than the error dialog.
QString notInstalledMessage(const QString &formName)
{
    return QStringLiteral("Действие \"%1\" не установлено. Дополнительные действия устанавливаются "
                          "кнопкой \"Другие действия\".")
        .arg(formName);
}

// Every row is as high as a picture, also one without: the rows all take the first row's
// height, and a short first row would let the pictures below it overlap.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Measures the row as if it carried a 32-pixel picture and takes the larger of that and the
    // plain size, so a text-only row is as tall as one with an icon.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem withPicture = option;
        initStyleOption(&withPicture, index);
        withPicture.features |= QStyleOptionViewItem::HasDecoration;
        withPicture.decorationSize = QSize(kIconSize, kIconSize);
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        return QStyledItemDelegate::sizeHint(option, index)
            .expandedTo(style->sizeFromContents(QStyle::CT_ItemViewItem, &withPicture, QSize(), option.widget));
    }
};

} // namespace

TEasyEditor::TEasyEditor(EditorServices *services, const ActionCatalogue &catalogue, QWidget *parent)
    : QDialog(parent), m_services(services), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("EasyEditor"));
    m_anyForm = std::make_unique<TAnyForm>(this);
    setWindowTitle(QStringLiteral("Easy Редактор для событий"));
    setMinimumSize(520, 380);
    resize(640, 480);
    // Centred on the primary screen's available area at the initial 640 by 480; without a screen
    // the default position stays.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Success only when the clipboard reads back the same text, so a clipboard that did not take
    // it counts as failure.
    ClipboardWrite = [](const QString &text) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(text);
        return clipboard->text() == text;
    };
    // Single-shot: disarmDrop runs 100 ms after each start.
    DropTimer = new QTimer(this);
    DropTimer->setObjectName(QStringLiteral("DropTimer"));
    DropTimer->setSingleShot(true);
    DropTimer->setInterval(kDropDisarmMs);
    connect(DropTimer, &QTimer::timeout, this, &TEasyEditor::disarmDrop);

    // The pictures come first because later rows and page buttons index PicList32; buildList
    // precedes buildMenus, which adds shortcuts to L, and buildStrip precedes buildLayout, which
    // finds the strip buttons by name and places Button3 and Button4.
    loadIcons(m_catalogue);
    buildList();
    buildPages();
    buildStrip();
    buildMenus();
    buildLayout();
}

TEasyEditor::~TEasyEditor()
{
    // An override cursor still set is taken back, since the override cursor belongs to the whole
    // application.
    if (m_dragCursor)
        QGuiApplication::restoreOverrideCursor();
}

// --- building ------------------------------------------------------------------------------------

void TEasyEditor::loadIcons(const ActionCatalogue &catalogue)
{
    // Both lists are rebuilt together, so entry i of each is section i of the catalogue.
    PicList16.clear();
    PicList32.clear();
    // The folders are read once and copied into each lambda, which loads its picture with them.
    const CatalogueFolders folders = CatalogueFolders::current();
    // Read when first shown: the catalogue has a picture at two sizes for each of its sections.
    for (const CatalogueSection &section : catalogue.sections())
        for (const int size : {16, kIconSize})
            (size == 16 ? PicList16 : PicList32) << lazyIcon([section, size, folders] {
                return QIcon(QPixmap::fromImage(LoadCatalogueIcon(section, size, folders)));
            });
}

void TEasyEditor::ReloadIcons()
{
    // The catalogue is read again from the program folder's file for the current language, but
    // only the picture lists are refilled from it; m_catalogue is not reassigned here.
    loadIcons(ActionCatalogue::load(catalogueFilePath(ProgramDir, LanguageName)));
}

// A page button shows the icon of the catalogue section its command belongs to.
QIcon TEasyEditor::iconOfControl(const EasyControl &control) const
{
    const CatalogueFolders folders = CatalogueFolders::current();
    // -1 means no section found yet.
    int icon = -1;
    QString form;
    switch (control.action) {
    // Fixed lines are matched as the line itself, object lines with "Object" put before their
    // member text.
    case EasyAction::FixedLine: icon = m_catalogue.match(text(control.text), folders).icon; break;
    case EasyAction::ObjectLine: icon = m_catalogue.match(QStringLiteral("Object") + text(control.text), folders).icon; break;
    // Key menu, module and dialog buttons are found through the form named by a section, compared
    // without regard to case; when several sections name it, the last one wins.
    case EasyAction::KeyMenu: form = QStringLiteral("f_OnKeyUp"); break;
    case EasyAction::ModuleItem: form = QStringLiteral("e_DllModuls"); break;
    case EasyAction::Dialog: form = DialogOfButton(QLatin1String(control.name)); break;
    case EasyAction::Command: return {};
    }
    if (!form.isEmpty())
        for (const CatalogueSection &section : m_catalogue.sections())
            if (sameText(section.form, form))
                icon = section.iconIndex();
    // The index is checked against PicList32, so a missing or out-of-range section falls through
    // to the picture made below.
    if (icon >= 0 && icon < PicList32.size())
        return PicList32.at(icon);
    // No section of its own: the dialog's picture, or the default one.
    CatalogueSection own;
    own.form = form;
    // A section that carries only the form name, loaded lazily at 32 pixels like the others.
    return lazyIcon([own, folders] { return QIcon(QPixmap::fromImage(LoadCatalogueIcon(own, kIconSize, folders))); });
}

void TEasyEditor::buildPages()
{
    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    QList<QGridLayout *> grids;
    // Numbered from 1, giving TabSheet1, TabSheet2 and so on.
    int sheet = 0;
    for (const char *caption : EasyPageCaptions()) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(++sheet));
        auto *grid = new QGridLayout(page);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setSpacing(2);
        // A stretching column after the twelfth and a stretching third row keep the buttons packed
        // at the top left.
        grid->setColumnStretch(kButtonsPerRow, 1);
        grid->setRowStretch(2, 1);
        grids << grid;
        PageControl2->addTab(page, text(caption));
    }
    // How many buttons each page has received so far.
    QList<int> used(grids.size(), 0);
    for (const EasyControl &control : EasyControls()) {
        // A negative page means the control is not placed on a page.
        if (control.page < 0)
            continue;
        auto *button = new QToolButton;
        button->setObjectName(QLatin1String(control.name));
        button->setAutoRaise(true);
        button->setFixedSize(kButtonSize, kButtonSize);
        button->setIconSize(QSize(kIconSize, kIconSize));
        // Finding the section of each of the pages' commands is left until the page is shown.
        button->setIcon(lazyIcon([this, control] { return iconOfControl(control); }));
        button->setToolTip(text(control.hint));
        // Fixed-line buttons carry their line as the HelpKeyword property.
        if (control.action == EasyAction::FixedLine)
            button->setProperty("HelpKeyword", text(control.text));
        button->installEventFilter(this);
        // The count so far on the page gives the cell: the 13th button (n = 12) goes to row 1,
        // column 0.
        const int n = used[control.page]++;
        grids[control.page]->addWidget(button, n / kButtonsPerRow, n % kButtonsPerRow);
        connect(button, &QToolButton::clicked, this, [this, &control, button] {
            // The release that clicked was no drop.
            disarmDrop();
            if (control.action == EasyAction::Dialog)
                b_CallDlg(button);
            else
                RunButton(control, -1);
        });
    }
    // The tab bar's height, two rows of 38-pixel buttons and 16 pixels of margins.
    PageControl2->setFixedHeight(PageControl2->tabBar()->sizeHint().height() + 2 * kButtonSize + 16);
}

void TEasyEditor::buildStrip()
{
    for (const EasyControl &control : EasyControls()) {
        if (control.page != kBesideList)
            continue;
        QAbstractButton *button = nullptr;
        // OK and Cancel become fixed-size push buttons kept as Button3 and Button4; with
        // autoDefault off, focusing them does not make them the dialog's default button.
        if (control.command == EasyCommand::Ok || control.command == EasyCommand::Cancel) {
            auto *push = new QPushButton(text(control.text), this);
            push->setAutoDefault(false);
            push->setFixedSize(97, 26);
            (control.command == EasyCommand::Ok ? Button3 : Button4) = push;
            button = push;
        } else {
            auto *tool = new QToolButton(this);
            tool->setText(text(control.text));
            button = tool;
        }
        button->setObjectName(QLatin1String(control.name));
        button->setToolTip(text(control.hint));
        connect(button, &QAbstractButton::clicked, this, [this, &control] { RunCommand(control.command); });
    }
    QFont bold = Button3->font();
    bold.setBold(true);
    Button3->setFont(bold);
}

void TEasyEditor::buildList()
{
    L = new QTreeWidget(this);
    L->setObjectName(QStringLiteral("L"));
    L->setColumnCount(2);
    L->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Params")});
    L->setRootIsDecorated(false);
    L->setUniformRowHeights(true);
    // Several whole rows can be selected, so the row commands can act on them together.
    L->setSelectionMode(QAbstractItemView::ExtendedSelection);
    L->setSelectionBehavior(QAbstractItemView::SelectRows);
    L->setAllColumnsShowFocus(true);
    // No editing in place; a double click opens the line's dialog instead.
    L->setEditTriggers(QAbstractItemView::NoEditTriggers);
    L->setIconSize(QSize(kIconSize, kIconSize));
    L->setItemDelegate(new RowDelegate(L));
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(13);
    L->setFont(font);
    // The columns keep their widths (config.ini keeps them).
    L->header()->setStretchLastSection(false);
    L->setColumnWidth(0, 227);
    L->setColumnWidth(1, 335);
    // Mouse tracking makes the viewport report moves without a pressed button as well.
    L->viewport()->setMouseTracking(true);
    L->installEventFilter(this);
    L->viewport()->installEventFilter(this);
    L->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(L, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The rows' menu is for rows.
        if (!SelectedRows().isEmpty())
            PopupMenu1->popup(L->viewport()->mapToGlobal(pos));
    });
    connect(L, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const int row = L->indexOfTopLevelItem(item);
        // The row's position in L serves as the index into EditorLines, which holds only while
        // both keep the same order.
        if (row >= 0 && row < EditorLines.size())
            ChangeScript(EditorLines.at(row));
    });
}

void TEasyEditor::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const EasyControl &control : EasyControls()) {
        if (control.page != kRowMenu)
            continue;
        // A separator goes in front of the Up entry.
        if (control.command == EasyCommand::Up)
            PopupMenu1->addSeparator();
        QAction *action = PopupMenu1->addAction(text(control.text));
        action->setObjectName(QLatin1String(control.name));
        // Entries with a shortcut are also added to L with a widget-with-children context, so
        // their keys work while the list or its children have focus.
        if (control.shortcut) {
            action->setShortcut(QKeySequence(QLatin1String(control.shortcut)));
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            L->addAction(action);
        }
        connect(action, &QAction::triggered, this, [this, &control] { RunCommand(control.command); });
    }

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->setToolTipsVisible(true);
    QMenu *others = nullptr;
    for (const EasyKey &key : EasyKeys()) {
        // Keys marked other go into a submenu made on the first such key.
        if (key.other && !others) {
            others = PopupMenu2->addMenu(QStringLiteral("Другие ->"));
            others->setObjectName(QStringLiteral("m_Others"));
            others->setToolTipsVisible(true);
        }
        QAction *action = (key.other ? others : PopupMenu2)->addAction(text(key.caption));
        // The hint is both part of the action's name and its tooltip; keyChosen reads it back from
        // the tooltip.
        action->setObjectName(QStringLiteral("key_") + QLatin1String(key.hint));
        action->setToolTip(QLatin1String(key.hint));
        // The other keys are listed and do nothing.
        if (!key.other)
            connect(action, &QAction::triggered, this, [this, action] { keyChosen(action->toolTip()); });
    }
}

void TEasyEditor::buildLayout()
{
    auto *strip = new QHBoxLayout;
    strip->setSpacing(2);
    // The strip finds its buttons by object name, in this order with a 16-pixel gap, so buildStrip
    // must have made them first.
    for (const char *name : {"SpeedButton3", "SpeedButton5", "SpeedButton17"})
        strip->addWidget(findChild<QToolButton *>(QLatin1String(name)));
    strip->addSpacing(16);
    for (const char *name : {"SpeedButton9", "SpeedButton4"})
        strip->addWidget(findChild<QToolButton *>(QLatin1String(name)));
    strip->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button3);
    bottom->addWidget(Button4);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(PageControl2);
    layout->addLayout(strip);
    // The list takes all spare height.
    layout->addWidget(L, 1);
    layout->addLayout(bottom);
}

QToolButton *TEasyEditor::Button(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

// --- rows and lines ------------------------------------------------------------------------------

CatalogueRow TEasyEditor::rowOf(const QString &line)
{
    // The catalogue's errors are checked once per editor, on the first row made.
    if (!m_catalogueChecked) {
        m_catalogueChecked = true;
        // A broken Mask is reported once, to the application's handler, without stopping
        // what is being shown; its section never matches.
        if (!m_catalogue.errors().isEmpty()) {
            const QString message = m_catalogue.errors().join(u'\n');
            // Thrown from a zero-delay timer, so it reaches the event loop after rowOf has
            // returned rather than the code building rows.
            QTimer::singleShot(0, this, [message] { throw Exception(message); });
        }
    }
    CatalogueRow row = m_catalogue.row(line, CatalogueFolders::current());
    // A condition or loop that opens its block at its end ("IF ($a > 3) {") shows that "{":
    // the catalogue's texts leave it out, and the "}" rows below would seem to close nothing.
    const QString command = trim(line);
    // Example: "IF ($a > 3) {" whose catalogue detail does not end in "{" gets " {" appended; a
    // line that is only "{" (size 1) is left alone.
    if (row.found && command.size() > 1 && command.endsWith(u'{') && !trim(row.detail).endsWith(u'{'))
        row.detail += QStringLiteral(" {");
    return row;
}

void TEasyEditor::setItem(QTreeWidgetItem *item, const CatalogueRow &row) const
{
    item->setText(0, row.caption);
    item->setText(1, row.detail);
    // An index outside PicList32 gives an empty icon.
    item->setIcon(0, row.icon >= 0 && row.icon < PicList32.size() ? PicList32.at(row.icon) : QIcon());
}

QTreeWidgetItem *TEasyEditor::makeItem(const CatalogueRow &row) const
{
    auto *item = new QTreeWidgetItem;
    setItem(item, row);
    return item;
}

int TEasyEditor::ShowEditor(QStringList &lines, bool show)
{
    // The caller's list goes through SplitScriptLines before it is copied into EditorLines, so
    // rows and lines match one to one.
    SplitScriptLines(lines);
    EditorLines = lines;
    L->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(EditorLines.size());
    for (const QString &line : std::as_const(EditorLines)) {
        CatalogueRow row = rowOf(line);
        // Every line gets its row, also one that holds only a quoted ";".
        if (!row.found && row.caption.isEmpty()) {
            row.caption = QStringLiteral("Line: ");
            row.detail = line;
        }
        items << makeItem(row);
    }
    L->addTopLevelItems(items);
    // With show false only the rows are built and Rejected is returned without opening.
    if (!show)
        return QDialog::Rejected;
    return execModal(*this);
}

void TEasyEditor::InsertCommand(const QString &line, bool replace, bool updateLines, int index)
{
    // The line goes through the catalogue first; an empty result, as from a cancelled dialog,
    // inserts nothing.
    const QString command = ActionCatalogue::commandLine(line);
    if (command.isEmpty())
        return;
    const CatalogueRow row = rowOf(command);
    const int count = L->topLevelItemCount();
    QTreeWidgetItem *item = nullptr;
    // A negative index, or an insert position at or past the end, appends.
    if (index < 0 || (!replace && index >= count)) {
        item = makeItem(row);
        L->addTopLevelItem(item);
        if (updateLines)
            EditorLines << command;
    } else if (replace) {
        // Replacing a row that does not exist does nothing.
        if (index >= count)
            return;
        if (updateLines && index < EditorLines.size())
            EditorLines[index] = command;
        item = L->topLevelItem(index);
        setItem(item, row);
    } else {
        if (updateLines)
            EditorLines.insert(qMin<qsizetype>(index, EditorLines.size()), command);
        item = makeItem(row);
        L->insertTopLevelItem(index, item);
    }
    // The row just made or changed is where the user looks next, also below a long list.
    L->scrollToItem(item);
}

// --- dialogs -------------------------------------------------------------------------------------

QString TEasyEditor::lineOfDialog(const QString &formName, const QString &start)
{
    TTActionForm *dialog = ActionDialogs::find(formName);
    // A form that is not found is an action that is not installed: a warning, and an empty line
    // that InsertCommand ignores.
    if (!dialog) {
        messageBox(this, QGuiApplication::applicationDisplayName(), notInstalledMessage(formName), QMessageBox::Ok, QMessageBox::Warning);
        return {};
    }
    // The dialog starts from the given text; when it is accepted, its CommandText is the line.
    dialog->CommandText = start;
    if (execModal(*dialog) != QDialog::Accepted)
        return {};
    return dialog->CommandText;
}

void TEasyEditor::callDialog(const QString &buttonName, int index)
{
    // b1_Speed starts its dialog on horizontal speed.
    const EasyControl *control = FindEasyControl(buttonName);
    // Only Dialog controls pass their text as the starting line; any other or unknown name starts
    // empty.
    const QString start = control && control->action == EasyAction::Dialog ? text(control->text) : QString();
    InsertCommand(lineOfDialog(DialogOfButton(buttonName), start), false, true, index);
}

void TEasyEditor::b_CallDlg(QObject *sender)
{
    callDialog(sender->objectName(), -1);
}

void TEasyEditor::RunButton(const EasyControl &control, int index)
{
    switch (control.action) {
    case EasyAction::Dialog:
        callDialog(QLatin1String(control.name), index);
        break;
    case EasyAction::FixedLine:
        InsertCommand(text(control.text), false, true, index);
        break;
    case EasyAction::ObjectLine: {
        // Without services no object can be picked and nothing is inserted.
        const QString object = m_services ? m_services->PickObject() : QString();
        if (!object.isEmpty())
            InsertCommand(object + text(control.text), false, true, index);
        break;
    }
    case EasyAction::KeyMenu:
        // The row waits in m_keyTarget until keyChosen runs for the chosen key; popup does not
        // block.
        m_keyTarget = index;
        PopupMenu2->popup(QCursor::pos());
        break;
    case EasyAction::ModuleItem:
        InsertCommand(moduleItemName(), false, true, index);
        break;
    case EasyAction::Command:
        RunCommand(control.command);
        break;
    }
}

QString TEasyEditor::moduleItemName()
{
    // Without the navigator nothing is inserted.
    if (!e_DllModuls)
        return {};
    execModal(*e_DllModuls);
    // Empty when the navigator was cancelled, which InsertCommand then ignores.
    return e_DllModuls->ModuleItemName;
}

void TEasyEditor::keyChosen(const QString &hint)
{
    const int target = m_keyTarget;
    // Reset before the dialog runs, so a later choice does not reuse this row.
    m_keyTarget = -1;
    // A hint H starts the f_OnKeyUp dialog on "OnKeyUp(H)".
    InsertCommand(lineOfDialog(QStringLiteral("f_OnKeyUp"), QStringLiteral("OnKeyUp(") + hint + u')'), false, true, target);
}

void TEasyEditor::ChangeScript(const QString &line)
{
    const QString command = ActionCatalogue::commandLine(line);
    if (command.isEmpty())
        return;
    // The selection is saved here and restored after the row is replaced.
    const QList<int> selection = SelectedRows();
    // Without a current row the first row is edited.
    const int row = qMax(ItemIndex(), 0);
    const CatalogueRow match = rowOf(command);
    QString result;
    // Sections whose form is not OBJ, in any case, edit through their dialog, or f_LineCode when
    // that dialog is not installed; OBJ sections only take a new object.
    if (upperCase(match.form) != QLatin1String("OBJ")) {
        const QString form = ActionDialogs::find(match.form) ? match.form : QStringLiteral("f_LineCode");
        result = lineOfDialog(form, command);
    } else {
        const QString object = m_services ? m_services->PickObject() : QString();
        // Image_1.NextImage re-targeted to Image_2 gives Image_2.NextImage.
        if (!object.isEmpty())
            result = object + u'.' + command.mid(command.lastIndexOf(u'.') + 1);
    }
    // An empty result, from a cancelled dialog or no object picked, leaves the row as it was.
    InsertCommand(result, true, true, row);
    L->clearSelection();
    for (int r : selection)
        if (QTreeWidgetItem *item = L->topLevelItem(r))
            item->setSelected(true);
}

std::optional<QStringList> TEasyEditor::EditEvent(const QString &caption, QStringList &lines)
{
    setWindowTitle(caption);
    // Any close other than OK gives nullopt; OK gives the lines as they stood when it was pressed.
    if (ShowEditor(lines, true) != QDialog::Accepted)
        return std::nullopt;
    return ResultLines;
}

// --- commands ------------------------------------------------------------------------------------

void TEasyEditor::RunCommand(EasyCommand command)
{
    switch (command) {
    case EasyCommand::None: break;
    case EasyCommand::Edit: {
        const int row = qMax(ItemIndex(), 0);
        if (row < EditorLines.size())
            ChangeScript(EditorLines.at(row));
        break;
    }
    case EasyCommand::Delete: DeleteRows(); break;
    case EasyCommand::Copy: CopyRows(); break;
    case EasyCommand::Cut: CutRows(); break;
    case EasyCommand::Paste: PasteRows(); break;
    case EasyCommand::Up: MoveRowsUp(); break;
    case EasyCommand::Down: MoveRowsDown(); break;
    case EasyCommand::CodeEditor: OpenCodeEditor(); break;
    case EasyCommand::OtherActions:
        if (m_services)
            m_services->ShowUserActions();
        break;
    case EasyCommand::Ok:
        // Only OK copies EditorLines to ResultLines.
        ResultLines = EditorLines;
        accept();
        break;
    case EasyCommand::Cancel: reject(); break;
    }
}

void TEasyEditor::OpenCodeEditor()
{
    if (!CodEdit)
        return;
    CodEdit->SynEdit1->clear();
    // The code editor receives a pointer to EditorLines itself, after its text area is cleared.
    CodEdit->Code = &EditorLines;
    execModal(*CodEdit);
}

// --- bounds --------------------------------------------------------------------------------------

// The window's own area, so that what is read comes back the same whatever its frame.
EasyEditorBounds TEasyEditor::Bounds() const
{
    const QRect area = geometry();
    // Includes both column widths along with the area.
    return {area.x(), area.y(), area.width(), area.height(), L->columnWidth(0), L->columnWidth(1)};
}

void TEasyEditor::SetBounds(const EasyEditorBounds &b)
{
    const QRect area = geometry();
    // Each value not given keeps the current one; column widths change only when given.
    setGeometry(b.x.value_or(area.x()), b.y.value_or(area.y()), b.w.value_or(area.width()), b.h.value_or(area.height()));
    if (b.cw0)
        L->setColumnWidth(0, *b.cw0);
    if (b.cw1)
        L->setColumnWidth(1, *b.cw1);
}

} // namespace vrl
