#pragma once
// The version resource (VS_VERSIONINFO): its fixed block, and a builder for our own images.
#include "platform/versioninfo.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace vrl::pe {

constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;

// The fixed block of a version resource; nullopt when the block is missing or malformed.
std::optional<FixedFileInfo> parseFixedFileInfo(const QByteArray &versionResource);

// The 52 bytes of the block, little-endian, in field order.
QByteArray fixedFileInfoBytes(const FixedFileInfo &info);
FixedFileInfo fixedFileInfoFromBytes(const char *p);

// A fixed block for an application of version a.b.c.d (file and product version alike).
FixedFileInfo makeFixedFileInfo(uint16_t a, uint16_t b, uint16_t c, uint16_t d);

// A whole version resource: the fixed block and one string table (language 0x0419, code page
// 1251) with the given name/value pairs, plus the translation entry.
QByteArray buildVersionResource(const FixedFileInfo &info, const QList<QPair<QString, QString>> &strings);

// "%u.%u.%u.%u" of the product version.
QString productVersionOf(const FixedFileInfo &info);

} // namespace vrl::pe
