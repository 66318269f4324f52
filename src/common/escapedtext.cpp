/*
 * Converts a text's line breaks to and from the {#13} and {#10} markers, so that it fits a
 * one-line field.
 */
#include "common/escapedtext.h"

namespace vrl {
namespace {

const QString kCr = QStringLiteral("\r");
const QString kLf = QStringLiteral("\n");
const QString kCrLf = QStringLiteral("\r\n");
const QString kEsc13 = QStringLiteral("{#13}");
const QString kEsc10 = QStringLiteral("{#10}");

} // namespace

QString EscapeFieldText(const QString &text)
{
    QString out = text;
    // The CR LF pair has to go first. If LF were replaced first, "\r\n" would end up as
    // "{#13}{#13}".
    out.replace(kCrLf, kEsc13 + kEsc10);
    out.replace(kLf, kEsc13);
    out.replace(kCr, kEsc13);
    return out;
}

QString UnescapeFieldText(const QString &text, const QString &lone13, const QString &lone10)
{
    QString out = text;
    // The pair marker is replaced first so that it becomes CR LF rather than lone13 followed by
    // lone10. EscapeFieldText never writes a lone {#10}, so one only comes from typed text.
    out.replace(kEsc13 + kEsc10, kCrLf);
    out.replace(kEsc13, lone13);
    out.replace(kEsc10, lone10);
    return out;
}

QString FieldTextToValue(const QString &text)
{
    return UnescapeFieldText(text, kCr, kLf);
}

} // namespace vrl
