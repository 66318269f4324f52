/*
 * Builds the script text control, a plain-text editor with a line-number gutter. The gutter is a
 * child widget that holds no state of its own: its size hint and painting both call back into the
 * editor. The editor sets a left viewport margin as wide as the gutter and places the gutter in
 * that margin on resize. It then repaints or scrolls the gutter whenever the view reports an
 * update, so the numbers follow the text.
 */
#include "scripteditors/scripttextedit.h"

#include "common/helpfile.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QTextBlock>

namespace vrl {

class LineNumberGutter : public QWidget {
public:
    // The gutter is parented to the editor, so Qt deletes it with the editor.
    explicit LineNumberGutter(ScriptTextEdit *editor) : QWidget(editor), m_editor(editor)
    {
        setObjectName(QStringLiteral("Gutter"));
    }
    QSize sizeHint() const override { return {m_editor->gutterWidth(), 0}; }

protected:
    // Painting is delegated because only the editor can reach block geometry and the content
    // offset.
    void paintEvent(QPaintEvent *event) override { m_editor->paintGutter(event); }

private:
    ScriptTextEdit *m_editor;
};

ScriptTextEdit::ScriptTextEdit(QWidget *parent) : QPlainTextEdit(parent), m_gutter(new LineNumberGutter(this))
{
    setObjectName(QStringLiteral("SynEdit1"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(10);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab stop is 8 space widths, which in a fixed-pitch font lines tabs up with 8-column text.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
    // A new line count can add a digit, for example going from 99 to 100 lines, so the margin is
    // recomputed and the text shifts right.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(gutterWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, &ScriptTextEdit::updateGutter);
    // The initial call is needed because blockCountChanged does not fire for the first, empty
    // block.
    setViewportMargins(gutterWidth(), 0, 0, 0);
}

QStringList ScriptTextEdit::lines() const
{
    // An empty text yields one empty string, and a trailing newline yields a trailing empty line.
    return toPlainText().split(u'\n');
}

void ScriptTextEdit::setLines(const QStringList &lines)
{
    setPlainText(lines.join(u'\n'));
}

int ScriptTextEdit::gutterWidth() const
{
    // Counts the digits of the last line number. For example, 120 blocks give 3; with a '9' 8
    // pixels wide, the width is 4 + 24 + 3 = 31, and the floor of 10 applies only for very narrow
    // fonts.
    const int digits = int(QString::number(qMax(1, blockCount())).size());
    const int numbers = 4 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits + kGutterRightOffset;
    return qMax(kGutterMinWidth, numbers);
}

void ScriptTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The gutter sits at the left of the frame's contents, inside the viewport margin set for it,
    // and spans its full height.
    m_gutter->setGeometry(QRect(area.left(), area.top(), gutterWidth(), area.height()));
}

void ScriptTextEdit::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+F1 is the context-help key: it opens the user's guide.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::ControlModifier) {
        event->accept();
        OpenHelpFile(window());
        return;
    }
    if (event->key() == Qt::Key_F1) {
        // Ignoring plain F1 lets the event propagate to the parent window instead of being
        // consumed by the editor.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ScriptTextEdit::updateGutter(const QRect &rect, int dy)
{
    // A nonzero dy is a vertical scroll, and moving the pixels is enough; otherwise only the
    // requested strip of rows is repainted.
    if (dy)
        m_gutter->scroll(0, dy);
    else
        m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
}

void ScriptTextEdit::paintGutter(QPaintEvent *event)
{
    QPainter painter(m_gutter);
    QLinearGradient gradient(0, 0, m_gutter->width(), 0);
    gradient.setColorAt(0, palette().color(QPalette::Base));
    gradient.setColorAt(1, palette().color(QPalette::Button));
    painter.fillRect(event->rect(), gradient);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());

    QTextBlock block = firstVisibleBlock();
    // The block's document position is shifted by the content offset to get its y in viewport
    // coordinates, which matches the gutter because both start at the same top.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int lineHeight = fontMetrics().height();
    const int textRight = m_gutter->width() - kGutterRightOffset;
    // The loop stops at the first block below the damaged area, so only visible rows are walked.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, textRight, lineHeight, Qt::AlignRight, QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
    }
}

} // namespace vrl
