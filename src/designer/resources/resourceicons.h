#pragma once
// The main window's resource icons: the pictures of the resource fields' menus and of the
// resource editor's tree, one per icon index (0 folder, 1 program, 2 other file, 3 and 4
// pictures, 5 icon, 6 sound, 7 video, 8 MP3, 9 archive, 10 text). Drawn here, so they look
// the same with or without a desktop icon theme.
#include <QIcon>
#include <QList>

namespace vrl {

QList<QIcon> ResourceIconList();

} // namespace vrl
