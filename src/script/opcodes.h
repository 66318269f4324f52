#pragma once
// One-character opcodes of the compiled-line format. Built programs store these lines, so the
// values never change; the compiler writes them and the executor reads them from here alone.

namespace vrl::script {

inline constexpr char16_t OpFor = 0x17;
inline constexpr char16_t OpForDown = 0x18;
inline constexpr char16_t OpWhile = 0x19;
inline constexpr char16_t OpUntil = 0x1A;
inline constexpr char16_t OpIf = 0x20;
inline constexpr char16_t OpElse = u'!';
inline constexpr char16_t OpSwitch = 0x09;
inline constexpr char16_t OpCase = 0x0F;
inline constexpr char16_t OpReturn = 0x1B;
inline constexpr char16_t OpContinue = 0x1F;
inline constexpr char16_t OpExit = 0x1D;
inline constexpr char16_t OpBreak = 0x1E;
inline constexpr char16_t OpGoto = 0x14;
inline constexpr char16_t OpFunction = 0x1C;

} // namespace vrl::script
