/*
 * Converts the class library's colour values to and from Qt colours and text. A value whose high
 * byte is 0xFF is a system colour, resolved by its low-byte index through a table of usual values.
 * Other values carry blue, green and red in the low three bytes, with red lowest. Names map both
 * ways through one table, searched in order, and unnamed values fall back to hexadecimal text.
 */
#include "platform/colors.h"

#include "text/casefold.h"
#include "text/numbers.h"

#include <array>

namespace vrl {
namespace {

struct NamedColor {
    TColor value;
    const char *name;
};

// The class library's colour names, in its order.
constexpr std::array<NamedColor, 52> kNames{{
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"}, {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"}, {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"}, {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"}, {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"}, {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"}, {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"}, {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"}, {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"}, {clMenuText, "clMenuText"},
    {clNone, "clNone"}, {clScrollBar, "clScrollBar"}, {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
}};

// Usual values of the system colours (0x00BBGGRR), by index.
constexpr std::array<uint32_t, 31> kSystem{{
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
}};

} // namespace

uint32_t colorToRGB(TColor color)
{
    const uint32_t v = uint32_t(color);
    if ((v & 0xFF000000u) == 0xFF000000u) {
        const uint32_t index = v & 0xFF;
        // The table holds 31 entries, so index 31 and above give 0 (black).
        return index < kSystem.size() ? kSystem[index] : 0;
    }
    // Non-system values, clNone and clDefault among them, keep only their low three bytes.
    return v & 0x00FFFFFFu;
}

QColor toQColor(TColor color)
{
    // The two special values are caught before colorToRGB, which would turn clNone into white and
    // clDefault into black.
    if (color == clNone)
        return QColor(0, 0, 0, 0);
    if (color == clDefault)
        return QColor(0xF0, 0xF0, 0xF0);
    const uint32_t rgb = colorToRGB(color);
    // The low byte is red: clRed, 0x0000FF, gives QColor(255, 0, 0).
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

TColor fromQColor(const QColor &color)
{
    // The inverse packing of toQColor; alpha is dropped, so the transparent colour that clNone
    // maps to comes back as clBlack.
    return TColor(uint32_t(color.red()) | (uint32_t(color.green()) << 8) | (uint32_t(color.blue()) << 16));
}

QString colorToString(TColor color)
{
    // The first match wins, so each value gives one name.
    for (const NamedColor &c : kNames)
        if (c.value == color)
            return QString::fromLatin1(c.name);
    // Eight upper-case digits of the unsigned bit pattern: 0x00FF8000 gives "$00FF8000", and
    // system index 25, which has no name, gives "$FF000019".
    return QStringLiteral("$%1").arg(uint32_t(color), 8, 16, QLatin1Char('0')).toUpper();
}

bool identToColor(const QString &name, TColor &color)
{
    for (const NamedColor &c : kNames)
        if (sameText(name, QString::fromLatin1(c.name))) {
            color = c.value;
            return true;
        }
    return false;
}

TColor stringToColor(const QString &text)
{
    TColor color;
    if (identToColor(text, color))
        return color;
    // Text that is not a name goes to strToInt unchanged.
    return strToInt(text);
}

} // namespace vrl
