#pragma once
// The small pictures of the choosers' buttons, drawn once in code (16 x 16).
#include <QPixmap>

class QPainter;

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

// The drawings of open() and save() on their 16-unit square, for pictures of other sizes.
void paintOpen(QPainter &p);
void paintSave(QPainter &p);

} // namespace vrl::glyphs
