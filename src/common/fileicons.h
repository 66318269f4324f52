#pragma once
// The kind of icon a resource field's menu gives a file, by its extension.
#include <QString>

namespace vrl {

// In the order of the resource field's icon-index fields.
enum class FileIcon { Dir, Pic, Sound, Text, App, Gif, Bmp, Jpg, Ico, Png, Wmf, Zip, Video, Mp3, Empty };
inline constexpr int FileIconCount = int(FileIcon::Empty) + 1;

// The extension upper-cased (a to z) without its dot; none gives Dir. Thirteen groups are
// tested in order and each one that lists the extension overrides the ones before it (so
// "GIF" is Gif, not Pic; "MPG" Video, not Sound); no group gives Empty.
FileIcon FileIconForName(const QString &name);

// The class library's file extension: from the last "." after the last separator, the dot
// included; "" when there is none.
QString FileExtension(const QString &name);

// The name of the index field: "DirIndex", "Mp3Index", ...
QString FileIconName(FileIcon icon);

} // namespace vrl
