#pragma once
// The class library's 32-bit colour values: low bytes red, green, blue; a negative value
// (high byte 0xFF) names a system colour; clNone and clDefault are special values.
#include <QColor>
#include <QString>

#include <cstdint>

namespace vrl {

using TColor = int32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor systemColor(int index) { return TColor(uint32_t(0xFF000000u) | uint32_t(index)); }
constexpr TColor clScrollBar = systemColor(0), clBackground = systemColor(1),
                 clActiveCaption = systemColor(2), clInactiveCaption = systemColor(3),
                 clMenu = systemColor(4), clWindow = systemColor(5), clWindowFrame = systemColor(6),
                 clMenuText = systemColor(7), clWindowText = systemColor(8),
                 clCaptionText = systemColor(9), clActiveBorder = systemColor(10),
                 clInactiveBorder = systemColor(11), clAppWorkSpace = systemColor(12),
                 clHighlight = systemColor(13), clHighlightText = systemColor(14),
                 clBtnFace = systemColor(15), clBtnShadow = systemColor(16),
                 clGrayText = systemColor(17), clBtnText = systemColor(18),
                 clInactiveCaptionText = systemColor(19), clBtnHighlight = systemColor(20),
                 cl3DDkShadow = systemColor(21), cl3DLight = systemColor(22),
                 clInfoText = systemColor(23), clInfoBk = systemColor(24),
                 clHotLight = systemColor(26), clGradientActiveCaption = systemColor(27),
                 clGradientInactiveCaption = systemColor(28), clMenuHighlight = systemColor(29),
                 clMenuBar = systemColor(30);

// The RGB value a colour stands for (system colours resolved to their usual values).
uint32_t colorToRGB(TColor color);
// Qt colour; clNone gives a transparent colour.
QColor toQColor(TColor color);
// Plain RGB colour value of a Qt colour (alpha dropped).
TColor fromQColor(const QColor &color);

// "clRed" and the like, else "$" and eight hexadecimal digits ("$00FF8000").
QString colorToString(TColor color);
// A colour name (any case) or an integer ("$" hexadecimal or decimal); EConvertError else.
TColor stringToColor(const QString &text);
bool identToColor(const QString &name, TColor &color);

} // namespace vrl
