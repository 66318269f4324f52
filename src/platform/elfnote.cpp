#include "platform/elfnote.h"

#include "platform/pe/bytes.h"
#include "platform/pe/versionresource.h"

#include <cstring>

namespace vrl::elf {

namespace {

constexpr uint32_t kShtNote = 7;
constexpr uint32_t kPtNote = 4;
constexpr uint32_t kMaxHeaders = 65535;

// Reads multi-byte values in the file's byte order.
struct Reader {
    const pe::ByteView &v;
    bool big;
    uint32_t u16(uint64_t at) const
    {
        const uint32_t x = v.u16(at, "ELF header");
        return big ? ((x & 0xFF) << 8 | x >> 8) : x;
    }
    uint32_t u32(uint64_t at) const
    {
        const uint32_t x = v.u32(at, "ELF header");
        return big ? ((x & 0xFF) << 24 | (x & 0xFF00) << 8 | (x >> 8 & 0xFF00) | x >> 24) : x;
    }
    uint64_t u64(uint64_t at) const
    {
        const uint64_t lo = u32(at), hi = u32(at + 4);
        return big ? (lo << 32 | hi) : (hi << 32 | lo);
    }
};

std::optional<FixedFileInfo> scanNotes(const Reader &r, uint64_t offset, uint64_t size, uint64_t align)
{
    const pe::ByteView &v = r.v;
    if (!v.has(offset, size))
        return std::nullopt;
    align = align == 8 ? 8 : 4;
    uint64_t at = offset;
    const uint64_t end = offset + size;
    while (end - at >= 12) {
        const uint64_t nameSize = r.u32(at), descSize = r.u32(at + 4), type = r.u32(at + 8);
        const uint64_t nameAt = at + 12;
        const uint64_t descAt = nameAt + pe::alignUp(nameSize, align);
        const uint64_t next = descAt + pe::alignUp(descSize, align);
        if (descAt > end || next > end || next <= at)
            return std::nullopt;
        if (type == kVersionNoteType && nameSize == sizeof(kVersionNoteName)
            && memcmp(v.data() + nameAt, kVersionNoteName, sizeof(kVersionNoteName)) == 0 && descSize >= 52) {
            // The descriptor is always little-endian, as in the version resource.
            const FixedFileInfo info = pe::fixedFileInfoFromBytes(v.data() + descAt);
            if (info.signature == pe::kFixedFileInfoSignature)
                return info;
        }
        at = next;
    }
    return std::nullopt;
}

} // namespace

std::optional<FixedFileInfo> readVersionNote(const QByteArray &bytes)
{
    if (bytes.size() < 52 || !bytes.startsWith("\x7F" "ELF"))
        return std::nullopt;
    const pe::ByteView v(bytes);
    const bool is64 = bytes[4] == 2;
    const Reader r{v, bytes[5] == 2};
    try {
        // Section headers first; stripped files without them still have program headers.
        const uint64_t shoff = is64 ? r.u64(0x28) : r.u32(0x20);
        const uint32_t shentsize = r.u16(is64 ? 0x3A : 0x2E);
        const uint32_t shnum = r.u16(is64 ? 0x3C : 0x30);
        if (shoff != 0 && shnum <= kMaxHeaders && shentsize >= (is64 ? 64u : 40u)) {
            for (uint32_t i = 0; i < shnum; ++i) {
                const uint64_t at = shoff + uint64_t(i) * shentsize;
                if (r.u32(at + 4) != kShtNote)
                    continue;
                const uint64_t off = is64 ? r.u64(at + 24) : r.u32(at + 16);
                const uint64_t size = is64 ? r.u64(at + 32) : r.u32(at + 20);
                const uint64_t align = is64 ? r.u64(at + 48) : r.u32(at + 32);
                if (auto info = scanNotes(r, off, size, align))
                    return info;
            }
        }
        const uint64_t phoff = is64 ? r.u64(0x20) : r.u32(0x1C);
        const uint32_t phentsize = r.u16(is64 ? 0x36 : 0x2A);
        const uint32_t phnum = r.u16(is64 ? 0x38 : 0x2C);
        if (phoff != 0 && phentsize >= (is64 ? 56u : 32u)) {
            for (uint32_t i = 0; i < phnum; ++i) {
                const uint64_t at = phoff + uint64_t(i) * phentsize;
                if (r.u32(at) != kPtNote)
                    continue;
                const uint64_t off = is64 ? r.u64(at + 8) : r.u32(at + 4);
                const uint64_t size = is64 ? r.u64(at + 32) : r.u32(at + 16);
                const uint64_t align = is64 ? r.u64(at + 48) : r.u32(at + 28);
                if (auto info = scanNotes(r, off, size, align))
                    return info;
            }
        }
    } catch (const EInvalidImage &) {
    }
    return std::nullopt;
}

} // namespace vrl::elf
