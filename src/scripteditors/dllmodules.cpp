/*
 * Builds the module navigator dialog and fills it on demand. Each showing reloads the module list
 * from the project's listing; a click on a module queries it in the Package folder and fills the
 * command and function lists. The buttons turn the selection into ModuleItemName, and CancelClick
 * and reject both clear it, so any close other than accepting leaves the name empty.
 */
#include "scripteditors/dllmodules.h"

#include "common/runstate.h"
#include "platform/paths.h"
#include "scripteditors/pickerparts.h"
#include "scripteditors/scriptmodule.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace vrl {

namespace {

// A list with the given parent and object name.
QListWidget *list(QWidget *parent, const char *name)
{
    auto *box = new QListWidget(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Adds a tab whose only content is one list with 4-pixel margins; the list comes back through box
// and the tab page as the result.
QWidget *page(QTabWidget *tabs, const char *name, const QString &caption, QListWidget *&box, const char *boxName)
{
    auto *sheet = new QWidget(tabs);
    sheet->setObjectName(QLatin1String(name));
    box = list(sheet, boxName);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(box);
    tabs->addTab(sheet, caption);
    return sheet;
}

// The selected entry of a list; empty when none is selected.
QString selectedText(const QListWidget *box)
{
    // A current item that is not selected counts as nothing chosen.
    const QListWidgetItem *item = box->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace

Te_DllModuls::Te_DllModuls(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("e_DllModuls"));
    setWindowTitle(QStringLiteral("Навигатор Dll - модулей"));
    resize(480, 330);

    GroupBox1 = new QGroupBox(QStringLiteral("DLL Модули"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ListBox1 = list(GroupBox1, "ListBox1");
    auto *groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(ListBox1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = page(PageControl1, "TabSheet1", QStringLiteral("Команды"), ListBox2, "ListBox2");
    TabSheet2 = page(PageControl1, "TabSheet2", QStringLiteral("Функции"), ListBox3, "ListBox3");

    Button1 = pickerButton(this, "Button1", QStringLiteral("Принять"));
    Button2 = pickerButton(this, "Button2", QStringLiteral("Отмена"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    connect(ListBox1, &QListWidget::itemClicked, this, &Te_DllModuls::ListBox1Click);
    connect(Button1, &QPushButton::clicked, this, &Te_DllModuls::AcceptClick);
    connect(Button2, &QPushButton::clicked, this, &Te_DllModuls::CancelClick);

    auto *lists = new QHBoxLayout;
    // Modules take two fifths of the width and the tabs three fifths.
    lists->addWidget(GroupBox1, 2);
    lists->addWidget(PageControl1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
}

void Te_DllModuls::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Refilled on every showing, so modules added since the last opening appear; the command and
    // function lists keep their earlier contents.
    FormActivate();
}

void Te_DllModuls::FormActivate()
{
    ListBox1->clear();
    ListBox1->addItems(ListScriptModules(ProjectDir));
}

void Te_DllModuls::ListBox1Click()
{
    const QString name = selectedText(ListBox1);
    if (name.isEmpty())
        return;
    // The Package folder is found under the project directory whatever the case of its name, then
    // joined with the module's name.
    const QString path = joinPath(resolveCaseInsensitive(ProjectDir, QStringLiteral("Package")), name);
    const ScriptModuleInfo info = QueryScriptModule(path, name);
    // On a query error the message goes to the status bar and the command and function lists stay
    // as they were.
    if (!info.error.isEmpty()) {
        StatusBar1->showMessage(QStringLiteral("[Error]: ") + info.error);
        return;
    }
    StatusBar1->clearMessage();
    // Each list is replaced only when the module offers that kind, so a module offering none
    // leaves the previous module's entries in place.
    if (info.offersFunctions) {
        ListBox3->clear();
        ListBox3->addItems(info.functions);
    }
    if (info.offersCommands) {
        ListBox2->clear();
        ListBox2->addItems(info.commands);
    }
}

void Te_DllModuls::AcceptClick()
{
    const QString command = selectedText(ListBox2);
    const QString function = selectedText(ListBox3);
    // A command wins only when its tab is showing and something is selected there; otherwise a
    // selected function is taken, even from the hidden tab.
    if (PageControl1->currentWidget() == TabSheet1 && !command.isEmpty())
        ModuleItemName = command;
    else if (!function.isEmpty())
        ModuleItemName = function;
    else
        ModuleItemName.clear();   // nothing chosen: nothing to insert, never an earlier pick
    accept();
}

void Te_DllModuls::CancelClick()
{
    ModuleItemName.clear();
    // QDialog::reject is called directly because reject() here calls CancelClick.
    QDialog::reject();
}

void Te_DllModuls::reject()
{
    // Escape and the window's close button come through here, so they clear the name as "Отмена"
    // does.
    CancelClick();
}

} // namespace vrl
