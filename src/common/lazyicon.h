#pragma once
// An icon made when it is first shown or asked about, not when a window is built: start-up
// builds every window of the designer, and reading or drawing their pictures then would take
// most of its time.
#include <QIcon>

#include <functional>

namespace vrl {

// The icon `make` returns, made at its first use (once; copies share it).
QIcon lazyIcon(std::function<QIcon()> make);

} // namespace vrl
