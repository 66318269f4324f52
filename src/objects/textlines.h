#pragma once
// Texts the design objects draw. A stored text comes back from the form files with a bare
// carriage return as its line break (a CR LF pair reads back as one CR); a script or the
// inspector may give CR LF or LF. Qt breaks lines only at a line feed, so every painter and
// every measure of a text goes through this one helper.
#include <QString>

namespace vrl {

// The text with each CR LF pair and each bare CR made one line feed: every line of it is then
// drawn and measured as a line of its own.
QString textAsLines(const QString &text);

} // namespace vrl
