/*
 * Maps a character-set number to a code page name by a linear search of a fixed table, falling
 * back to Windows-1251, and decodes bytes with Qt's decoder for that name.
 */
#include "text/charsets.h"

#include "text/cp1251.h"

#include <QStringDecoder>

namespace vrl {

namespace {

struct CharSetCodePage {
    int charSet;
    const char *codePage;
};
constexpr CharSetCodePage kCodePages[] = {
    {0, "windows-1252"},   {77, "macintosh"},     {128, "windows-31j"},  {129, "windows-949"},
    {130, "windows-1361"}, {134, "windows-936"},  {136, "windows-950"},  {161, "windows-1253"},
    {162, "windows-1254"}, {163, "windows-1258"}, {177, "windows-1255"}, {178, "windows-1256"},
    {186, "windows-1257"}, {222, "windows-874"},  {238, "windows-1250"}, {255, "IBM866"},
};
constexpr char kWindows1251[] = "windows-1251";

} // namespace

QString codePageOfCharSet(int charSet)
{
    for (const CharSetCodePage &c : kCodePages)
        if (c.charSet == charSet)
            return QLatin1String(c.codePage);
    return QLatin1String(kWindows1251);
}

QString decodeCharSetText(const QByteArray &bytes, int charSet)
{
    const QString codePage = codePageOfCharSet(charSet);
    // Windows-1251 skips QStringDecoder and uses the table of cp1251.cpp, which keeps every byte,
    // undefined ones as their own codes.
    if (codePage != QLatin1String(kWindows1251)) {
        QStringDecoder decoder(codePage.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return fromCp1251(bytes);
}

} // namespace vrl
