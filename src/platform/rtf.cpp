#include "platform/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <optional>

#include "text/cp1251.h"
#include "text/exceptions.h"

namespace vrl::rtf {

// Runs are joined with nothing between them and paragraphs with '\n', so two empty paragraphs give
// "\n".
QString Document::plainText() const
{
    QStringList lines;
    for (const Paragraph &p : paragraphs) {
        QString line;
        for (const Run &r : p.runs)
            line += r.text;
        lines << line;
    }
    return lines.join(u'\n');
}

bool isRtf(const QByteArray &data)
{
    // Only the exact, case-sensitive prefix is checked, so leading whitespace makes the data count
    // as not rich text.
    return data.startsWith("{\\rtf");
}

namespace {

// Text goes into paragraphs, Skip drops everything, FontTable collects font names, and ColorTable
// reacts only to ';' and the colour words.
enum class Destination { Text, Skip, FontTable, ColorTable };

struct GroupState {
    CharFormat format;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
};

class Reader {
public:
    explicit Reader(const QByteArray &data) : m_data(data) {}

    Document run()
    {
        if (!isRtf(m_data))
            throw EReadError(QStringLiteral("The data is not rich text."));
        while (m_pos < m_data.size()) {
            const char c = m_data.at(m_pos++);
            if (c == '{') {
                if (m_stack.size() >= MaxNesting)
                    throw EReadError(QStringLiteral("Rich text nests too deeply."));
                // m_groupStart marks the next token as the first one in the group, which is the
                // only place where \* counts.
                m_stack.append(m_stack.isEmpty() ? GroupState{} : m_stack.last());
                m_groupStart = true;
                continue;
            }
            if (m_stack.isEmpty())
                break;   // whatever follows the outermost group is not ours
            if (c == '}') {
                closeGroup();
                // Closing the outermost group ends the parse: trailing bytes are ignored and the
                // pending paragraph is flushed.
                if (m_stack.isEmpty()) {
                    finish();
                    return m_doc;
                }
            } else if (c == '\\') {
                controlWord();
            } else if (c != '\r' && c != '\n') {
                text(cp1251ToChar(uchar(c)));
            }
            m_groupStart = false;
        }
        // Reached when the data runs out before the outermost group closes, for example "{\rtf1
        // abc".
        throw EReadError(QStringLiteral("The rich text ends early."));
    }

private:
    GroupState &state() { return m_stack.last(); }

    void closeGroup()
    {
        // A font entry without a trailing ';' is still registered when its group closes, as in
        // "{\f1 Arial}".
        const GroupState closing = m_stack.takeLast();
        if (closing.destination == Destination::FontTable && !m_fontName.isEmpty())
            endFontEntry();
    }

    void controlWord()
    {
        if (m_pos >= m_data.size())
            throw EReadError(QStringLiteral("The rich text ends early."));
        const char c = m_data.at(m_pos);
        if (!isAlpha(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        QByteArray word;
        // Names stop after 32 letters; any letters beyond that are read back by the main loop as
        // plain text.
        while (m_pos < m_data.size() && isAlpha(m_data.at(m_pos)) && word.size() < 32)
            word += m_data.at(m_pos++);
        std::optional<int> param;
        bool negative = false;
        if (m_pos < m_data.size() && m_data.at(m_pos) == '-') {
            negative = true;
            ++m_pos;
        }
        qint64 value = 0;
        int digits = 0;
        while (m_pos < m_data.size() && isDigit(m_data.at(m_pos))) {
            if (digits < 10)
                value = value * 10 + (m_data.at(m_pos) - '0');
            ++digits;
            ++m_pos;
        }
        if (digits > 0)
            param = int(qBound<qint64>(-2147483647LL, negative ? -value : value, 2147483647LL));
        // Exactly one space belongs to the control word as its delimiter; further spaces are text.
        if (m_pos < m_data.size() && m_data.at(m_pos) == ' ')
            ++m_pos;
        word_(word, param);
        m_groupStart = false;
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            // \'hh needs two hex digits; the byte is mapped through code page 1251.
            if (m_pos + 2 > m_data.size())
                throw EReadError(QStringLiteral("The rich text ends early."));
            bool ok = false;
            const int byte = m_data.mid(m_pos, 2).toInt(&ok, 16);
            m_pos += 2;
            if (!ok)
                throw EReadError(QStringLiteral("Invalid character code in rich text."));
            text(cp1251ToChar(uchar(byte)));
            break;
        }
        case '*':
            // The whole group is skipped after \* whether or not this reader knows the destination
            // that follows.
            if (m_groupStart)
                state().destination = Destination::Skip;
            break;
        case '~': text(QChar(0xA0)); break;
        case '_': text(QChar(0x2011)); break;
        case '-': break;
        // A backslash before a line break acts like \par.
        case '\r': case '\n': paragraphEnd(); break;
        default: text(QChar::fromLatin1(c)); break;   // \\ \{ \} and the like
        }
    }

    void word_(const QByteArray &w, std::optional<int> param)
    {
        GroupState &s = state();
        // A toggle without a parameter, or with a non-zero one, turns on; "\b0" turns off.
        const bool on = !param || *param != 0;
        // The destination lives in the current group's state, so the table ends when its group
        // closes.
        if (w == "fonttbl") { s.destination = Destination::FontTable; return; }
        if (w == "colortbl") { s.destination = Destination::ColorTable; m_colorPending = false; return; }
        // These groups are dropped wholesale; skipping fldinst leaves only a field's shown result
        // in the text.
        if (w == "stylesheet" || w == "info" || w == "pict" || w == "object" || w == "header"
            || w == "footer" || w == "headerl" || w == "headerr" || w == "headerf" || w == "footerl"
            || w == "footerr" || w == "footerf" || w == "listtable" || w == "listoverridetable"
            || w == "fldinst" || w == "themedata" || w == "datastore" || w == "latentstyles"
            || w == "xmlnstbl" || w == "rsidtbl" || w == "generator" || w == "colorschememapping"
            || w == "footnote" || w == "bkmkstart" || w == "bkmkend") {
            s.destination = Destination::Skip;
            return;
        }
        // In the font table only \fN matters: it numbers the entry whose name text follows, and
        // words such as \fcharset are ignored.
        if (s.destination == Destination::FontTable) {
            if (w == "f" && param)
                m_fontNumber = *param;
            return;
        }
        if (s.destination == Destination::ColorTable) {
            // m_colorPending tells the empty automatic entry ";" apart from an explicit black.
            const int v = qBound(0, param.value_or(0), 255);
            if (w == "red") { m_red = v; m_colorPending = true; }
            else if (w == "green") { m_green = v; m_colorPending = true; }
            else if (w == "blue") { m_blue = v; m_colorPending = true; }
            return;
        }
        if (s.destination == Destination::Skip)
            return;
        if (w == "pntext") {
            // The bullet as drawn before the text: it marks the paragraph, its text is not ours.
            m_bullet = true;
            s.destination = Destination::Skip;
            return;
        }
        // \pard resets the paragraph settings but not the character format, which \plain resets.
        if (w == "par") paragraphEnd();
        else if (w == "pard") {
            m_alignment = Alignment::Left;
            m_bullet = false;
        }
        else if (w == "plain") s.format = CharFormat{};
        else if (w == "b") s.format.bold = on;
        else if (w == "i") s.format.italic = on;
        else if (w == "ul") s.format.underline = on;
        else if (w == "ulnone") s.format.underline = false;
        else if (w == "strike") s.format.strikeOut = on;
        else if (w == "f") s.format.fontName = param ? m_fonts.value(*param) : QString();
        else if (w == "fs") s.format.pointSize = param && *param > 0 ? *param / 2.0 : 0;
        else if (w == "cf") s.format.color = param && *param > 0 ? m_colors.value(*param) : QColor();
        else if (w == "ql") m_alignment = Alignment::Left;
        else if (w == "qc") m_alignment = Alignment::Center;
        else if (w == "qr") m_alignment = Alignment::Right;
        else if (w == "qj") m_alignment = Alignment::Justify;
        else if (w == "tab") text(u'\t');
        else if (w == "line") text(QChar(QChar::LineSeparator));
        else if (w == "uc") s.unicodeSkip = qBound(0, param.value_or(1), 16);
        else if (w == "u" && param) unicodeChar(*param);
        else if (w == "emdash") text(QChar(0x2014));
        else if (w == "endash") text(QChar(0x2013));
        else if (w == "bullet") text(QChar(0x2022));
        else if (w == "lquote") text(QChar(0x2018));
        else if (w == "rquote") text(QChar(0x2019));
        else if (w == "ldblquote") text(QChar(0x201C));
        else if (w == "rdblquote") text(QChar(0x201D));
    }

    void unicodeChar(int code)
    {
        if (code < 0)
            code += 65536;
        text(QChar(char16_t(code & 0xFFFF)));
        // The replacement characters that follow stand for the same character.
        for (int skip = state().unicodeSkip; skip > 0 && m_pos < m_data.size(); --skip) {
            const char c = m_data.at(m_pos);
            if (c == '{' || c == '}')
                break;
            if (c == '\\') {
                if (m_pos + 1 < m_data.size() && m_data.at(m_pos + 1) == '\'') {
                    m_pos += 4;
                    continue;
                }
                break;
            }
            ++m_pos;
        }
        // Skipping a \'hh can pass the end of the data, so the position is pulled back to it.
        m_pos = qMin(m_pos, m_data.size());
    }

    void text(QChar c)
    {
        GroupState &s = state();
        switch (s.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            // ';' closes an entry: "{\f0 Arial;}" stores "Arial" under number 0.
            if (c == u';')
                endFontEntry();
            else
                m_fontName += c;
            return;
        case Destination::ColorTable:
            if (c == u';') {
                // Each ';' appends one entry, so "\colortbl ;\red255\green0\blue0;" gives an
                // invalid colour at 0 and red at 1.
                m_colors.append(m_colorPending ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorPending = false;
            }
            return;
        case Destination::Text:
            break;
        }
        QList<Run> &runs = m_paragraph.runs;
        // Consecutive characters of equal format merge into one run; a format change starts a new
        // run.
        if (runs.isEmpty() || !(runs.last().format == s.format))
            runs.append(Run{QString(), s.format});
        runs.last().text += c;
    }

    void endFontEntry()
    {
        // A later entry with the same number replaces the earlier one.
        m_fonts.insert(m_fontNumber, m_fontName.trimmed());
        m_fontName.clear();
    }

    void paragraphEnd()
    {
        // Paragraph breaks inside skipped or table groups are ignored.
        if (state().destination != Destination::Text)
            return;
        // Alignment and bullet are taken when the paragraph ends, so a \qc anywhere before \par
        // applies to the whole paragraph.
        m_paragraph.alignment = m_alignment;
        m_paragraph.bullet = m_bullet;
        m_doc.paragraphs.append(m_paragraph);
        m_paragraph = Paragraph{};
    }

    void finish()
    {
        // A trailing \par leaves no runs pending, so it adds no empty final paragraph.
        if (!m_paragraph.runs.isEmpty()) {
            m_paragraph.alignment = m_alignment;
            m_paragraph.bullet = m_bullet;
            m_doc.paragraphs.append(m_paragraph);
        }
    }

    static bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Only a reference is held; read() keeps the data alive for the whole parse.
    const QByteArray &m_data;
    qsizetype m_pos = 0;
    QList<GroupState> m_stack;
    bool m_groupStart = false;
    Document m_doc;
    Paragraph m_paragraph;
    Alignment m_alignment = Alignment::Left;
    bool m_bullet = false;
    QHash<int, QString> m_fonts;
    int m_fontNumber = 0;
    QString m_fontName;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorPending = false;
};

QByteArray escapeText(const QString &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(u);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u >= 32 && u < 128) {
            out += char(u);
        } else if (u >= 128 && isCp1251Encodable(QString(c))) {
            out += "\\'" + QByteArray::number(charToCp1251(c), 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

} // namespace

Document read(const QByteArray &data)
{
    return Reader(data).run();
}

// Fonts and colours are numbered in order of first use; colour numbers are offset by one because
// the table starts with the empty automatic entry.
QByteArray write(const Document &document)
{
    QStringList fonts;
    QList<QColor> colors;
    for (const Paragraph &p : document.paragraphs)
        for (const Run &r : p.runs) {
            if (!r.format.fontName.isEmpty() && !fonts.contains(r.format.fontName))
                fonts << r.format.fontName;
            if (r.format.color.isValid() && !colors.contains(r.format.color))
                colors << r.format.color;
        }
    // The declared code page matches the \'hh bytes that escapeText produces.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0";
    out += "{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 " + escapeText(fonts.at(i)) + ";}";
    out += "}\r\n{\\colortbl ;";
    for (const QColor &c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
               + "\\blue" + QByteArray::number(c.blue()) + ';';
    out += "}\r\n\\uc1";
    for (const Paragraph &p : document.paragraphs) {
        // Every paragraph starts with \pard, so alignment and bullet never carry over from the
        // previous one.
        out += "\\pard";
        switch (p.alignment) {
        case Alignment::Left: break;
        case Alignment::Center: out += "\\qc"; break;
        case Alignment::Right: out += "\\qr"; break;
        case Alignment::Justify: out += "\\qj"; break;
        }
        // The reader takes the \pntext group as the bullet marker and skips its text, and it skips
        // the \* group entirely.
        if (p.bullet)
            out += "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}\\fi-200\\li200";
        for (const Run &r : p.runs) {
            const CharFormat &f = r.format;
            // \plain before each run means only the attributes that are set need to be written.
            out += "\\plain";
            if (!f.fontName.isEmpty())
                out += "\\f" + QByteArray::number(fonts.indexOf(f.fontName));
            // Points become half-points rounded: 10.5 gives \fs21.
            if (f.pointSize > 0)
                out += "\\fs" + QByteArray::number(qRound(f.pointSize * 2));
            if (f.color.isValid())
                out += "\\cf" + QByteArray::number(colors.indexOf(f.color) + 1);
            if (f.bold) out += "\\b";
            if (f.italic) out += "\\i";
            if (f.underline) out += "\\ul";
            if (f.strikeOut) out += "\\strike";
            // The space ends the last control word, so run text that starts with a letter or digit
            // is not absorbed into it.
            out += ' ' + escapeText(r.text);
        }
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

Document fromTextDocument(const QTextDocument &document)
{
    Document doc;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Paragraph p;
        // The first matching flag wins, checked in the order centre, right, justify.
        const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        p.alignment = a & Qt::AlignHCenter   ? Alignment::Center
                      : a & Qt::AlignRight   ? Alignment::Right
                      : a & Qt::AlignJustify ? Alignment::Justify
                                             : Alignment::Left;
        // Any list counts as a bullet, numbered lists included.
        p.bullet = block.textList() != nullptr;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat cf = fragment.charFormat();
            CharFormat f;
            const QStringList families = cf.fontFamilies().toStringList();
            f.fontName = families.value(0);
            f.pointSize = cf.fontPointSize();
            // Only weights of Bold and above count as bold.
            f.bold = cf.fontWeight() >= QFont::Bold;
            f.italic = cf.fontItalic();
            f.underline = cf.fontUnderline();
            f.strikeOut = cf.fontStrikeOut();
            // Without a set foreground brush the colour stays invalid, which means automatic.
            if (cf.foreground().style() != Qt::NoBrush)
                f.color = cf.foreground().color();
            QString text = fragment.text();
            // Object placeholders such as images carry no text here and are dropped.
            text.remove(QChar::ObjectReplacementCharacter);
            // Adjacent fragments of equal format merge into one run, and fragments left empty are
            // dropped.
            if (!p.runs.isEmpty() && p.runs.last().format == f)
                p.runs.last().text += text;
            else if (!text.isEmpty())
                p.runs.append(Run{text, f});
        }
        doc.paragraphs.append(p);
    }
    return doc;
}

void toTextDocument(const Document &source, QTextDocument &target)
{
    target.clear();
    QTextCursor cursor(&target);
    bool first = true;
    for (const Paragraph &p : source.paragraphs) {
        QTextBlockFormat bf;
        switch (p.alignment) {
        case Alignment::Left: bf.setAlignment(Qt::AlignLeft); break;
        case Alignment::Center: bf.setAlignment(Qt::AlignHCenter); break;
        case Alignment::Right: bf.setAlignment(Qt::AlignRight); break;
        case Alignment::Justify: bf.setAlignment(Qt::AlignJustify); break;
        }
        // A cleared document still has one block, so the first paragraph reuses it instead of
        // leaving a leading empty line.
        if (first)
            cursor.setBlockFormat(bf);
        else
            cursor.insertBlock(bf, QTextCharFormat());
        first = false;
        if (p.bullet) {
            // Neighbouring bulleted paragraphs share one list, as the rich edit shows them.
            const QTextBlock previous = cursor.block().previous();
            // Joining the previous block's list keeps the bullets of consecutive paragraphs in one
            // list.
            if (previous.isValid() && previous.textList())
                previous.textList()->add(cursor.block());
            else
                cursor.createList(QTextListFormat::ListDisc);
        }
        for (const Run &r : p.runs) {
            QTextCharFormat cf;
            if (!r.format.fontName.isEmpty())
                cf.setFontFamilies({r.format.fontName});
            if (r.format.pointSize > 0)
                cf.setFontPointSize(r.format.pointSize);
            // Only bold is set conditionally; italic, underline and strike-out are always written
            // explicitly.
            if (r.format.bold)
                cf.setFontWeight(QFont::Bold);
            cf.setFontItalic(r.format.italic);
            cf.setFontUnderline(r.format.underline);
            cf.setFontStrikeOut(r.format.strikeOut);
            if (r.format.color.isValid())
                cf.setForeground(r.format.color);
            cursor.insertText(r.text, cf);
        }
    }
}

} // namespace vrl::rtf
