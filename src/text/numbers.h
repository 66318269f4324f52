#pragma once
// The class library's number rules, with "." as decimal separator whatever the locale.
#include <QString>

#include <cstdint>
#include <optional>

namespace vrl {

// Decimal or "$" hexadecimal, optional sign, leading blanks allowed; EConvertError otherwise.
int32_t strToInt(const QString &text);
int32_t strToIntDef(const QString &text, int32_t def);
std::optional<int32_t> tryStrToInt(const QString &text);
int64_t strToInt64(const QString &text);
int64_t strToInt64Def(const QString &text, int64_t def);
std::optional<int64_t> tryStrToInt64(const QString &text);

// General format with 15 significant digits: 0.1, 1E-5, 1.5E20, 1.23456789012346E17.
QString floatToStr(double value);

// Decimal digits of an integer, "-" in front of a negative one (QString::number's text).
QString integerText(int64_t value);
// Makes `text` integerText(value), writing the digits into its own buffer when nothing else
// shares it and it has the room: a counter changes its text without an allocation.
void setIntegerText(QString &text, int64_t value);

// The value of a text that is only an optional sign and 1 to 15 decimal digits; nothing for
// any other text. Such texts read the same under every number rule of the language.
std::optional<double> plainInteger(const QString &text);

// Blanks around the number are ignored; EConvertError when it is no number.
double strToFloat(const QString &text);
std::optional<double> tryStrToFloat(const QString &text);
double strToFloatDef(const QString &text, double def);

// True or False in any case, or a number (non-zero is true); EConvertError otherwise.
bool strToBool(const QString &text);

} // namespace vrl
