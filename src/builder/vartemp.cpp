/*
 * A dialog for editing the project's environment folders, built entirely in code. Every handler
 * works on one shared `EnvironmentFolders` object, by default `ProjectEnvironmentFolders()`.
 * Handlers pass it, with the project folder from `projectDir`, to the add, change, delete and copy
 * functions. Each showing rereads the lists with `readVarPath`, and the Close button writes them
 * back with `writeVarPath`. Messages are gathered into one list and shown in a single warning box;
 * a question first shows whatever has gathered so far.
 */
#include "builder/vartemp.h"

#include "common/messages.h"
#include "platform/desktop.h"
#include "platform/paths.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace vrl {

// `folders` points at the shared lists before any widget exists. The grid has six rows: data
// folder, list, name, folder, then two rows of three buttons.
TVar_Temp::TVar_Temp(QWidget *parent)
    : QDialog(parent)
    , folders(&ProjectEnvironmentFolders())
{
    setObjectName(QStringLiteral("Var_Temp"));
    setWindowTitle(QStringLiteral("Переменные среды"));
    auto *grid = new QGridLayout(this);
    auto label = [this](const char *name, const QString &caption) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    Edit1 = new QLineEdit(QStringLiteral("Data"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn4 = button("BitBtn4", QStringLiteral("Открыть"));
    grid->addWidget(label("Label1", QStringLiteral("Папка данных:")), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(BitBtn4, 0, 2);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *n1 = new QAction(QStringLiteral("Удалить"), ListBox1);
    n1->setObjectName(QStringLiteral("N1"));
    ListBox1->addAction(n1);
    grid->addWidget(ListBox1, 1, 0, 1, 3);

    Edit2 = new QLineEdit(QStringLiteral("MyDir"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    grid->addWidget(label("Label2", QStringLiteral("Имя:")), 2, 0);
    grid->addWidget(Edit2, 2, 1, 1, 2);
    sDirectoryEdit1 = new QLineEdit(QStringLiteral("/"), this);
    sDirectoryEdit1->setObjectName(QStringLiteral("sDirectoryEdit1"));
    Button3 = button("Button3", QStringLiteral("..."));
    grid->addWidget(label("Label3", QStringLiteral("Папка:")), 3, 0);
    grid->addWidget(sDirectoryEdit1, 3, 1);
    grid->addWidget(Button3, 3, 2);

    BitBtn1 = button("BitBtn1", QStringLiteral("Добавить"));
    BitBtn5 = button("BitBtn5", QStringLiteral("Изменить"));
    BitBtn2 = button("BitBtn2", QStringLiteral("Удалить"));
    BitBtn6 = button("BitBtn6", QStringLiteral("Открыть копию"));
    BitBtn3 = button("BitBtn3", QStringLiteral("Копировать все!"));
    Button1 = button("Button1", QStringLiteral("Закрыть"));
    grid->addWidget(BitBtn1, 4, 0);
    grid->addWidget(BitBtn5, 4, 1);
    grid->addWidget(BitBtn2, 4, 2);
    grid->addWidget(BitBtn6, 5, 0);
    grid->addWidget(BitBtn3, 5, 1);
    grid->addWidget(Button1, 5, 2);

    // Selecting a row fills the name and folder edits. The list's "Удалить" context action and
    // `BitBtn2` run the same handler.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(n1, &QAction::triggered, this, [this] { BitBtn2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Runs last because `reload` writes to `ListBox1` and `Edit1`. `projectDir` cannot be set yet,
    // so `dir()` is empty and nothing is read here; the lists are filled on the first showing.
    FormCreate();
}

QString TVar_Temp::dir() const
{
    // Empty when no `projectDir` callback has been set, which the handlers treat as no open
    // project.
    return projectDir ? projectDir() : QString();
}

void TVar_Temp::refreshList()
{
    ListBox1->clear();
    // Rebuilt straight from `names`, so row i of the list is index i of both `names` and `paths`.
    // `ListBox1Click`, `BitBtn2Click` and `BitBtn6Click` rely on that.
    ListBox1->addItems(folders->names);
}

void TVar_Temp::tell(const QStringList &messages)
{
    if (!messages.isEmpty())
        messageBox(this, windowTitle(), messages.join(u'\n'), QMessageBox::Ok, QMessageBox::Warning);
}

void TVar_Temp::reload()
{
    QStringList messages;
    // The list and the data folder edit change only when reading succeeds; any messages are shown
    // either way.
    if (!dir().isEmpty() && readVarPath(dir(), *folders, &messages)) {
        refreshList();
        Edit1->setText(folders->dataFolderName);
    }
    tell(messages);
}

void TVar_Temp::FormCreate()
{
    // Clears the shared lists themselves, not a copy, so the build pre-pass sees them empty until
    // the next read.
    folders->dataFolderName = QStringLiteral("Data");
    folders->clear();
    reload();
}

void TVar_Temp::FormActivate()
{
    reload();
}

void TVar_Temp::showEvent(QShowEvent *event)
{
    // Rereads before the dialog appears, so every showing starts from what the project holds.
    FormActivate();
    QDialog::showEvent(event);
}

void TVar_Temp::report(EnvEditResult result, const QStringList &messages)
{
    // `Duplicate` only beeps. `NotCopied` adds a line saying the list is unchanged. `Done` and the
    // other results show just the gathered messages.
    switch (result) {
    case EnvEditResult::Duplicate:
        QApplication::beep();
        break;
    case EnvEditResult::NoProject:
        tell({QStringLiteral("Проект не открыт.")});
        break;
    case EnvEditResult::BadName:
        tell({QStringLiteral("Имя и последняя часть пути папки должны быть именами папок.")});
        break;
    case EnvEditResult::NotCopied:
        tell(messages + QStringList{QStringLiteral("Список папок среды не изменен.")});
        break;
    default:
        tell(messages);
        break;
    }
}

void TVar_Temp::checkDataFolderName()
{
    const QString typed = Edit1->text();
    const QString refusal = dataFolderRefusal(typed);
    if (refusal.isEmpty())
        return;
    // The refused text is replaced before the message, so handlers that call this and then read
    // `Edit1` get the corrected name.
    Edit1->setText(checkedDataFolderName(typed));
    tell({refusal});
}

void TVar_Temp::ListBox1Click()
{
    const int i = ListBox1->currentRow();
    if (i < 0 || i >= folders->count())
        return;
    const QString name = folders->names.at(i);
    // Drops the first and last characters of the stored name, e.g. "%MyDir%" gives "MyDir".
    Edit2->setText(name.mid(1, name.size() - 2));
    sDirectoryEdit1->setText(folders->paths.at(i));
}

void TVar_Temp::Button3Click()
{
    const QString folder = fileDialog(this, FileDialogKind::Folder, QStringLiteral("SelectDirectory"), QString(),
                                      sDirectoryEdit1->text());
    if (!folder.isEmpty())
        sDirectoryEdit1->setText(folder);
}

EnvQuestion TVar_Temp::askFirst(QStringList &messages)
{
    // Holds `messages` by reference, so the question must be used only while the caller's list
    // still exists. Each handler here keeps it within its own body. "No" is the default button.
    return [this, &messages](const QString &text) {
        // What was told before comes first: the question is about what follows.
        tell(messages);
        messages.clear();
        return messageBox(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                          QMessageBox::No)
            == QMessageBox::Yes;
    };
}

void TVar_Temp::BitBtn1Click()
{
    checkDataFolderName();
    QStringList messages;
    const EnvEditResult result = addEnvironmentFolder(dir(), *folders, Edit1->text(), Edit2->text(),
                                                      sDirectoryEdit1->text(), &messages, askFirst(messages));
    // On any other result the shown list is left as it was.
    if (result == EnvEditResult::Done)
        refreshList();
    report(result, messages);
}

void TVar_Temp::BitBtn5Click()
{
    checkDataFolderName();
    QStringList messages;
    const EnvEditResult result = changeEnvironmentFolder(dir(), *folders, ListBox1->currentRow(), Edit1->text(),
                                                         Edit2->text(), sDirectoryEdit1->text(), &messages,
                                                         askFirst(messages));
    if (result == EnvEditResult::Done)
        refreshList();
    report(result, messages);
}

void TVar_Temp::BitBtn2Click()
{
    const int i = ListBox1->currentRow();
    QStringList messages;
    if (deleteEnvironmentFolder(dir(), *folders, i, &messages, askFirst(messages)) == EnvEditResult::Done)
        delete ListBox1->takeItem(i);
    tell(messages);
}

void TVar_Temp::BitBtn6Click()
{
    const int i = ListBox1->currentRow();
    if (i < 0 || i >= folders->count() || dir().isEmpty())
        return;
    // Uses the data folder name held in `folders`, not the text currently in `Edit1`.
    openWithDesktop(envCopyFolder(dir(), folders->dataFolderName, folders->paths.at(i)));
}

void TVar_Temp::BitBtn4Click()
{
    if (dir().isEmpty())
        return;
    // Opens the checked form of the typed name without changing `Edit1`.
    openWithDesktop(joinPath(dir(), checkedDataFolderName(Edit1->text())));
}

void TVar_Temp::BitBtn3Click()
{
    checkDataFolderName();
    QStringList messages;
    const EnvQuestion ask = askFirst(messages);
    // The same question serves both the extra-folders prompt, with its text built by
    // `envExtraQuestionText`, and the copy's other questions, so earlier messages are shown before
    // either one.
    copyAllEnvironmentFolders(
        dir(), *folders, Edit1->text(),
        [&ask](const QString &dataFolder, const QStringList &extra) { return ask(envExtraQuestionText(dataFolder, extra)); },
        &messages, ask);
    tell(messages);
}

void TVar_Temp::Button1Click()
{
    checkDataFolderName();
    // The lists and typed data folder name are written only through this button; closing the
    // window any other way skips the write.
    writeVarPath(dir(), *folders, Edit1->text());
    close();
}

} // namespace vrl
