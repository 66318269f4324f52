#pragma once
// Value parsing and interpolation: the text of an operand, argument or expression to its value.
#include "script/preprocessor.h"
#include "script/varlist.h"

#include <QString>

namespace vrl::script {

inline constexpr char16_t RawValueMark = 0x01;

QString EvaluateToString(const QString &text);
QString EvaluateConcatenation(const QString &text);
QString EvaluateValue(const QString &text, bool expressions, bool callFlag);
int ClassifyExpression(const QString &text);
QString GetValueOfName(const QString &text);
QString GetArrayElement(const QString &text);
QString CreateObjectByTypeName(const QString &text);
QString InterpolateText(const QString &text);
QString UnescapeText(const QString &text);
int FindConstant(const QString &name);
QString BoolToText(bool flag);
void ShowMessageVariant(const QString &value);
bool IsArrayName(const QString &text);
QString FloatToTextDot(double value);
double TextToFloat(const QString &text);
double TextToFloatDot(const QString &text, double def);
QString FormatVariable(const PVariable &variable);
// Decimal number as EvaluateValue accepts it unchanged: sign, digits, one decimal point.
bool IsDecimalNumber(QStringView text);
// A number written plainly: an optional "-", digits, and optionally "." and digits. Every
// reading of numbers takes it as it is.
bool isPlainNumber(const QString &text);

} // namespace vrl::script
