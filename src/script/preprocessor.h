#pragma once
// The script compiler: source lines in, compiled lines out (the stored format the runtime
// module reads). One statement a line, braces numbered with their partners, control
// statements as one-character opcodes with TAB-separated fields, calls as name + TAB fields,
// assignments as "%" and "@" lines.
#include <QString>
#include <QStringList>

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

} // namespace vrl::script
