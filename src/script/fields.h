#pragma once
// Field helpers shared by the compiler, the executor, the commands and the built-ins.
// Quote characters are the double quote, the single quote and the back quote; a quoted
// stretch is closed by the character that opened it.
#include <QString>
#include <QStringList>

namespace vrl::script {

bool isQuoteChar(QChar c);

// Field n (from 1) of text. Quoted stretches are skipped, and outside them every "(" and "["
// skips to its balancing bracket (only that bracket kind counted, quotes inside ignored; an
// unclosed bracket runs to the end). Without keepQuotes the field goes through StripQuotes.
// Any field number past the last field gives empty text.
QString GetParam(const QString &text, int n, QChar separator, bool keepQuotes);

// Every field of text as GetParam cuts them (quotes kept), in one pass.
QStringList SplitParams(const QString &text, QChar separator);

// 0 for empty text, else 1 plus the separators outside quotes that are not the last
// character. A "(" or "[" is skipped only after A-Z or "_" (a call or an element), so
// separators inside a bare group are counted.
int GetParamCount(const QString &text, QChar separator);

// The text after the first "(" up to, not including, the last ")"; empty without a ")".
QString GetInBr(const QString &text);

// GetParam of GetInBr of text.
QString GetBracketParam(const QString &text, int n, QChar separator, bool keepQuotes);

// Removes a leading quote character and then a quote character at the end.
QString StripQuotes(const QString &text);

// Field n of a compiled line, split at TAB, counted from 1 or (zeroBased) from 0 with the
// command name as field 0. Without keepQuotes a field that begins with a quote character and
// ends with a double or single quote loses its first and last characters.
QString GetTabField(const QString &line, int n, bool zeroBased, bool keepQuotes);

// The TAB-separated fields of line; with afterName those after the first TAB (a line without
// TAB has none).
int CountTabFields(const QString &line, bool afterName);

// 1-based position of search in text outside double and single quotes and outside (...) and
// [...] groups, 0 when absent. A text that begins with a quote is scanned from inside it; the
// first character is otherwise only tested for a match at position 1. "(" and "[" are found
// themselves when they are what is searched.
int PosOutsideQuotes(const QString &text, const QString &search);

} // namespace vrl::script
