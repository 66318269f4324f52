#pragma once
// The desktop's opener in place of the shell's "open" verb: web addresses, "mailto:" texts and
// files go to the programs the user chose for them. Nothing runs through a shell.
#include <QString>

#include <functional>

namespace vrl {

// When set, receives every target instead of the desktop (tests).
inline std::function<bool(const QString &target)> desktopOpenHook;

// A URL ("https://...", "mailto:...") or a local file path. False when the desktop refused;
// callers that the Parts let fail silently ignore it.
bool openWithDesktop(const QString &target);

} // namespace vrl
