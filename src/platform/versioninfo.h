#pragma once
// Version of a program file: the version resource of Windows images, or the ELF version note
// of our own Linux programs.
#include <QString>

#include <cstdint>
#include <optional>

namespace vrl {

struct FixedFileInfo {            // the 52-byte VS_FIXEDFILEINFO
    uint32_t signature = 0, strucVersion = 0, fileVersionMS = 0, fileVersionLS = 0,
             productVersionMS = 0, productVersionLS = 0, fileFlagsMask = 0, fileFlags = 0,
             fileOS = 0, fileType = 0, fileSubtype = 0, fileDateMS = 0, fileDateLS = 0;
};

// The fixed block of a file's first version resource: PE32/PE32+ images, or the ELF version
// note of our own Linux programs. nullopt when the file has none, is unreadable or malformed.
std::optional<FixedFileInfo> readFixedFileInfo(const QString &path);

// "%u.%u.%u.%u" of the product version; "" when there is none.
QString productVersionText(const QString &path);

} // namespace vrl
