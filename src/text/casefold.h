#pragma once
// Case rules of the Windows-1251 code page: Latin and Cyrillic letters (Ё/ё and the other
// letters of the page included) fold to one case; everything else stays as it is.
#include <QString>

namespace vrl {

QChar upperChar(QChar c);
QChar lowerChar(QChar c);
QString upperCase(const QString &text);
QString lowerCase(const QString &text);

// Only a to z are raised; for the places that fold nothing else.
QString upperCaseAscii(const QString &text);

// Case-insensitive comparison: <0, 0, >0 by the upper-cased character codes of the code page.
int compareText(const QString &a, const QString &b);
bool sameText(const QString &a, const QString &b);

// Case-insensitive search; positions are 0-based, -1 when absent.
qsizetype indexOfText(const QString &needle, const QString &haystack, qsizetype from = 0);
bool startsWithText(const QString &text, const QString &prefix);
bool endsWithText(const QString &text, const QString &suffix);

// Hash that agrees with sameText, for hashed lookups.
size_t hashText(const QString &text, size_t seed = 0);

} // namespace vrl
