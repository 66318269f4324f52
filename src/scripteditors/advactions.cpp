/*
 * A dialog that lists the installed user-defined actions, filters them by category, shows the
 * details of the chosen one, and inserts, installs or deletes actions. Construction builds every
 * action dialog once from the definition files. Each showing reloads the icons and refills the
 * list through RefreshActs, which keeps RowFiles parallel to the list's rows so that rowFile can
 * lead a row index back to its definition file. OK closes this dialog, runs the chosen action's
 * dialog or takes the definition's fixed line, and hands a non-empty result to appendLine.
 */
#include "scripteditors/advactions.h"

#include "common/messages.h"
#include "common/modalhook.h"
#include "common/runstate.h"
#include "common/sytax.h"
#include "platform/filegate.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "scripteditors/actioncatalogue.h"
#include "scripteditors/actiondialogs.h"
#include "scripteditors/actionform.h"
#include "scripteditors/actionline.h"
#include "scripteditors/regactions.h"
#include "scripteditors/useractions.h"
#include "text/exceptions.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace vrl {

namespace {

const QString kMain = QStringLiteral("MAIN");
const QString kUnknown = QStringLiteral("< unknow >");

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    return l;
}

// With auto-default off, a button does not become the Enter target just because it has focus.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setGeometry(geometry);
    return b;
}

// The event editor's icons as the catalogue file gives them now.
QList<QIcon> catalogueIcons()
{
    QList<QIcon> icons;
    const ActionCatalogue catalogue = ActionCatalogue::load(catalogueFilePath(ProgramDir, LanguageName));
    for (const QImage &image : LoadCatalogueIcons(catalogue, 32, CatalogueFolders::current()))
        icons << QIcon(QPixmap::fromImage(image));
    return icons;
}

QString catalogueFile()
{
    return catalogueFilePath(ProgramDir, LanguageName);
}

} // namespace

Td_AdvActions::Td_AdvActions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_AdvActions"));
    setWindowTitle(QStringLiteral("Другие действия"));
    setFixedSize(652, 344);

    Label1 = label(this, "Label1", QStringLiteral("Категория:"), QRect(8, 12, 80, 16));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(88, 8, 220, 24);

    LW = new QTreeWidget(this);
    LW->setObjectName(QStringLiteral("LW"));
    LW->setGeometry(8, 40, 448, 256);
    LW->setRootIsDecorated(false);
    LW->setSelectionMode(QAbstractItemView::SingleSelection);
    LW->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LW->setIconSize(QSize(32, 32));
    LW->setHeaderLabels({QStringLiteral("Action"), QStringLiteral("Description")});
    LW->header()->setStretchLastSection(false);
    LW->header()->resizeSection(0, 150);
    LW->header()->resizeSection(1, 265);

    Label3 = label(this, "Label3", QStringLiteral("Автор:"), QRect(466, 44, 70, 16));
    Label4 = label(this, "Label4", {}, QRect(536, 44, 108, 16));
    Label6 = label(this, "Label6", QStringLiteral("Версия:"), QRect(466, 66, 70, 16));
    Label5 = label(this, "Label5", {}, QRect(536, 66, 108, 16));
    Label8 = label(this, "Label8", QStringLiteral("Год:"), QRect(466, 88, 70, 16));
    Label7 = label(this, "Label7", {}, QRect(536, 88, 108, 16));
    Label10 = label(this, "Label10", QStringLiteral("Описание:"), QRect(466, 114, 178, 16));
    Label9 = label(this, "Label9", {}, QRect(466, 134, 178, 162));
    Label9->setWordWrap(true);
    Label9->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label12 = label(this, "Label12", QStringLiteral("Вы точно хотите удалить выделенное действие навсегда?"),
                    QRect(8, 300, 300, 16));
    Label12->hide();

    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Добавить"), QRect(8, 304, 97, 32));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Загрузить\nиз WEB"), QRect(110, 304, 97, 32));
    BitBtn2->setEnabled(false);
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("Удалить"), QRect(212, 304, 97, 32));
    b_Ok = button(this, "b_Ok", QStringLiteral("OK"), QRect(444, 304, 97, 32));
    b_Cancel = button(this, "b_Cancel", QStringLiteral("Отмена"), QRect(547, 304, 97, 32));

    // Changing the category refills the list at once, so FormCreate blocks this signal while it
    // fills the box.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &Td_AdvActions::RefreshActs);
    connect(LW, &QTreeWidget::itemClicked, this, &Td_AdvActions::LWClick);
    // Both signals lead to LWClick, so the details follow keyboard moves as well as clicks.
    connect(LW, &QTreeWidget::currentItemChanged, this, &Td_AdvActions::LWClick);
    connect(LW, &QTreeWidget::itemDoubleClicked, this, &Td_AdvActions::OkClick);
    connect(BitBtn1, &QPushButton::clicked, this, &Td_AdvActions::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Td_AdvActions::BitBtn3Click);
    connect(b_Ok, &QPushButton::clicked, this, &Td_AdvActions::OkClick);
    connect(b_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
}

void Td_AdvActions::FormCreate()
{
    {
        // With the signal blocked, clearing and refilling the box does not run RefreshActs before
        // any icons have been taken.
        const QSignalBlocker quiet(ComboBox1);
        // Categories starts with one empty entry and then gains one entry per definition file,
        // duplicates included, while the box lists each non-empty category only once after its
        // empty first item.
        Categories = {QString()};
        ComboBox1->clear();
        ComboBox1->addItem(QString());
    }
    const QString installed = AdvActionsFolder();
    for (const QString &relative : DefinitionFiles(installed)) {
        const QString file = joinPath(installed, fromStoredPath(relative));
        const QString category = IniFile(file).readString(kMain, QStringLiteral("TEMA"), {});
        Categories << category;
        if (!category.isEmpty() && ComboBox1->findText(category, Qt::MatchExactly) < 0) {
            const QSignalBlocker quiet(ComboBox1);
            ComboBox1->addItem(category);
        }
        try {
            // Each installed definition has its dialog built here, once for this object's
            // lifetime; a failure is logged and the remaining definitions still run.
            BuildActionForm(file, parentWidget());
        } catch (const Exception &e) {
            LogLine(e.message());
        }
    }
    // Dialogs only; a definition that fails is passed over.
    const QString dialogsOnly = ActionsFolder();
    for (const QString &relative : DefinitionFiles(dialogsOnly)) {
        try {
            BuildActionForm(joinPath(dialogsOnly, fromStoredPath(relative)), parentWidget());
        } catch (const Exception &) {
        }
    }
}

// Icons and list are reloaded on every showing, so installs and deletions made since the last
// showing appear.
void Td_AdvActions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    takeIcons();
    RefreshActs();
}

void Td_AdvActions::takeIcons()
{
    m_icons = iconSource ? iconSource() : catalogueIcons();
}

void Td_AdvActions::RefreshActs()
{
    // A row's icon is the one at the position of its definition's relative path among the
    // catalogue's section names.
    const QStringList sections = IniFile(catalogueFile()).readSections();
    LW->clear();
    RowFiles.clear();
    const QString installed = AdvActionsFolder();
    // Index 0 is the empty item, which shows every category; any other index filters on its text.
    const QString category = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
    for (const QString &relative : DefinitionFiles(installed)) {
        const IniFile ini(joinPath(installed, fromStoredPath(relative)));
        // A definition without TEMA reads as "-", so it is hidden whenever a real category is
        // chosen.
        if (!category.isEmpty() && ini.readString(kMain, QStringLiteral("TEMA"), QStringLiteral("-")) != category)
            continue;
        AddAction(ini.readString(kMain, QStringLiteral("Name"), QStringLiteral("<?\?\?>")),
                  ini.readString(kMain, QStringLiteral("Description"), QStringLiteral("< *** >")),
                  int(IndexOfString(relative, sections)));
        // RowFiles grows in step with the rows, so row i of LW and RowFiles[i] name the same
        // definition.
        RowFiles << relative;
    }
}

void Td_AdvActions::AddAction(const QString &name, const QString &description, int icon)
{
    auto *row = new QTreeWidgetItem(LW, {name, description});
    if (icon >= 0 && icon < m_icons.size())
        row->setIcon(0, m_icons.at(icon));
}

// An out-of-range row, such as -1 when nothing is selected, gives an empty path, which every
// caller treats as nothing to do.
QString Td_AdvActions::rowFile(int row) const
{
    if (row < 0 || row >= RowFiles.size())
        return {};
    return joinPath(AdvActionsFolder(), fromStoredPath(RowFiles.at(row)));
}

int Td_AdvActions::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = LW->selectedItems();
    return selected.isEmpty() ? -1 : LW->indexOfTopLevelItem(selected.first());
}

void Td_AdvActions::LWClick()
{
    // With no current item the row index is -1, so the labels keep their previous text.
    const QString file = rowFile(LW->indexOfTopLevelItem(LW->currentItem()));
    if (file.isEmpty())
        return;
    const IniFile ini(file);
    Label4->setText(ini.readString(kMain, QStringLiteral("Author"), kUnknown));
    Label5->setText(ini.readString(kMain, QStringLiteral("Version"), kUnknown));
    Label7->setText(ini.readString(kMain, QStringLiteral("Year"), kUnknown));
    Label9->setText(ini.readString(kMain, QStringLiteral("Description"), QStringLiteral("<...>")));
}

void Td_AdvActions::OkClick()
{
    const QString file = rowFile(selectedRow());
    if (file.isEmpty())
        return;
    // Cleared first, so an action dialog that is cancelled leaves it empty and nothing is
    // appended.
    ActionLine.clear();
    // This dialog closes with Accepted before the action dialog runs modally; ActionLine is only
    // filled after that.
    accept();
    const IniFile ini(file);
    const QString form = ini.readString(QStringLiteral("REGISTRATION"), QStringLiteral("Form"), {});
    // Only an action dialog runs; a name of another window inserts the line as written.
    TTActionForm *dialog = IsFormIdentifier(form) ? ActionDialogs::find(form) : nullptr;
    if (dialog) {
        // Action dialogs persist between uses, so CommandText is cleared to open the dialog for a
        // new line and not with the last one.
        dialog->CommandText.clear();
        if (execModal(*dialog) == QDialog::Accepted)
            ActionLine = dialog->CommandText;
    } else {
        // Without a dialog, the definition's ADD/Str line is inserted as written, and "{}" is used
        // when that key is absent.
        ActionLine = ini.readString(QStringLiteral("ADD"), QStringLiteral("Str"), QStringLiteral("{}"));
    }
    if (!ActionLine.isEmpty() && appendLine)
        appendLine(ActionLine);
}

void Td_AdvActions::BitBtn1Click()
{
    // When d_RegActions is null, only the refresh below happens.
    if (d_RegActions)
        execModal(*d_RegActions);
    // An installation adds sections to the catalogue and pictures to the event editor.
    takeIcons();
    RefreshActs();
}

void Td_AdvActions::BitBtn3Click()
{
    const int row = selectedRow();
    const QString file = rowFile(row);
    if (file.isEmpty())
        return;
    // The catalogue section of an action is named by its relative definition path, the same key
    // RefreshActs uses to pick icons.
    const QString section = RowFiles.at(row);
    IniFile catalogue(catalogueFile());
    const QString form = catalogue.readString(section, QStringLiteral("form"), {});
    // The files that go, as the question lists them. A name that is no identifier could lead
    // anywhere: no file is derived from it.
    QStringList candidates;
    // The icon file is the form name followed by "32.bmp", so form f_Echo gives
    // Resource/32/f_Echo32.bmp.
    if (IsFormIdentifier(form))
        candidates << resolveCaseInsensitive(ProgramDir, QStringLiteral("Resource/32/") + form + QStringLiteral("32.bmp"));
    candidates << file;
    if (IsFormIdentifier(form))
        candidates << resolveCaseInsensitive(ProgramDir, QStringLiteral("Temples/Scripts/") + form + QStringLiteral(".vlnsc"));
    QStringList going, shown;
    for (const QString &candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate);
        // Only files that exist or are links are listed, each only once, and they are shown
        // relative to the program folder with native separators.
        if ((info.isFile() || info.isSymLink()) && !going.contains(candidate)) {
            going << candidate;
            shown << QDir::toNativeSeparators(QDir(ProgramDir).relativeFilePath(candidate));
        }
    }
    QString question = Label12->text();
    if (!going.isEmpty())
        question += QStringLiteral("\nБудут удалены файлы:\n") + shown.join(u'\n');
    // No is the default button, and any answer other than Yes leaves every file and the catalogue
    // untouched.
    if (messageBox(this, QStringLiteral("Warning!"), question, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Warning, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The agreement covers exactly the files named in the question; a removal that fails is logged
    // and the remaining files are still removed.
    const Why agreed = Why::userAgreed(going);
    for (const QString &entry : std::as_const(going))
        if (const GateResult removed = gate::removeFile(entry, agreed); !removed)
            LogLine(removed.message);
    // The section is erased whatever the removals gave; RefreshActs lists definition files and not
    // sections, so a definition file that could not be removed stays in the list.
    if (catalogue.sectionExists(section))
        catalogue.eraseSection(section);
    RefreshActs();
}

} // namespace vrl
