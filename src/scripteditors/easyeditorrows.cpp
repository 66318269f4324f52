// The event editor's row commands: delete, copy, cut, paste and the moves, all through the
// system clipboard; moving rows with Ctrl and the mouse; dropping a dragged button into the
// list.
#include "scripteditors/easyeditor.h"

#include "text/strings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace vrl {

namespace {

// Attempts at the clipboard before a command gives up and changes nothing.
constexpr int kClipboardAttempts = 10;

} // namespace

// --- selection -----------------------------------------------------------------------------------

QList<int> TEasyEditor::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : L->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TEasyEditor::ItemIndex() const
{
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst();
}

void TEasyEditor::SetItemIndex(int index)
{
    L->clearSelection();
    if (QTreeWidgetItem *item = index >= 0 ? L->topLevelItem(index) : nullptr)
        L->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// --- commands ------------------------------------------------------------------------------------

void TEasyEditor::DeleteRows()
{
    const int index = ItemIndex();
    const QList<int> rows = SelectedRows();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        delete L->takeTopLevelItem(*it);
        if (*it < EditorLines.size())
            EditorLines.removeAt(*it);
    }
    SetItemIndex(index);
}

bool TEasyEditor::CopyRows()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return false;
    QString text;
    for (int row : rows)
        text += EditorLines.value(row) + QStringLiteral("\r\n");
    for (int attempt = 0; attempt < kClipboardAttempts; ++attempt)
        if (ClipboardWrite(text))
            return true;
    return false;
}

void TEasyEditor::CutRows()
{
    if (CopyRows())
        DeleteRows();
}

void TEasyEditor::PasteRows()
{
    QStringList lines;
    for (const QString &line : splitLines(QGuiApplication::clipboard()->text()))
        if (!trim(line).isEmpty())
            lines << line;
    const int index = ItemIndex();
    L->clearSelection();
    const auto selectRow = [this](int row) {
        if (QTreeWidgetItem *item = L->topLevelItem(row))
            item->setSelected(true);
    };
    if (index >= 0) {
        // From the last to the first, each before row `index`: they keep their order.
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            const int before = L->topLevelItemCount();
            InsertCommand(*it, false, true, index);
            if (L->topLevelItemCount() > before)
                selectRow(index);
        }
        if (QTreeWidgetItem *first = L->topLevelItem(index))
            L->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    } else {
        for (const QString &line : std::as_const(lines)) {
            const int before = L->topLevelItemCount();
            InsertCommand(line, false, true, -1);
            if (L->topLevelItemCount() > before)
                selectRow(before);
        }
    }
}

void TEasyEditor::MoveRowsUp()
{
    const int first = ItemIndex();
    if (first <= 0 || !CopyRows())
        return;
    DeleteRows();
    SetItemIndex(first - 1);
    PasteRows();
}

void TEasyEditor::MoveRowsDown()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty() || !CopyRows())
        return;
    DeleteRows();
    // After the cut the row below the last selected one stands `rows.size()` rows higher;
    // the rows go in after it.
    SetItemIndex(rows.constLast() + 2 - int(rows.size()));
    PasteRows();
}

// --- mouse ---------------------------------------------------------------------------------------

// The row at that height of the list (whole rows: the column does not matter); -1 when none.
int TEasyEditor::rowAt(const QPoint &viewportPos) const
{
    const QTreeWidgetItem *item = L->itemAt(QPoint(1, viewportPos.y()));
    return item ? L->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
}

bool TEasyEditor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == L && type == QEvent::KeyPress) {
        m_keyShift = static_cast<QKeyEvent *>(event)->modifiers();
    } else if (watched == L->viewport()
               && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                   || type == QEvent::MouseMove)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            return listMousePress(mouse->position().toPoint());
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            return listMouseRelease(mouse->position().toPoint());
        if (type == QEvent::MouseMove) {
            if (m_dropArmed) {
                dropAt(mouse->position().toPoint());
                return true;
            }
            // While rows are carried, dragging selects nothing.
            return m_ctrlMoving && mouse->buttons() != Qt::NoButton;
        }
    } else if (auto *button = qobject_cast<QToolButton *>(watched)) {
        // The page buttons: a press starts a drag into the list.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                if (type == QEvent::MouseButtonPress)
                    buttonPressed(button);
                else
                    buttonReleased();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TEasyEditor::listMousePress(const QPoint &pos)
{
    m_pressRow = SelectedRows().isEmpty() ? -2 : rowAt(pos);
    m_ctrlMoving = m_keyShift.testFlag(Qt::ControlModifier) && m_pressRow >= 0;
    return false;
}

bool TEasyEditor::listMouseRelease(const QPoint &pos)
{
    bool moved = false;
    if (m_keyShift.testFlag(Qt::ControlModifier)) {
        const int releaseRow = rowAt(pos);
        const bool everyRow = SelectedRows().size() == L->topLevelItemCount();
        if (!everyRow && m_pressRow >= 0 && releaseRow >= 0 && releaseRow != m_pressRow) {
            moveRowsTo(releaseRow);
            moved = true;
        }
    }
    m_keyShift = {};
    m_pressRow = -2;
    m_ctrlMoving = false;
    return moved;
}

// Released above the press row the rows go in before the release row, below it after that
// row; rows cut from above the release row are counted off.
void TEasyEditor::moveRowsTo(int releaseRow)
{
    const QList<int> rows = SelectedRows();
    const auto above = [&rows](int row, bool including) {
        return int(std::count_if(rows.begin(), rows.end(), [&](int r) { return including ? r <= row : r < row; }));
    };
    const int target = releaseRow < m_pressRow ? releaseRow - above(releaseRow, false)
                                               : releaseRow - above(releaseRow, true) + 1;
    if (!CopyRows())
        return;
    DeleteRows();
    SetItemIndex(target);
    PasteRows();
}

// --- dragging buttons ----------------------------------------------------------------------------

void TEasyEditor::buttonPressed(QToolButton *button)
{
    if (!m_dragCursor)
        QGuiApplication::setOverrideCursor(Qt::DragCopyCursor);
    m_dragCursor = true;
    m_pressedButton = button;
}

void TEasyEditor::buttonReleased()
{
    if (m_dragCursor)
        QGuiApplication::restoreOverrideCursor();
    m_dragCursor = false;
    if (!m_pressedButton)
        return;
    m_dropArmed = true;
    DropTimer->start();
}

void TEasyEditor::disarmDrop()
{
    m_dropArmed = false;
    DropTimer->stop();
}

void TEasyEditor::dropAt(const QPoint &pos)
{
    disarmDrop();
    const QToolButton *button = m_pressedButton;
    m_pressedButton = nullptr;
    if (const EasyControl *control = button ? FindEasyControl(button->objectName()) : nullptr)
        RunButton(*control, rowAt(pos));
}

} // namespace vrl
