#pragma once
// Fonts as the form files write them ("Arial,12,255,b,u"): the font with its colour. The form
// files and the scripts' Font property use the same text.
#include "platform/colors.h"

#include <QFont>
#include <QString>

namespace vrl {

struct FontWithColor {
    QFont font;
    TColor color = 0;
};
FontWithColor TextToFont(const QString &text);  // EConvertError for a bad size or colour
QString FontToText(const QFont &font, TColor color);

} // namespace vrl
