/*
 * Folds case one UTF-16 unit at a time with fixed Latin and Cyrillic ranges, and builds the
 * case-insensitive compare, search and hash on upperChar, so that they agree with each other and
 * with sameText.
 */
#include "text/casefold.h"

#include "text/cp1251.h"

#include <QHashFunctions>

namespace vrl {

QChar upperChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') ? QChar(char16_t(u - 32)) : c;
    // Lower-case а to я sit 0x20 above their capitals and the letters from 0x0450 sit 0x50 above
    // theirs: 0x0451 becomes 0x0401.
    if (u >= 0x0430 && u <= 0x044F)
        return QChar(char16_t(u - 0x20));
    if (u >= 0x0450 && u <= 0x045F)
        return QChar(char16_t(u - 0x50));
    if (u == 0x0491)
        return QChar(char16_t(0x0490));
    return c;
}

QChar lowerChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'A' && u <= 'Z') ? QChar(char16_t(u + 32)) : c;
    if (u >= 0x0410 && u <= 0x042F)
        return QChar(char16_t(u + 0x20));
    if (u >= 0x0400 && u <= 0x040F)
        return QChar(char16_t(u + 0x50));
    if (u == 0x0490)
        return QChar(char16_t(0x0491));
    return c;
}

QString upperCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = upperChar(c);
    return out;
}

QString lowerCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = lowerChar(c);
    return out;
}

QString upperCaseAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(char16_t(c.unicode() - 32));
    return out;
}

int compareText(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Each character is upper-cased, then ordered by its byte in the code page, not by its
        // Unicode value.
        const int ca = charToCp1251(upperChar(a.at(i)));
        const int cb = charToCp1251(upperChar(b.at(i)));
        if (ca != cb)
            return ca - cb;
        // Characters outside the code page fall back to their own codes.
        if (ca == '?' && a.at(i) != b.at(i))
            return int(a.at(i).unicode()) - int(b.at(i).unicode());
    }
    // With equal prefixes the shorter text sorts first, giving -1, 0 or 1; "ab" against "abc"
    // gives -1.
    return int(a.size() - b.size() > 0) - int(a.size() - b.size() < 0);
}

bool sameText(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i) && upperChar(a.at(i)) != upperChar(b.at(i)))
            return false;
    return true;
}

qsizetype indexOfText(const QString &needle, const QString &haystack, qsizetype from)
{
    if (from < 0)
        from = 0;
    const qsizetype n = needle.size();
    // An empty needle is found at from itself while from is at most the length: ("", "abc", 3)
    // gives 3, ("", "abc", 4) gives -1.
    if (n == 0)
        return from <= haystack.size() ? from : -1;
    for (qsizetype i = from; i + n <= haystack.size(); ++i) {
        qsizetype j = 0;
        while (j < n && upperChar(haystack.at(i + j)) == upperChar(needle.at(j)))
            ++j;
        if (j == n)
            return i;
    }
    return -1;
}

bool startsWithText(const QString &text, const QString &prefix)
{
    // Compares only the first prefix.size() units, so an empty prefix always matches.
    return text.size() >= prefix.size() && sameText(text.left(prefix.size()), prefix);
}

bool endsWithText(const QString &text, const QString &suffix)
{
    return text.size() >= suffix.size() && sameText(text.right(suffix.size()), suffix);
}

size_t hashText(const QString &text, size_t seed)
{
    size_t h = seed ^ 0x9e3779b97f4a7c15ULL;
    for (QChar c : text)
        h = (h ^ upperChar(c).unicode()) * 0x100000001b3ULL;
    return h;
}

} // namespace vrl
