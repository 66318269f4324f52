#pragma once
// State of the design surface that the designer's windows share for the whole run.
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace vrl {

// Component index on the surface of the current object; 0 (the surface's hidden label) = none.
inline int SelectedObjectIndex = 0;
// The grid step chosen in the main window; the surface copies it into its grips.
inline int DesignGridSize = 8;
// Number of the surface's own components, taken when it is created (form-file section numbers
// count from there).
inline int SurfaceOwnComponentCount = 0;
// Last mouse position over the surface, in its client coordinates.
inline QPoint SurfaceMousePos;
// The object clipboard was last filled by Cut.
inline bool ClipboardFromCut = false;
// The objects made by the last paste.
inline QList<QPointer<QWidget>> PastedObjects;

} // namespace vrl
