#pragma once
// The script compiler: source lines in, compiled lines out (the stored format the runtime
// module reads). One statement a line, braces numbered with their partners, control
// statements as one-character opcodes with TAB-separated fields, calls as name + TAB fields,
// assignments as "%" and "@" lines.
#include <QString>
#include <QStringList>

#include <vector>

namespace vrl::script {

// The concatenation operator "." as stored inside expressions.
inline constexpr QChar ConcatChar = QChar(0x15);

// Rewrites lines in place into compiled lines. Partner numbers of braces and CASE lines are
// indices into the final list (a CASE line names the next CASE of its own block, or -1).
void PreprocessScript(QStringList &lines);

// The lines (from 1) on which a quoted text begins that the compiler carries on past the end of
// its line, so that the lines after it become part of the text: read as the compiler reads
// them (comments out, a quote after a backslash neither opening nor closing, "[]" making the
// rest of its line raw). `C:\Docs\` is such a text: its closing quote follows a backslash.
QList<int> RunawayQuoteLines(const QStringList &lines);

// The keyword before the first "(" and the text up to the ")" that balances it (brackets in
// quotes not counted); a null text when the brackets never balance.
QString ControlHead(const QString &line);

// What a character of a script's source is to the compiler.
enum class SourceKind : unsigned char {
    Code,        // outside quotes, comments and raw text
    Quoted,      // in double or single quotes, the quotes included
    BackQuoted,  // in back quotes, the quotes included
    Raw,         // "[]" in code and the rest of its line
    Comment,     // what goes before quotes are read (a block comment wherever it stands, the
                 // $VRL guard), and "//" in code with the rest of its line
};

// The kind of each character of a script's source (its lines joined with CR LF after each), read
// as the compiler reads it: block comments go first; a quote runs on over line ends and a quote
// character after a backslash neither opens nor closes one.
std::vector<SourceKind> ReadSourceKinds(const QString &source);

} // namespace vrl::script
