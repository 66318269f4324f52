#pragma once
// A multi-line text shown in a one-line field: line breaks written as "{#13}" and "{#10}".
#include <QString>

namespace vrl {

// What SetEditTextEscaped puts into a field: every CR LF pair becomes "{#13}{#10}", then
// every remaining LF "{#13}", then every remaining CR "{#13}".
QString EscapeFieldText(const QString &text);

// The field text back with line breaks: "{#13}{#10}" becomes CR LF, then every remaining
// "{#13}" becomes `lone13`, then every remaining "{#10}" `lone10`.
QString UnescapeFieldText(const QString &text, const QString &lone13, const QString &lone10);

// The value a typed field gives its property: "{#13}{#10}" CR LF, "{#13}" CR, "{#10}" LF.
QString FieldTextToValue(const QString &text);

} // namespace vrl
