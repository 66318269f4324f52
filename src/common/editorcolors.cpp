/*
 * Checks hex colour text and picks black or white text for a colour. Both contrast functions share
 * one byte rule in contrastOfBytes and differ only in how the colour number becomes those bytes.
 */
#include "common/editorcolors.h"

#include <cstdlib>

namespace vrl {
namespace {

TColor contrastOfBytes(uint32_t value)
{
    // Red is the lowest byte. Example: 0x00FFFF gives red 255, green 255 and blue 0, whose average
    // 170 is above 126, so the result is black.
    const uint32_t red = value & 0xFF, green = (value >> 8) & 0xFF, blue = (value >> 16) & 0xFF;
    if (green > 184 && red < 55 && blue < 55)
        return clBlack;
    if ((red + green + blue) / 3 > 126)
        return clBlack;
    return clWhite;
}

} // namespace

bool IsHexColorText(const QString &text)
{
    // Lower-case a to f fail the check below.
    if (text.size() < 2 || text.size() > 9 || text.front() != u'$')
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

TColor ContrastFontColor(TColor color)
{
    // int64 so that the most negative number has an absolute value too.
    return contrastOfBytes(uint32_t(std::llabs(int64_t(color))));
}

TColor ContrastFontColorAsIs(TColor color)
{
    return contrastOfBytes(uint32_t(color));
}

} // namespace vrl
