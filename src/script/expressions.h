#pragma once
// The arithmetic and boolean evaluators, call substitution and the number helpers built on them.
#include "text/exceptions.h"

#include <QString>

#include <cstdint>

namespace vrl::script {

VRL_DECLARE_EXCEPTION(EParserError, Exception)

// Number text: blanks, sign, digits, optional "." or "," and digits, optional exponent.
bool IsNumberText(const QString &text);

// One arithmetic step on two numbers; raises the class library's errors instead of giving
// NAN or INF ('+', '-', '*', '/', '%', '^').
double checkedArithmetic(QChar op, double left, double right);
// The number-to-text rule (15 significant digits, "."); NAN and INF raise.
QString numberText(double value);
// What numberText throws for a value that has no text (not a number, infinite).
void checkNumberHasText(double value);

double EvaluateArithmetic(const QString &expression);
void SubstituteCalls(QString &text);
void SubstituteCallsFolded(QString &text);
// A call's value as substitution puts it into the text: quoted unless a number or truth value.
QString SubstitutedResult(QString result);
bool EvaluateBoolean(const QString &condition);

// The call finder: the last call of the text ("NAME(...)"), empty when there is none.
QString FindLastCall(const QString &text, bool fold);
// EvaluateFunction of one call text through the engine (built-ins, host and user functions).
QString EvaluateFunction(const QString &callText);

int64_t EvaluateInteger(const QString &text);
double EvaluateNumber(const QString &text);
QString EvaluateNumberText(const QString &text);

// Bound of call substitutions in one text.
inline constexpr int MaxCallSubstitutions = 1000;
// Bound of nested boolean evaluations (a condition that keeps coming back to itself).
inline constexpr int MaxBooleanDepth = 64;

} // namespace vrl::script
