#pragma once
// An icon made when it is first shown or asked about, not when a window is built: start-up
// builds every window of the designer, and reading or drawing their pictures then would take
// most of its time.
#include <QIcon>

class QPainter;

#include <functional>

namespace vrl {

// The icon `make` returns, made at its first use (once; copies share it).
QIcon lazyIcon(std::function<QIcon()> make);

// The same for a picture known to exist at every size asked for (the style's own pictures): laying
// out a button or menu item asks only whether there is a picture and how big it is, so making it
// waits until it is painted.
QIcon paintTimeIcon(std::function<QIcon()> make);

// A picture drawn by `draw` on a 16-unit square, at each size (and greyed when disabled) when
// that size is first shown.
QIcon drawnIcon(std::function<void(QPainter &)> draw);

// Wraps the application's style so that its standard pictures are made when painted: Qt's own
// widgets (the menu bar's extension button, message boxes) ask for them when built.
void deferStandardIcons();

} // namespace vrl
