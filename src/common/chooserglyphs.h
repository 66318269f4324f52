#pragma once
// The small pictures of the choosers' buttons, drawn once in code (16 x 16).
#include <QPixmap>

namespace vrl::glyphs {

QPixmap palette();   // the system colour dialog
QPixmap pipette();   // pick a colour from the screen
QPixmap open();
QPixmap save();
QPixmap cut();
QPixmap copy();
QPixmap paste();
QPixmap clear();
QPixmap undo();

} // namespace vrl::glyphs
