#pragma once
// Pictures of the object strip's buttons beside the name field (delete and copy the selected
// objects) and of the tool bar's settings buttons, drawn here so that they look the same with or without a desktop icon theme.
#include <QIcon>

namespace vrl {

// A red diagonal cross.
QIcon deleteObjectIcon();
// Two overlapping sheets.
QIcon copyObjectIcon();
// The tool bar's settings buttons: project settings, window settings, skins.
QIcon projectSettingsIcon();
QIcon windowSettingsIcon();
QIcon skinsIcon();

} // namespace vrl
