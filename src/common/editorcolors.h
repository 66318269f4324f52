#pragma once
// Colour rules of the property-editor fields. The colour text itself (names such as "clRed",
// the system colours, "$" and eight hexadecimal digits) is platform/colors.h's
// colorToString and stringToColor.
#include <QString>

#include "platform/colors.h"

namespace vrl {

// 2 to 9 characters, "$" first, then only digits and the upper-case letters A to F. A text
// that passes is what a colour field acts on while the user types.
bool IsHexColorText(const QString &text);

// Black or white, whichever reads better on the colour: black when green > 184 with red and
// blue < 55, or when the average of the three bytes is above 126. The bytes are taken from
// the absolute value of the colour number (so a system colour counts by its index bytes).
TColor ContrastFontColor(TColor color);
// The same rule on the colour number as it is (the colour combo box's variant).
TColor ContrastFontColorAsIs(TColor color);

} // namespace vrl
