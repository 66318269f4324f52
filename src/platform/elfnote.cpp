/*
 * Finds the version note in an ELF image and returns its fixed version block. readVersionNote
 * reads the class and byte order from the header, then walks the section headers and after them
 * the program headers, handing each note area to scanNotes. Reads go through the byte view;
 * EInvalidImage is caught, so a malformed file yields nullopt.
 */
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
        // A big-endian file swaps the two bytes: 0x3412 becomes 0x1234.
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
        // The 64-bit value is read as two 32-bit halves, whose order also follows the byte order.
        return big ? (lo << 32 | hi) : (hi << 32 | lo);
    }
};

std::optional<FixedFileInfo> scanNotes(const Reader &r, uint64_t offset, uint64_t size, uint64_t align)
{
    const pe::ByteView &v = r.v;
    if (!v.has(offset, size))
        return std::nullopt;
    // The alignment is 8 only when the header says 8; any other value, 0 or 1 included, counts as
    // 4.
    align = align == 8 ? 8 : 4;
    uint64_t at = offset;
    const uint64_t end = offset + size;
    // Each note is a 12-byte header (name size, descriptor size, type) followed by the name and
    // the descriptor, each padded to the alignment.
    while (end - at >= 12) {
        const uint64_t nameSize = r.u32(at), descSize = r.u32(at + 4), type = r.u32(at + 8);
        const uint64_t nameAt = at + 12;
        const uint64_t descAt = nameAt + pe::alignUp(nameSize, align);
        const uint64_t next = descAt + pe::alignUp(descSize, align);
        // Stops at a note that runs past the area or does not advance; the second test also
        // catches sizes so large that the sum wraps.
        if (descAt > end || next > end || next <= at)
            return std::nullopt;
        // sizeof counts the terminating zero, so the name size must be 4. The descriptor must hold
        // at least the 52-byte block.
        if (type == kVersionNoteType && nameSize == sizeof(kVersionNoteName)
            && memcmp(v.data() + nameAt, kVersionNoteName, sizeof(kVersionNoteName)) == 0 && descSize >= 52) {
            // The descriptor is always little-endian, as in the version resource.
            const FixedFileInfo info = pe::fixedFileInfoFromBytes(v.data() + descAt);
            // A note with the right name but the wrong signature is skipped, and the scan goes on.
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
    // Byte 4 is the ELF class (2 for 64-bit) and byte 5 the data encoding (2 for big-endian).
    const bool is64 = bytes[4] == 2;
    const Reader r{v, bytes[5] == 2};
    try {
        // One header table: where its count, size and offset live, and where in an entry the
        // type, file offset, size and alignment of the described area are (ELF32, ELF64).
        struct Table {
            uint32_t offAt[2], entSizeAt[2], numAt[2], minEntSize[2], wantedType, typeAt;
            uint32_t dataOffAt[2], dataSizeAt[2], alignAt[2];
        };
        // Section headers first; stripped files without them still have program headers.
        const Table tables[] = {
            {{0x20, 0x28}, {0x2E, 0x3A}, {0x30, 0x3C}, {40, 64}, kShtNote, 4, {16, 24}, {20, 32}, {32, 48}},
            {{0x1C, 0x20}, {0x2A, 0x36}, {0x2C, 0x38}, {32, 56}, kPtNote, 0, {4, 8}, {16, 32}, {28, 48}},
        };
        const int k = is64 ? 1 : 0;
        auto word = [&](uint64_t at) { return is64 ? r.u64(at) : r.u32(at); };
        for (const Table &t : tables) {
            const uint64_t off = word(t.offAt[k]);
            const uint32_t entSize = r.u16(t.entSizeAt[k]);
            const uint32_t num = r.u16(t.numAt[k]);
            // A zero offset, more than 65535 entries, or entries smaller than the format's minimum
            // skip the whole table.
            if (off == 0 || num > kMaxHeaders || entSize < t.minEntSize[k])
                continue;
            for (uint32_t i = 0; i < num; ++i) {
                // Steps by the entry size from the header, so entries larger than the minimum are
                // still stepped correctly.
                const uint64_t at = off + uint64_t(i) * entSize;
                if (r.u32(at + t.typeAt) != t.wantedType)
                    continue;
                // The first note area holding a valid version block ends the search.
                if (auto info = scanNotes(r, word(at + t.dataOffAt[k]), word(at + t.dataSizeAt[k]), word(at + t.alignAt[k])))
                    return info;
            }
        }
    } catch (const EInvalidImage &) {
    }
    return std::nullopt;
}

} // namespace vrl::elf
