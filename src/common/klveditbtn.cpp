/*
 * Implements a compound field: a line edit with a narrow tool button on its right. Properties read
 * and write the two children directly, except the two colours, which are stored here and applied
 * to the edit's palette. Key events on the edit pass through an event filter into the virtual
 * EditKey methods, and button clicks go to ButtonClick, so subclasses can extend or swallow them.
 * resizeEvent lays out the children, and fitHeight keeps the field as high as the edit.
 */
#include "common/klveditbtn.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace vrl {

TKLVEditBtn::TKLVEditBtn(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    // The edit and the button are parts of the field, no components of its window: left
    // unnamed, a language file reaches the field's texts through the field alone.
    // Fonts are set here, not taken from the parent.
    QFont font(QStringLiteral("Verdana"));
    setFont(font);
    m_edit->setFont(font);
    font.setBold(true);
    m_button->setFont(font);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_edit->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, [this] { ButtonClick(); });
    // Focus given to the field goes to the edit.
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyColors();
    // The height is first fixed to the edit's; only then is the width set to 130.
    fitHeight();
    resize(DefaultWidth, height());
}

QString TKLVEditBtn::getText() const
{
    return m_edit->text();
}

void TKLVEditBtn::putText(const QString &text)
{
    m_edit->setText(text);
    // Shown from its start, as an edit given a text shows it.
    m_edit->setCursorPosition(0);
}

QString TKLVEditBtn::getCaption() const
{
    return m_button->text();
}

void TKLVEditBtn::putCaption(const QString &caption)
{
    m_button->setText(caption);
}

QFont TKLVEditBtn::getFont() const
{
    return m_edit->font();
}

void TKLVEditBtn::putFont(const QFont &font)
{
    m_edit->setFont(font);
    // A new font changes the edit's height, so the field's fixed height is fitted again.
    fitHeight();
}

void TKLVEditBtn::putFontColor(TColor color)
{
    m_fontColor = color;
    applyColors();
}

void TKLVEditBtn::putColor(TColor color)
{
    m_color = color;
    applyColors();
}

bool TKLVEditBtn::getReadOnly() const
{
    return m_edit->isReadOnly();
}

void TKLVEditBtn::putReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

bool TKLVEditBtn::getEnabled() const
{
    // isEnabledTo(this) reports the edit's own setting. It is true even while the field itself or
    // one of its parents is disabled.
    return m_edit->isEnabledTo(this);
}

void TKLVEditBtn::putEnabled(bool enabled)
{
    m_edit->setEnabled(enabled);
    m_button->setEnabled(enabled);
}

QCursor TKLVEditBtn::getCursor() const
{
    return m_edit->cursor();
}

void TKLVEditBtn::putCursor(const QCursor &cursor)
{
    m_edit->setCursor(cursor);
}

QCursor TKLVEditBtn::getCursorBtn() const
{
    return m_button->cursor();
}

void TKLVEditBtn::putCursorBtn(const QCursor &cursor)
{
    m_button->setCursor(cursor);
}

void TKLVEditBtn::putGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    m_button->setIcon(QIcon(glyph));
    m_button->setIconSize(glyph.size());
    // A glyph replaces the caption. Setting a null pixmap brings the caption back.
    m_button->setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

bool TKLVEditBtn::getFlat() const
{
    return m_button->autoRaise();
}

void TKLVEditBtn::putFlat(bool flat)
{
    m_button->setAutoRaise(flat);
}

QSize TKLVEditBtn::sizeHint() const
{
    return {DefaultWidth, m_edit->sizeHint().height()};
}

QSize TKLVEditBtn::minimumSizeHint() const
{
    // The minimum is the 17-pixel button plus 8 pixels of edit, 25 in all.
    return {ButtonWidth + 8, m_edit->sizeHint().height()};
}

void TKLVEditBtn::ButtonClick()
{
    // The flag is cleared before the signal, so abortButtonClick called from a handler affects
    // this click only.
    m_clickAborted = false;
    emit buttonClicked();
}

void TKLVEditBtn::EditKeyPress(QChar &key)
{
    emit keyPressed(key);
}

void TKLVEditBtn::EditKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    emit keyDown(key, shift);
}

void TKLVEditBtn::EditKeyUp(int &key, Qt::KeyboardModifiers shift)
{
    emit keyUp(key, shift);
}

bool TKLVEditBtn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        int key = keyEvent->key();
        // The key is passed by reference. If an override sets it to 0, the event is swallowed and
        // the edit never sees it.
        EditKeyDown(key, keyEvent->modifiers());
        if (key == 0)
            return true;
        const QString text = keyEvent->text();
        // Only events carrying exactly one character reach EditKeyPress; keys without text and
        // multi-character input skip it.
        if (text.size() == 1 && !text.front().isNull()) {
            QChar c = text.front();
            EditKeyPress(c);
            // A character set to null by an override swallows the event as well.
            if (c.isNull())
                return true;
        }
    } else if (watched == m_edit && event->type() == QEvent::KeyRelease) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // Auto-repeated releases are skipped, so each physical release gives one keyUp.
        if (!keyEvent->isAutoRepeat()) {
            int key = keyEvent->key();
            EditKeyUp(key, keyEvent->modifiers());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TKLVEditBtn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    // The edit takes all but the rightmost 17 pixels and never gets a negative width. At 130 wide,
    // the edit is 113 pixels and the button starts at x 113.
    m_edit->setGeometry(0, 0, qMax(0, w - ButtonWidth), h);
    m_button->setGeometry(w - ButtonWidth, 0, ButtonWidth, h);
}

void TKLVEditBtn::fitHeight()
{
    setFixedHeight(m_edit->sizeHint().height());
}

void TKLVEditBtn::applyColors()
{
    QPalette palette = m_edit->palette();
    // The background role takes the field colour and the text role the font colour.
    palette.setColor(QPalette::Base, toQColor(m_color));
    palette.setColor(QPalette::Text, toQColor(m_fontColor));
    m_edit->setPalette(palette);
}

} // namespace vrl
