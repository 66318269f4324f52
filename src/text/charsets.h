#pragma once
// Windows character-set numbers (a font's CharSet) and the code page each one stands for.
// Qt draws every character set alike, so the number only decides how the texts written for
// a language (its .lng files, Tips.lst) are read.
#include <QByteArray>
#include <QString>

namespace vrl {

// Character-set numbers the designer names.
inline constexpr int kAnsiCharSet = 0;
inline constexpr int kDefaultCharSet = 1;
inline constexpr int kRussianCharSet = 204;

// The code page of a character set ("windows-1253" for 161); Windows-1251 for the default
// and Russian sets and for every number without a code page of its own.
QString codePageOfCharSet(int charSet);

// Bytes written in the character set's code page; Windows-1251 where this machine has no
// converter for it.
QString decodeCharSetText(const QByteArray &bytes, int charSet);

} // namespace vrl
