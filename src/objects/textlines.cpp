/*
 * Turns CR LF pairs into LF first, then bare CRs; text without CR returns unchanged.
 */
#include "objects/textlines.h"

namespace vrl {

QString textAsLines(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(u'\r', u'\n');
    return lines;
}

} // namespace vrl
