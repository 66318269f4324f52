/*
 * Lets the user move package names between the entries of the plugins folder and the project's
 * ProjectPlugins list. Each time the dialog is shown, FormCreate rereads the folder into
 * AvailablePackages, and FormActivate then fills the left list with the entries not already in
 * ProjectPlugins and the right list with ProjectPlugins itself. The arrow buttons change
 * ProjectPlugins and AvailablePackages at the moment they are pressed, so OK and "Установить" only
 * close the dialog. "Инфо" shows the info.txt of the current package in each list.
 */
#include "designer/dialogs/scriptpak.h"

#include "designer/designerstate.h"
#include "designer/messages.h"
#include "designer/named.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "text/casefold.h"
#include "text/cp1251.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vrl {

namespace {

// Linear search comparing with sameText; gives the first match or -1, so both lists match names
// the same way.
qsizetype indexOfName(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (sameText(names[i], name))
            return i;
    return -1;
}

QString pluginsFolder()
{
    // Resolved again at every call, under ProgramDir, by resolveCaseInsensitive.
    return resolveCaseInsensitive(ProgramDir, QStringLiteral("plugins"));
}

} // namespace

TscriptPak::TscriptPak(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("scriptPak"));
    setWindowTitle(QStringLiteral("Дополнительные пакеты"));
    Label1 = named<QLabel>("Label1", QStringLiteral(" Список доступных пакетов "), this);
    Label2 = named<QLabel>("Label2", QStringLiteral(" Пакеты вашего приложения "), this);
    l_allPlugins = named<QListWidget>("l_allPlugins", this);
    l_yourPlugins = named<QListWidget>("l_yourPlugins", this);
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("->"), this);
    BitBtn2 = named<QPushButton>("BitBtn2", QStringLiteral("<-"), this);
    BitBtn4 = named<QPushButton>("BitBtn4", QStringLiteral("Инфо"), this);
    b_Ok = named<QPushButton>("b_Ok", QStringLiteral("OK"), this);
    BitBtn3 = named<QPushButton>("BitBtn3", QStringLiteral("Установить"), this);
    b_Cancel = named<QPushButton>("b_Cancel", QStringLiteral("Отмена"), this);
    // Hidden while its reject connection stays: the arrow buttons change the lists at once, so
    // there is nothing for it to undo.
    b_Cancel->hide();
    b_Ok->setDefault(true);
    for (QListWidget *list : {l_allPlugins, l_yourPlugins})
        list->setMinimumSize(170, 200);

    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(BitBtn1);
    middle->addWidget(BitBtn2);
    middle->addSpacing(12);
    middle->addWidget(BitBtn4);
    middle->addStretch(1);
    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(l_allPlugins, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(l_yourPlugins, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(b_Ok);
    buttons->addWidget(b_Cancel);
    auto *column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TscriptPak::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TscriptPak::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TscriptPak::BitBtn4Click);
    // The lists are changed already: both buttons only close.
    connect(b_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A first read of the folder, before showEvent reads it again.
    FormCreate();
}

void TscriptPak::FormCreate()
{
    AvailablePackages = sortedEntries(pluginsFolder(), QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System);
}

void TscriptPak::FormActivate()
{
    l_allPlugins->clear();
    // Example: AvailablePackages {a, b, c} and ProjectPlugins {b} give a and c on the left and b
    // on the right; a project entry with no folder entry still appears on the right.
    for (const QString &name : AvailablePackages)
        if (indexOfName(ProjectPlugins, name) < 0)
            l_allPlugins->addItem(name);
    l_yourPlugins->clear();
    l_yourPlugins->addItems(ProjectPlugins);
}

void TscriptPak::BitBtn1Click()
{
    QListWidgetItem *item = l_allPlugins->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    // ProjectPlugins is changed here and now, not on OK; the name also leaves AvailablePackages so
    // the member matches the left list.
    ProjectPlugins << name;
    l_yourPlugins->addItem(name);
    if (const qsizetype i = indexOfName(AvailablePackages, name); i >= 0)
        AvailablePackages.removeAt(i);
    // takeItem detaches the row and delete frees it, so item must not be used after this line.
    delete l_allPlugins->takeItem(l_allPlugins->row(item));
}

void TscriptPak::BitBtn2Click()
{
    QListWidgetItem *item = l_yourPlugins->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    // A package that is still listed as available is not listed twice.
    if (indexOfName(AvailablePackages, name) < 0)
        AvailablePackages << name;
    // Appended at the end rather than in folder order; the next opening lists it in folder order
    // again.
    l_allPlugins->addItem(name);
    // Only the first sameText match is removed.
    if (const qsizetype i = indexOfName(ProjectPlugins, name); i >= 0)
        ProjectPlugins.removeAt(i);
    delete l_yourPlugins->takeItem(l_yourPlugins->row(item));
}

void TscriptPak::showInfo(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    // No current item, or text that isPlainName rejects, shows nothing; only a plain name is
    // joined to the folder path.
    if (!item || !isPlainName(item->text()))
        return;
    const QString info = resolveCaseInsensitive(pluginsFolder(), item->text() + QStringLiteral("/info.txt"));
    if (!QFileInfo(info).isFile())
        return;
    try {
        // The file's bytes are decoded from CP1251; if reading fails, the exception is caught
        // below.
        messageBox(this, QStringLiteral("Vorlane VRL"), fromCp1251(readFileBytes(info)));
    } catch (const std::exception &) {
        // An unreadable description shows nothing, as a missing one does.
    }
}

void TscriptPak::BitBtn4Click()
{
    // The left list is shown first, then the right; each list gives at most one message, or none
    // when it has no current item.
    showInfo(l_allPlugins);
    showInfo(l_yourPlugins);
}

void TscriptPak::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The folder is read at every opening: "->" takes a package out of the list for this
    // project only, and a package added to plugins/ meanwhile is offered at once.
    FormCreate();
    FormActivate();
}

} // namespace vrl
