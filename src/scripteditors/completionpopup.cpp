/*
 * Draws and drives the code editor's completion list. The delegate paints each entry's display
 * markup as styled runs in a row of fixed height. The pop-up is a child list of the editor that
 * never takes focus, so it reads the editor's key presses through an event filter. execute records
 * m_start, the document position where the typed text begins, and refilter rebuilds the rows from
 * m_entries on every cursor move while open. typedText ties both to the cursor staying in the same
 * block at or after m_start, and complete replaces the text from m_start to the cursor with the
 * chosen insert text.
 */
#include "scripteditors/completionpopup.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace vrl {

// --- delegate ----------------------------------------------------------------------------------

void CompletionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The selection decides both the background and, below, the pen of every run.
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    // Runs are drawn left to right from a 3-pixel indent, each starting where the previous run's
    // advance ended, so a bold run pushes the text after it right by its wider advance.
    int x = option.rect.left() + 3;
    for (const StyledRun &run : parseCompletionMarkup(index.data(CompletionPopup::DisplayRole).toString())) {
        QFont font = option.font;
        font.setBold(run.bold);
        font.setItalic(run.italic);
        font.setUnderline(run.underline);
        painter->setFont(font);
        // On the selection every run takes the selection's text colour, so none fades into it.
        if (selected)
            painter->setPen(option.palette.color(QPalette::HighlightedText));
        else
            painter->setPen(run.color.isValid() ? run.color : option.palette.color(QPalette::Text));
        // Metrics of the run's own font, so bold or italic widths are measured as drawn.
        const QFontMetrics metrics(font);
        // The rectangle reaches the row's right edge; text beyond it is cut off, and
        // TextSingleLine keeps it to one line.
        painter->drawText(QRect(x, option.rect.top(), option.rect.right() - x, option.rect.height()),
                          Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, run.text);
        x += metrics.horizontalAdvance(run.text);
    }
    painter->restore();
}

QSize CompletionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height is fixed at kItemHeight so that place() can size the pop-up as rows times
    // kItemHeight; the width stays the base delegate's.
    return {QStyledItemDelegate::sizeHint(option, index).width(), CompletionPopup::kItemHeight};
}

// --- pop-up ------------------------------------------------------------------------------------

CompletionPopup::CompletionPopup(QPlainTextEdit *editor) : QListWidget(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("CP"));
    setItemDelegate(new CompletionDelegate(this));
    // Neither the list nor its viewport takes focus, so the caret stays in the editor and key
    // presses reach eventFilter.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    // Starts hidden; isOpen is the same as being visible.
    hide();
    m_timer.setSingleShot(true);
    m_timer.setInterval(kTimerInterval);
    // The timer is single-shot and each "." restarts it, so only the last "." within
    // kTimerInterval ms opens the list.
    connect(&m_timer, &QTimer::timeout, this, &CompletionPopup::execute);
    connect(this, &QListWidget::itemDoubleClicked, this, &CompletionPopup::complete);
    // Every cursor move while open, including the editor's own typing, reruns the filter; while
    // hidden, cursor moves are ignored.
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (isOpen())
            refilter();
    });
    // The filter sits on the editor itself and receives its key presses and focus-out.
    m_editor->installEventFilter(this);
}

void CompletionPopup::execute()
{
    // Stopped so that a pending "." timeout does not open the list a second time after Ctrl+Space.
    m_timer.stop();
    const QTextCursor cursor = m_editor->textCursor();
    const CompletionContext context = completionContextAt(cursor.block().text(), cursor.positionInBlock());
    // Without a handler the current entries are offered as they stand; a handler returning false
    // keeps the pop-up closed and stops the timer.
    if (onExecute && !onExecute(context.word)) {
        cancel();
        return;
    }
    // The column in the block becomes a document position, so typedText and complete can compare
    // it with cursor.position(). Example: a block starting at 100 with filterStart 6 gives m_start
    // 106.
    m_start = cursor.block().position() + context.filterStart;
    refilter();
}

bool CompletionPopup::typedText(QString &text) const
{
    const QTextCursor cursor = m_editor->textCursor();
    const int blockStart = cursor.block().position();
    // The cursor is outside the stretch when it went back before m_start, or moved to a later
    // block, whose start then lies beyond m_start.
    if (cursor.position() < m_start || m_start < blockStart)
        return false;
    // Example: m_start 106, block start 100 and cursor at 109 give the three characters at columns
    // 6 to 8.
    text = cursor.block().text().mid(m_start - blockStart, cursor.position() - m_start);
    return true;
}

void CompletionPopup::refilter()
{
    QString typed;
    if (!typedText(typed)) {
        cancel();
        return;
    }
    // The rows are rebuilt on each call in m_entries' order; an empty typed text matches every
    // entry.
    clear();
    for (const CompletionItem &entry : std::as_const(m_entries))
        if (entry.insert.startsWith(typed, Qt::CaseInsensitive)) {
            auto *item = new QListWidgetItem(entry.insert, this);
            item->setData(DisplayRole, entry.display);
        }
    // With no match the pop-up closes instead of showing an empty list.
    if (count() == 0) {
        cancel();
        return;
    }
    // The first match is preselected so that Tab or Enter always has a row to complete.
    setCurrentRow(0);
    place();
    show();
    raise();
}

void CompletionPopup::place()
{
    // The height covers at most kVisibleRows rows plus the frame on both sides; more rows scroll.
    // Example: 12 matches give 8 * 20 pixels plus twice the frame width.
    const int rows = qMin(count(), kVisibleRows);
    const int height = rows * kItemHeight + 2 * frameWidth();
    const QRect caret = m_editor->cursorRect();
    // The caret rectangle is in viewport coordinates; mapping it to the editor puts the pop-up 2
    // pixels below the caret line in its parent's coordinates.
    const QPoint topLeft = m_editor->viewport()->mapTo(m_editor, caret.bottomLeft() + QPoint(0, 2));
    const QRect area = m_editor->rect();
    int y = topLeft.y();
    if (y + height > area.bottom()) {
        // No room below the line: above it.
        const int above = m_editor->viewport()->mapTo(m_editor, caret.topLeft()).y() - height - 2;
        // Never above the editor's top edge, even if the pop-up then covers the caret line.
        y = qMax(area.top(), above);
    }
    // x is held inside the editor so the 300-pixel pop-up stays within its right edge; when the
    // editor is narrower than kWidth the upper bound falls back to the left edge.
    const int x = qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - kWidth));
    setGeometry(x, y, kWidth, height);
}

void CompletionPopup::complete()
{
    QListWidgetItem *item = currentItem();
    QString typed;
    // Without a current row, or with the cursor outside the typed stretch, there is nothing to
    // replace, so the pop-up only closes.
    if (!item || !typedText(typed)) {
        cancel();
        return;
    }
    const QString insert = item->text();
    // Hidden before inserting, so the cursorPositionChanged that the insertion emits finds it
    // closed and does not refilter.
    hide();
    QTextCursor cursor = m_editor->textCursor();
    // Selects from the cursor back to m_start; insertText then replaces the typed text and leaves
    // the cursor after the insert text.
    cursor.setPosition(m_start, QTextCursor::KeepAnchor);
    cursor.insertText(insert);
    // Written back, because textCursor() returned a separate cursor object.
    m_editor->setTextCursor(cursor);
}

void CompletionPopup::cancel()
{
    // Stopping the timer too keeps a pending "." from reopening the list after Escape or focus
    // loss.
    m_timer.stop();
    hide();
}

QStringList CompletionPopup::shownInserts() const
{
    QStringList inserts;
    for (int i = 0; i < count(); ++i)
        inserts << item(i)->text();
    return inserts;
}

bool CompletionPopup::openKey(QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // Page keys move by the visible row count, arrows by one; the row is clamped to the list's
        // ends and does not wrap.
        const int step = key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ? kVisibleRows : 1;
        const int sign = key->key() == Qt::Key_Up || key->key() == Qt::Key_PageUp ? -1 : 1;
        setCurrentRow(qBound(0, currentRow() + sign * step, count() - 1));
        // Returning true keeps these keys from the editor, so its cursor does not move.
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        complete();
        return true;
    case Qt::Key_Escape:
        cancel();
        return true;
    default:
        break;
    }
    const QString text = key->text();
    // An end-of-token character first completes the selection and is then typed after it. Example:
    // typed "Vis" with "Visible" selected, then "." gives "Visible." and restarts the timer.
    if (text.size() == 1 && isEndOfTokenChar(text.at(0))) {
        complete();
        // The character is inserted here because returning true keeps the key event from the
        // editor.
        m_editor->textCursor().insertText(text);
        if (text == QLatin1String("."))
            m_timer.start();
        return true;
    }
    return false;   // typing goes on in the editor; the list follows the cursor
}

bool CompletionPopup::eventFilter(QObject *watched, QEvent *event)
{
    // Only the editor's events are examined; unless consumed they go on to QListWidget's filter.
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // While open, the pop-up consumes navigation and completion keys; openKey returns
            // false for the rest, which the editor then types.
            if (isOpen())
                return openKey(key);
            // Ctrl+Space with no other modifier opens the list at once and is not typed.
            if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
                execute();
                return true;
            }
            // While closed, a "." arms the timer and any other key that produces text drops a
            // pending open; keys without text, such as arrows or Shift, leave it running.
            if (key->text() == QLatin1String("."))
                m_timer.start();
            else if (!key->text().isEmpty())
                m_timer.stop();
        } else if (event->type() == QEvent::FocusOut) {
            // Losing focus closes the pop-up and drops a pending open; the event still reaches the
            // editor.
            cancel();
        }
    }
    return QListWidget::eventFilter(watched, event);
}

} // namespace vrl
