/*
 * Builds the editor window: a toolbar, a non-wrapping memo, and OK and Cancel. m_text is the
 * exchange value. showEvent copies it into the memo with "\n" breaks. done replaces it with the
 * memo's text in CR LF form when OK set m_ok, and with CancelValue otherwise, so Cancel, Escape
 * and closing the window all end as a cancel. Open and Save move the memo's lines to and from
 * Windows-1251 files through file dialogs made on first use.
 */
#include "common/klvtextdialogfrm.h"

#include "common/chooserglyphs.h"
#include "common/messages.h"
#include "platform/files.h"
#include "text/cp1251.h"
#include "text/strings.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace vrl {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// CR LF is replaced first, so it becomes one break and not two. "a\r\nb\rc" gives "a\nb\nc".
QString toMemoText(QString text)
{
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QToolButton *toolButton(QWidget *parent, const char *name, const QPixmap &glyph, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(25, 25);
    button->setIcon(glyph);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}


} // namespace

TKLVTextDialogFrm::TKLVTextDialogFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KLVTextDialogFrm"));
    setWindowTitle(QStringLiteral("Text editor"));
    setFont(QFont(QStringLiteral("Verdana")));
    resize(449, 300);
    setMinimumSize(449, 150);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    OpenBtn = toolButton(this, "OpenBtn", glyphs::open(), QStringLiteral("Open"));
    SaveBtn = toolButton(this, "SaveBtn", glyphs::save(), QStringLiteral("Save"));
    CutBtn = toolButton(this, "CutBtn", glyphs::cut(), QStringLiteral("Cut"));
    CopyBtn = toolButton(this, "CopyBtn", glyphs::copy(), QStringLiteral("Copy"));
    PasteBtn = toolButton(this, "PasteBtn", glyphs::paste(), QStringLiteral("Paste"));
    ClearBtn = toolButton(this, "ClearBtn", glyphs::clear(), QStringLiteral("Clear"));
    UndoBtn = toolButton(this, "UndoBtn", glyphs::undo(), QStringLiteral("Undo"));
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton *b : {OkBtn, CancelBtn}) {
        b->setFixedSize(89, 25);
        // Neither button becomes the dialog's default when it takes focus.
        b->setAutoDefault(false);
    }

    auto *tools = new QHBoxLayout;
    tools->setSpacing(2);
    for (QToolButton *b : {OpenBtn, SaveBtn, CutBtn, CopyBtn, PasteBtn, ClearBtn, UndoBtn})
        tools->addWidget(b);
    tools->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(tools);
    layout->addWidget(Memo, 1);
    layout->addLayout(buttons);

    // Only this button sets m_ok, and it does so before accept, since done reads it to tell OK
    // from any other way of closing.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        m_ok = true;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(OpenBtn, &QToolButton::clicked, this, &TKLVTextDialogFrm::openClicked);
    connect(SaveBtn, &QToolButton::clicked, this, &TKLVTextDialogFrm::saveClicked);
    connect(CutBtn, &QToolButton::clicked, Memo, &QPlainTextEdit::cut);
    connect(CopyBtn, &QToolButton::clicked, Memo, &QPlainTextEdit::copy);
    connect(PasteBtn, &QToolButton::clicked, Memo, &QPlainTextEdit::paste);
    connect(ClearBtn, &QToolButton::clicked, Memo, [this] {
        // Through the cursor, so that Undo brings the text back.
        QTextCursor cursor(Memo->document());
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    });
    connect(UndoBtn, &QToolButton::clicked, Memo, &QPlainTextEdit::undo);
}

void TKLVTextDialogFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The memo is reloaded from m_text each time the window shows, so setText before showing
    // decides what is edited. m_ok is cleared so an earlier OK cannot carry over.
    Memo->setPlainText(toMemoText(m_text));
    Memo->setFocus();
    m_ok = false;
}

void TKLVTextDialogFrm::done(int result)
{
    // With OK and lines "a" and "b", m_text becomes "a\r\nb"; any other close gives CancelValue.
    // m_ok is cleared so the next close counts as a cancel unless OK is pressed again.
    m_text = m_ok ? memoText() : CancelValue;
    m_ok = false;
    QDialog::done(result);
}

QString TKLVTextDialogFrm::memoText() const
{
    QString text = Memo->toPlainText();
    // The memo's plain text separates lines with "\n"; each becomes CR LF.
    text.replace(u'\n', kCrLf);
    return text;
}

// Bytes are decoded as Windows-1251, split into lines and joined with "\n". The result replaces
// the memo's whole text.
void TKLVTextDialogFrm::LoadFromFile(const QString &path)
{
    // Lines as the class library splits them: a final line break makes no empty last line.
    Memo->setPlainText(splitLines(fromCp1251(readFileBytes(path))).join(u'\n'));
}

void TKLVTextDialogFrm::SaveToFile(const QString &path)
{
    // The lines of the memo, each ended by CR LF.
    QString text = memoText();
    // An empty memo writes an empty file; otherwise the last line also gets CR LF, so lines "a"
    // and "b" are saved as "a\r\nb\r\n".
    if (!Memo->document()->isEmpty())
        text += kCrLf;
    writeFileAtomically(path, toCp1251(text));
}

QFileDialog *TKLVTextDialogFrm::OpenDialog()
{
    // Made once as a child of this form and kept, so later clicks reuse the same dialog object.
    if (!m_openDialog)
        m_openDialog = newFileDialog(this, FileDialogKind::Open, "OpenDialog",
                                     {QStringLiteral("Text files (*.txt)"), QStringLiteral("All (*)")});
    return m_openDialog;
}

QFileDialog *TKLVTextDialogFrm::SaveDialog()
{
    if (!m_saveDialog)
        m_saveDialog = newFileDialog(this, FileDialogKind::Save, "SaveDialog",
                                     {QStringLiteral("Text file (*.txt)"), QStringLiteral("All (*)")});
    return m_saveDialog;
}

void TKLVTextDialogFrm::openClicked()
{
    const QString path = runFileDialog(*OpenDialog());
    // An empty path means the dialog was cancelled. A device, pipe or socket gets the message and
    // is never read.
    if (!path.isEmpty() && !refusedAsSpecialFile(this, path))
        LoadFromFile(path);
}

void TKLVTextDialogFrm::saveClicked()
{
    QFileDialog *dialog = SaveDialog();
    QString path = runFileDialog(*dialog);
    if (path.isEmpty())
        return;
    // ".txt" is added only under the first filter, and only when the suffix is not exactly "txt".
    // "notes" becomes "notes.txt" and "notes.md" becomes "notes.md.txt". Because the check is
    // case-sensitive, "a.TXT" becomes "a.TXT.txt". Under "All (*)", "notes" stays as it is.
    const bool firstFilter = dialog->selectedNameFilter() == dialog->nameFilters().constFirst();
    if (firstFilter && QFileInfo(path).suffix().prepend(u'.') != QStringLiteral(".txt"))
        path += QStringLiteral(".txt");
    SaveToFile(path);
}

} // namespace vrl
