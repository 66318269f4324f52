#include "common/fonttext.h"

#include "projectfiles/formfile.h"

#include <limits>

namespace vrl {

using formfile::FontRecord;

FontWithColor TextToFont(const QString &text)
{
    const FontRecord r = formfile::textToFont(text);
    FontWithColor out;
    out.font.setFamily(r.face);
    // A negative size is a height in pixels, as the class library keeps it (the lowest one has
    // no positive counterpart: it is the highest pixel size). The object that takes the font
    // keeps its size within what it holds.
    if (r.size > 0)
        out.font.setPointSize(r.size);
    else if (r.size < 0)
        out.font.setPixelSize(r.size == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -r.size);
    out.font.setBold(r.bold);
    out.font.setItalic(r.italic);
    out.font.setUnderline(r.underline);
    out.font.setStrikeOut(r.strikeOut);
    out.color = r.color;
    return out;
}

QString FontToText(const QFont &font, TColor color)
{
    FontRecord r;
    r.face = font.family();
    r.size = font.pointSize() > 0 ? font.pointSize() : -font.pixelSize();
    r.color = color;
    r.bold = font.bold();
    r.italic = font.italic();
    r.underline = font.underline();
    r.strikeOut = font.strikeOut();
    return formfile::fontToText(r);
}

} // namespace vrl
