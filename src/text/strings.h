#pragma once
// The class library's string rules that the rest of the system leans on.
#include <QString>
#include <QStringList>

namespace vrl {

// Trim removes characters of code 32 or less from the ends.
QString trim(const QString &text);
QString trimLeft(const QString &text);
QString trimRight(const QString &text);

// String-list text: lines end with CR, LF or CR LF; a final line break makes no empty last line.
QStringList splitLines(const QString &text);
// Joined with CR LF after every line (also the last).
QString joinLines(const QStringList &lines);

// A list as a message shows it: the first `most` lines, then "… и еще N" for the rest, so that
// a long list still fits on the screen.
QStringList shownLines(const QStringList &lines, qsizetype most);

} // namespace vrl
