#pragma once
// Seeded random scripts in the source language: expressions over texts, numbers and variables
// that hold code-like text, loops, SWITCH, user functions with bounded recursion, text
// built-ins, arrays, GOTO and lines that fail. Every script ends: loops count, recursion is
// bounded by its argument, GOTO jumps forward only. Nothing depends on time or chance.
#include <QString>

#include <cstdint>

namespace vrl::script::testing {

QString randomScript(uint32_t seed);

} // namespace vrl::script::testing
