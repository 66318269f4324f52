#pragma once
// The version note that our own Linux programs carry (see cmake/VersionNote.cmake): an ELF note
// named "VRL" of type 1 whose descriptor is the 52-byte fixed version block, little-endian.
#include "platform/versioninfo.h"

#include <QByteArray>

#include <optional>

namespace vrl::elf {

constexpr uint32_t kVersionNoteType = 1;
inline constexpr char kVersionNoteName[] = "VRL";

// nullopt when the bytes are no ELF file, carry no such note, or are malformed.
std::optional<FixedFileInfo> readVersionNote(const QByteArray &bytes);

} // namespace vrl::elf
