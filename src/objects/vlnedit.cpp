/*
 * Filters a line edit's input in two stages that share one numbered rule set. keyPressEvent asks
 * acceptsTypedChar about each typed character and swallows rejected ones. A 100 ms timer then runs
 * refilter, which rebuilds the whole text with refilteredText so pasted or assigned text follows
 * the same filter. The password mask is drawn through a proxy style that answers the
 * mask-character hint with the chosen character, and CharCase is reapplied after every text
 * change.
 */
#include "objects/vlnedit.h"

#include <QKeyEvent>
#include <QLocale>
#include <QProxyStyle>

#include "text/casefold.h"
#include "text/cp1251.h"

namespace vrl {

// Draws the password mask with the edit's own mask character.
class TVLNEdit::MaskStyle : public QProxyStyle {
public:
    // Replaced by putPasswordChar; the default only matters before a mask is set.
    QChar mask = u'*';
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return mask.unicode();
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLatin(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
// Windows-1251 codes 192..255 (А..я); Ё and ё lie outside.
bool isCyrillic(QChar c)
{
    return c.unicode() >= 0x80 && charToCp1251(c) >= 192;
}
// Backspace and Enter reach the filters as codes 8 and 13, so the character filters can let them
// through.
bool isBackspaceOrEnter(QChar c) { return c.unicode() == 8 || c.unicode() == 13; }

} // namespace

TVLNEdit::TVLNEdit(QWidget *parent)
    : QLineEdit(parent), DesignObject(this), m_maskStyle(new MaskStyle)
{
    // The proxy style is what supplies the password character, so the edit must use it from the
    // start.
    setStyle(m_maskStyle);
    setGeometry(20, 20, 121, 21);
    putColor(clWindow);
    m_refilterTimer = new QTimer(this);
    m_refilterTimer->setInterval(100);
    connect(m_refilterTimer, &QTimer::timeout, this, &TVLNEdit::refilter);
    // The timer runs for the whole life of the edit, even with filter 0, where refilter returns at
    // once.
    m_refilterTimer->start();
    // applyCharCase's own setText fires textChanged again, but the text is then already converted,
    // so the second run changes nothing.
    connect(this, &QLineEdit::textChanged, this, [this] { applyCharCase(); });
}

TVLNEdit::~TVLNEdit()
{
    // A widget does not own its style: detach it before it goes.
    setStyle(nullptr);
    // The widget must have let go of the style first, or it would keep a pointer to a deleted
    // style.
    delete m_maskStyle;
}

QChar TVLNEdit::decimalSeparator()
{
    bool ok = false;
    QLocale().toDouble(QStringLiteral("2,2"), &ok);
    return ok ? u',' : u'.';
}

bool TVLNEdit::acceptsTypedChar(int filter, QChar c, const QString &text, int position, QChar sep)
{
    // The position is the start of the selection when there is one, since typing replaces the
    // selection.
    const bool atStart = position == 0;
    // A minus is allowed only at position 0 and only once: with text "-5", typing '-' at 0 is
    // refused.
    const bool minusOk = atStart && !text.contains(u'-');      // filter 1's minus rule
    // A separator is allowed only after the first position and only once: with "12" and the caret
    // at 2, ',' is taken, a second ',' is not.
    const bool sepOk = !atStart && !text.contains(sep);        // filter 4's separator rule
    const ushort code = c.unicode();
    switch (filter) {
    case 1:
        if (c == u'-')
            return minusOk;
        return isBackspaceOrEnter(c) || isDigit(c);
    case 2:
        return isDigit(c);
    case 3:
        // Filter 3 needs a leading minus: at position 0 only '-' is taken, and nowhere else.
        if (atStart)
            return c == u'-' && minusOk;
        if (c == u'-')
            return false;
        return isBackspaceOrEnter(c) || isDigit(c);
    case 4:
        if (c == sep)
            return sepOk;
        if (c == u'-')
            return minusOk;
        return isBackspaceOrEnter(c) || isDigit(c);
    case 5:
        if (c == sep)
            return sepOk;
        return isBackspaceOrEnter(c) || isDigit(c);
    case 6:
        // Filter 6 is filter 3 plus one decimal separator after the start.
        if (atStart)
            return c == u'-' && minusOk;
        if (c == sep)
            return sepOk;
        if (c == u'-')
            return false;
        return isBackspaceOrEnter(c) || isDigit(c);
    case 7:
        return isBackspaceOrEnter(c) || c == u' ' || isLatin(c) || isCyrillic(c);
    case 8:
        return isBackspaceOrEnter(c) || c == u' ' || isCyrillic(c);
    case 9:
        return isBackspaceOrEnter(c) || c == u' ' || isLatin(c);
    case 10:
        // '@' is refused as the first character and when the text already has one.
        if (c == u'@' && (atStart || text.contains(u'@')))
            return false;
        if (atStart && (c == u'-' || c == u'.' || c == u'_'))
            return false;
        // Codes below 8 or above 127 are refused first, so only ASCII can pass the list that
        // follows.
        if (code < 8 || code > 127)
            return false;
        return isBackspaceOrEnter(c) || c == u'-' || c == u'.' || isDigit(c) || c == u'@'
               || isLatin(c) || c == u'_';
    case 11:
    case 12:
        if (code < 8 || code > 127)
            return false;
        return isBackspaceOrEnter(c) || isDigit(c) || isLatin(c) || c == u'_';
    default:
        // Filter 0 and values above 12 accept everything.
        return true;
    }
}

QString TVLNEdit::refilteredText(int filter, const QString &text, QChar sep)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The rules for the first place look at the source index, not at the length of the text
        // kept so far.
        const bool first = i == 0;
        bool keep = true;
        switch (filter) {
        case 1: keep = isDigit(c) || (first && c == u'-'); break;
        case 2: keep = isDigit(c); break;
        case 3: keep = first ? c == u'-' : isDigit(c); break;
        // Filter 4 lets the first character be a minus or a digit and keeps every separator after
        // it; only typing limits it to one.
        case 4: keep = first ? (c == u'-' || isDigit(c)) : (isDigit(c) || c == sep); break;
        case 5: keep = first ? isDigit(c) : (isDigit(c) || c == sep); break;
        case 6: keep = first ? c == u'-' : (isDigit(c) || c == sep); break;
        case 7: keep = c == u' ' || isLatin(c) || isCyrillic(c); break;
        case 8: keep = c == u' ' || isCyrillic(c); break;
        case 9: keep = c == u' ' || isLatin(c); break;
        case 10:
            // The range from '@' to 'Z' takes '@' and capital letters together, so later
            // characters may be '@'.
            keep = first ? (isDigit(c) || isLatin(c))
                         : (c == u'-' || c == u'.' || isDigit(c) || (c >= u'@' && c <= u'Z')
                            || c == u'_' || (c >= u'a' && c <= u'z'));
            break;
        case 11:
        case 12: keep = isDigit(c) || isLatin(c) || c == u'_'; break;
        default: break;
        }
        if (keep)
            out += c;
    }
    return out;
}

void TVLNEdit::refilter()
{
    // Values above 12 are stored by putFilter but filter nothing, so they return here like 0.
    if (m_filter == 0 || m_filter > 12)
        return;
    const QString current = text();
    // The mask follows the filter only while there is text to examine.
    if (!current.isEmpty()) {
        // Filter 12 forces a '*' mask; other filters clear only a '*' mask, so a different mask
        // character set by hand stays.
        if (m_filter == 12)
            putPasswordChar(QStringLiteral("*"));
        else if (m_passwordChar == QLatin1String("*"))
            putPasswordChar(QString());
    }
    const QString filtered = refilteredText(m_filter, current, decimalSeparator());
    // setText is skipped when nothing changed, so the timer does not fire textChanged or move the
    // caret every 100 ms.
    if (filtered != current)
        setText(filtered);
}

void TVLNEdit::keyPressEvent(QKeyEvent *event)
{
    // Keys held with Ctrl or Alt skip the filter, so shortcuts such as copy and paste still reach
    // the edit.
    if (m_filter >= 1 && m_filter <= 12 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QChar c;
        if (event->key() == Qt::Key_Backspace)
            c = QChar(8);
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            c = QChar(13);
        else if (!event->text().isEmpty() && event->text().at(0).unicode() >= 32)
            c = event->text().at(0);
        if (!c.isNull()) {
            const int position = hasSelectedText() ? selectionStart() : cursorPosition();
            if (!acceptsTypedChar(m_filter, c, text(), position, decimalSeparator())) {
                // Accepting the event without calling the base swallows the key, so the character
                // is never inserted.
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TVLNEdit::putCharCase(vcl::TEditCharCase v)
{
    m_charCase = v;
    applyCharCase();
}

void TVLNEdit::applyCharCase()
{
    if (m_charCase == vcl::ecNormal)
        return;
    const QString t = text();
    const QString converted = m_charCase == vcl::ecUpperCase ? upperCase(t) : lowerCase(t);
    if (converted != t) {
        const int pos = cursorPosition();
        setText(converted);
        // The caret goes back to where it was, since setText would move it to the end.
        setCursorPosition(pos);
    }
}

void TVLNEdit::putAutoSize(bool v)
{
    m_autoSize = v;
    // Only the height follows the font; the width stays as set.
    if (v)
        resize(width(), sizeHint().height());
}

void TVLNEdit::fontChanged()
{
    if (m_autoSize)
        resize(width(), sizeHint().height());
}

void TVLNEdit::putPasswordChar(const QString &v)
{
    // Only the first character counts; an empty string or a null character turns the mask off.
    m_passwordChar = v.left(1);
    if (m_passwordChar.isEmpty() || m_passwordChar.at(0).isNull()) {
        m_passwordChar.clear();
        setEchoMode(Normal);
    } else {
        // The proxy style answers the mask hint with this character on the next paint.
        m_maskStyle->mask = m_passwordChar.at(0);
        setEchoMode(Password);
    }
    update();
}

} // namespace vrl
