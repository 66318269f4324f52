#pragma once
// Our own reader and writer for the subset of rich text that the memo object, the resource
// dialogs and the clipboard use: paragraphs with alignment; bold, italic, underline and
// strike-out; font and colour tables; font sizes; bulleted paragraphs; Windows-1251 (\'hh)
// and Unicode (\uN) characters. Other destinations are skipped; nesting is bounded.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

class QTextDocument;

namespace vrl::rtf {

struct CharFormat {
    QString fontName;          // empty: the document's default font
    double pointSize = 0;      // 0: the default size
    QColor color;              // invalid: the automatic colour
    bool bold = false, italic = false, underline = false, strikeOut = false;
    bool operator==(const CharFormat &) const = default;
};

struct Run {
    QString text;              // tabs as '\t', line breaks inside a paragraph as U+2028
    CharFormat format;
    bool operator==(const Run &) const = default;
};

enum class Alignment { Left, Center, Right, Justify };

struct Paragraph {
    Alignment alignment = Alignment::Left;
    bool bullet = false;       // a bulleted paragraph (the rich edit's bullets)
    QList<Run> runs;
    bool operator==(const Paragraph &) const = default;
};

struct Document {
    QList<Paragraph> paragraphs;
    bool operator==(const Document &) const = default;
    QString plainText() const;   // paragraphs joined with '\n'
};

// Deepest group nesting that the reader accepts.
constexpr int MaxNesting = 128;

// True when the data starts as rich text does ("{\rtf").
bool isRtf(const QByteArray &data);
// Throws EReadError for data that is not rich text, ends early or nests too deeply.
Document read(const QByteArray &data);
QByteArray write(const Document &document);

Document fromTextDocument(const QTextDocument &document);
void toTextDocument(const Document &source, QTextDocument &target);

} // namespace vrl::rtf
