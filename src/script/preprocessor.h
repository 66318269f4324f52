#pragma once
// The script compiler: source lines in, compiled lines out (the stored format the runtime
// module reads). One statement a line, braces numbered with their partners, control
// statements as one-character opcodes with TAB-separated fields, calls as name + TAB fields,
// assignments as "%" and "@" lines.
#include <QString>
#include <QStringList>

#include <functional>

namespace vrl::script {

// The concatenation operator "." as stored inside expressions.
inline constexpr QChar ConcatChar = QChar(0x15);

// What a stretch of a script is to the compiler.
enum class TextKind : unsigned char {
    Code,          // outside quotes and raw text
    DoubleQuoted,  // in double quotes: literal text
    SingleQuoted,  // in single quotes: literal text
    BackQuoted,    // in back quotes: text with variables put in
    Raw,           // "[]" in code and what follows it on its line
};

// Whether the compiler reads the place as literal text in double or single quotes.
inline bool isLiteralText(TextKind kind)
{
    return kind == TextKind::DoubleQuoted || kind == TextKind::SingleQuoted;
}

// A name that a host puts into a script where the compiler reads it: given the text, the index
// at which a name may begin and how the compiler reads that place, the length of the name that
// begins there (0 for none) with what it becomes in `with`.
using NameAt = std::function<qsizetype(const QString &text, qsizetype at, TextKind kind, QString &with)>;

// The names a host puts in while a script is compiled. What is put in is read on as if the user
// had written it there.
struct ScriptNames {
    // On the source once the comments are gone, before blanks go (a folder's path there keeps
    // the blanks written after it).
    NameAt source;
    // On the statements in their final form, before "." becomes the concatenation code: what
    // the executor reads as code, text or raw text (a statement that began with a quote has lost
    // it, the value of "$a[] = ..." is code).
    NameAt statements;
};

// Rewrites lines in place into compiled lines. Partner numbers of braces and CASE lines are
// indices into the final list (a CASE line names the next CASE of its own block, or -1).
void PreprocessScript(QStringList &lines);
void PreprocessScript(QStringList &lines, const ScriptNames &names);

// The lines (from 1) on which a quoted text begins that the compiler carries on past the end of
// its line, so that the lines after it become part of the text: read as the compiler reads
// them (comments out, a quote after a backslash neither opening nor closing, "[]" making the
// rest of its line raw). `C:\Docs\` is such a text: its closing quote follows a backslash.
QList<int> RunawayQuoteLines(const QStringList &lines);

// The keyword before the first "(" and the text up to the ")" that balances it (brackets in
// quotes not counted); a null text when the brackets never balance.
QString ControlHead(const QString &line);

} // namespace vrl::script
