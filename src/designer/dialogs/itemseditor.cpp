/*
 * Edits a string list as lines of a memo. ShowEdit puts the items into the memo joined by
 * newlines, runs the dialog modally and copies the memo's lines back into the caller's list only
 * when OK accepted it. The Load and Save buttons open file dialogs that are made on their first
 * click and kept for later clicks. Loading replaces the memo's text with the file's lines, decoded
 * from Windows-1251. Saving encodes the memo's lines and writes them with writeFileAtomically.
 */
#include "designer/dialogs/itemseditor.h"

#include "common/modalhook.h"
#include "designer/guarded.h"
#include "designer/messages.h"
#include "designer/named.h"
#include "platform/files.h"
#include "text/cp1251.h"
#include "text/strings.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vrl {

namespace {



} // namespace

TItemsEditor::TItemsEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ItemsEditor"));
    setWindowTitle(QStringLiteral("Редактор списков"));
    resize(360, 300);
    Memo1 = named<QPlainTextEdit>("Memo1", this);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button1 = named<QPushButton>("Button1", QStringLiteral("Загрузить"), this);
    Button2 = named<QPushButton>("Button2", QStringLiteral("Сохранить"), this);
    Button3 = named<QPushButton>("Button3", QStringLiteral("ОК"), this);
    Button4 = named<QPushButton>("Button4", QStringLiteral("Отмена"), this);
    Button3->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    auto *column = new QVBoxLayout(this);
    column->addWidget(Memo1, 1);
    column->addLayout(buttons);
    // Load and Save run inside runGuarded. OK and Cancel only end the modal loop with a result,
    // and ShowEdit decides what that result does to the list.
    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { runGuarded([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
}

int TItemsEditor::ShowEdit(QStringList &items)
{
    Memo1->setPlainText(items.join(u'\n'));
    const int result = execModal(*this);
    // Only an accepted dialog replaces the items. Cancel, or closing the window, leaves the
    // caller's list with the entries it had.
    if (result == QDialog::Accepted)
        items = MemoLines();
    return result;
}

QStringList TItemsEditor::MemoLines() const
{
    return splitLines(Memo1->toPlainText());
}

void TItemsEditor::LoadFromFile(const QString &path)
{
    // The file is split into lines and joined again with newlines, so the memo shows one item per
    // line whatever line ends the file used.
    Memo1->setPlainText(splitLines(fromCp1251(readFileBytes(path))).join(u'\n'));
}

void TItemsEditor::SaveToFile(const QString &path) const
{
    // The text passes through the same line split that ShowEdit uses for its result, so the file
    // holds exactly the items that OK would return.
    writeFileAtomically(path, toCp1251(joinLines(MemoLines())));
}

void TItemsEditor::Button1Click()
{
    // The dialog made on the first click is kept in the field, so later clicks reuse it. The "Any
    // (*)" filter lets every file be chosen.
    if (!OpenDialog1)
        OpenDialog1 = newFileDialog(this, FileDialogKind::Open, "OpenDialog1", {QStringLiteral("Any (*)")});
    const QString path = runFileDialog(*OpenDialog1);
    // An empty path is taken as no choice, and the memo keeps its text.
    if (!path.isEmpty())
        LoadFromFile(path);
}

void TItemsEditor::Button2Click()
{
    if (!SaveDialog1)
        SaveDialog1 = newFileDialog(this, FileDialogKind::Save, "SaveDialog1", {QStringLiteral("Any (*)")});
    const QString path = runFileDialog(*SaveDialog1);
    if (!path.isEmpty())
        SaveToFile(path);
}

} // namespace vrl
