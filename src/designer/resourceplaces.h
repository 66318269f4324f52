#pragma once
// Where the project uses a file of Res, in the words the designer's questions name it by.
#include "builder/resourceuse.h"

#include <QList>
#include <QString>

namespace vrl {

// What the designer calls the object clipboard's entries when they use a file.
inline constexpr char kClipboardPlace[] = "скопированные объекты";

// "форма About", "настройки проекта", "пакет music.vlnsc", "сценарий lib.vlnsc",
// "«Всегда добавлять к ресурсам»", or the name a caller gave.
QString resourcePlaceText(const ResourcePlace &place);
// The places joined by ", ".
QString resourcePlacesText(const QList<ResourcePlace> &places);

} // namespace vrl
