/*
 * Writes PE images that carry a new resource section. replaceResources takes a parsed PeImage and
 * a complete resource list, and clears any signature. It then either rebuilds the last section in
 * place or appends a new .rsrc section, keeping the data that followed the sections. Finally it
 * patches SizeOfImage, SizeOfInitializedData, the resource directory entry and the checksum.
 * writeMinimalPe32 builds a two-section PE32 from scratch around the same buildResourceSection
 * output.
 */
#include "platform/pe/pewriter.h"

namespace vrl::pe {

namespace {

constexpr uint32_t kResourceSectionFlags = 0x40000040;   // initialized data, readable
constexpr uint32_t kSectionHeaderSize = 40;

uint32_t checkedU32(uint64_t value)
{
    // Every computed value written into a 32-bit header field passes through here, so an overflow
    // raises an error instead of being truncated.
    if (value > 0xFFFFFFFFu)
        throwInvalid(QStringLiteral("image would exceed 4 GB"));
    return uint32_t(value);
}

void writeSectionHeader(QByteArray &out, uint32_t at, const QByteArray &name, uint32_t virtualSize,
                        uint32_t rva, uint32_t rawSize, uint32_t rawPointer, uint32_t flags)
{
    // The 40 bytes are zeroed first, so a shorter name leaves none of the old header behind.
    out.replace(at, kSectionHeaderSize, QByteArray(kSectionHeaderSize, '\0'));
    out.replace(at, name.size(), name.left(8));
    putU32(out, at + 8, virtualSize);
    putU32(out, at + 12, rva);
    putU32(out, at + 16, rawSize);
    putU32(out, at + 20, rawPointer);
    putU32(out, at + 36, flags);
}

// The data is taken by value, so the caller's array keeps its size.
QByteArray padded(QByteArray data, uint32_t alignment)
{
    padTo(data, alignment);
    return data;
}

} // namespace

QByteArray replaceResources(const PeImage &image, const QList<ResourceEntry> &entries)
{
    QByteArray out = image.bytes();
    const QList<Section> &sections = image.sections();
    const uint32_t fileAlign = image.fileAlignment();
    const uint32_t sectAlign = image.sectionAlignment();
    uint64_t sectionEnd = image.endOfSectionData();

    // A signature no longer matches a changed file: clear it, and drop the certificate when
    // it is what ends the file.
    if (image.dataDirectoryCount() > DirSecurity) {
        const DataDirectory sec = image.dataDirectory(DirSecurity);
        if (sec.rva != 0 || sec.size != 0) {
            putU32(out, image.dataDirectoryOffset(DirSecurity), 0);
            putU32(out, image.dataDirectoryOffset(DirSecurity) + 4, 0);
            // The certificate's rva field is used as a file offset. The certificate is cut only
            // when it lies after all section data and ends the file, either exactly or after
            // padding to 8 bytes. For example, a certificate at 0x5000 of 0x123 bytes in a
            // 0x5128-byte file is cut, since 0x5123 rounds up to 0x5128.
            const uint64_t certEnd = alignUp(uint64_t(sec.rva) + sec.size, 8);
            if (sec.rva >= sectionEnd && (certEnd == uint64_t(out.size()) || uint64_t(sec.rva) + sec.size == uint64_t(out.size())))
                out.truncate(qsizetype(sec.rva));
        }
    }
    if (image.dataDirectoryCount() <= DirResource)
        throwInvalid(QStringLiteral("the image has no resource directory entry"));
    // The data after the sections is saved after any certificate cut, and is appended again once
    // the new resource data is in place.
    const QByteArray overlay = out.mid(qsizetype(std::min<uint64_t>(sectionEnd, uint64_t(out.size()))));

    // last is the section with the highest virtual address. When addresses are equal, the later
    // index wins.
    int last = -1;
    for (int i = 0; i < sections.size(); ++i)
        if (last < 0 || sections[i].virtualAddress >= sections[last].virtualAddress)
            last = i;
    // Grown in place only when the resource section is last both in memory and in the file, and
    // its data lies after the headers and after every other section's data.
    const DataDirectory res = image.dataDirectory(DirResource);
    const uint64_t tableEnd = image.sectionTableOffset() + uint64_t(kSectionHeaderSize) * uint64_t(sections.size());
    bool inPlace = last >= 0 && res.rva != 0 && res.rva == sections[last].virtualAddress
                   && sections[last].sizeOfRawData != 0
                   && sections[last].pointerToRawData >= std::max<uint64_t>(image.sizeOfHeaders(), tableEnd)
                   && uint64_t(sections[last].pointerToRawData) + sections[last].sizeOfRawData == sectionEnd;
    // Another section with data at or beyond the candidate's start would be lost when the file is
    // truncated there, so in-place growth is refused.
    for (int i = 0; inPlace && i < sections.size(); ++i)
        if (i != last && sections[i].sizeOfRawData != 0 && sections[i].pointerToRawData >= sections[last].pointerToRawData)
            inPlace = false;

    uint32_t sectionRva = 0;
    int64_t initializedDelta = 0;
    QByteArray data;
    if (inPlace) {
        const Section &s = sections[last];
        sectionRva = s.virtualAddress;
        // The tree is built for the section's existing address, because resource data entries hold
        // image addresses.
        data = buildResourceSection(entries, sectionRva);
        const uint32_t raw = checkedU32(alignUp(uint64_t(data.size()), fileAlign));
        // Truncating at the section start discards the old resource data and everything after it.
        out.truncate(qsizetype(s.pointerToRawData));
        out.append(padded(data, fileAlign));
        writeSectionHeader(out, image.sectionTableOffset() + kSectionHeaderSize * uint32_t(last), s.name,
                           uint32_t(data.size()), s.virtualAddress, raw, s.pointerToRawData, s.characteristics);
        // Only the change in raw size goes into SizeOfInitializedData. For example, shrinking from
        // 0x800 to 0x600 bytes subtracts 0x200.
        initializedDelta = int64_t(raw) - int64_t(s.sizeOfRawData);
    } else {
        uint64_t firstData = image.sizeOfHeaders();
        for (const Section &s : sections)
            if (s.sizeOfRawData != 0)
                firstData = std::min<uint64_t>(firstData, s.pointerToRawData);
        // A new section header needs 40 zero bytes right after the table, ending no later than the
        // first section data or sizeOfHeaders.
        if (tableEnd + kSectionHeaderSize > firstData
            || out.mid(qsizetype(tableEnd), kSectionHeaderSize) != QByteArray(kSectionHeaderSize, '\0'))
            throwInvalid(QStringLiteral("no room in the headers for a new resource section"));
        // The section count is a 16-bit field, and the count plus one is written below.
        if (sections.size() >= 0xFFFF)
            throwInvalid(QStringLiteral("too many sections"));
        // The new address lies above the headers and every section's extent. With alignment 0x1000
        // and a last section at 0x3000 of 0x1234 bytes, the new section starts at 0x5000.
        uint64_t nextRva = alignUp(image.sizeOfHeaders(), sectAlign);
        for (const Section &s : sections)
            nextRva = std::max(nextRva, alignUp(uint64_t(s.virtualAddress) + std::max(s.virtualSize, s.sizeOfRawData), sectAlign));
        sectionRva = checkedU32(nextRva);
        data = buildResourceSection(entries, sectionRva);
        // The raw data starts at sectionEnd rounded up to the file alignment, and the gap is
        // filled with zeros.
        const uint32_t rawPointer = checkedU32(alignUp(sectionEnd, fileAlign));
        const uint32_t raw = checkedU32(alignUp(uint64_t(data.size()), fileAlign));
        // The min handles a file that ends before sectionEnd.
        out.truncate(qsizetype(std::min<uint64_t>(sectionEnd, uint64_t(out.size()))));
        out.append(QByteArray(qsizetype(rawPointer - uint64_t(out.size())), '\0'));
        out.append(padded(data, fileAlign));
        writeSectionHeader(out, uint32_t(tableEnd), ".rsrc", uint32_t(data.size()), sectionRva, raw, rawPointer, kResourceSectionFlags);
        putU16(out, image.coffOffset() + 2, uint16_t(sections.size() + 1));
        initializedDelta = raw;
    }
    // The saved trailing data goes after the new section data. It moves if that data changed size.
    out.append(overlay);

    // SizeOfImage is the highest aligned section end. The old extent of a section rebuilt in place
    // is skipped, so a shrunken resource section also shrinks the image.
    uint64_t sizeOfImage = alignUp(uint64_t(sectionRva) + uint64_t(data.size()), sectAlign);
    for (int i = 0; i < sections.size(); ++i)
        if (!(inPlace && i == last))
            sizeOfImage = std::max(sizeOfImage, alignUp(uint64_t(sections[i].virtualAddress) + std::max(sections[i].virtualSize, sections[i].sizeOfRawData), sectAlign));
    putU32(out, image.sizeOfImageOffset(), checkedU32(sizeOfImage));
    const int64_t initialized = int64_t(getU32(out.constData() + image.sizeOfInitializedDataOffset())) + initializedDelta;
    // A negative total is written as 0.
    putU32(out, image.sizeOfInitializedDataOffset(), uint32_t(std::max<int64_t>(0, initialized)));
    // An empty resource list clears the directory entry, even though a section is still written.
    putU32(out, image.dataDirectoryOffset(DirResource), entries.isEmpty() ? 0 : sectionRva);
    putU32(out, image.dataDirectoryOffset(DirResource) + 4, entries.isEmpty() ? 0 : uint32_t(data.size()));
    // The checksum is computed last, because every other byte must already be final.
    putU32(out, image.checksumOffset(), peChecksum(out, image.checksumOffset()));
    return out;
}

QByteArray writeMinimalPe32(const QList<ResourceEntry> &resources)
{
    // The headers fill one 512-byte file block. The .text raw data follows at 0x200 and the .rsrc
    // raw data at 0x400, at addresses 0x1000 and 0x2000.
    constexpr uint32_t peAt = 0x40, fileAlign = 0x200, sectAlign = 0x1000;
    constexpr uint32_t textRva = 0x1000, rsrcRva = 0x2000, headers = 0x200;
    const QByteArray code("\x31\xC0\xC3", 3);   // xor eax, eax; ret
    const QByteArray rsrc = buildResourceSection(resources, rsrcRva);
    const uint32_t rsrcRaw = uint32_t(alignUp(uint64_t(rsrc.size()), fileAlign));

    // The buffer starts zero-filled, so every header field not set below is 0.
    QByteArray out(headers, '\0');
    out[0] = 'M';
    out[1] = 'Z';
    putU32(out, 0x3C, peAt);
    out.replace(peAt, 4, QByteArray("PE\0\0", 4));
    const uint32_t coff = peAt + 4;
    putU16(out, coff, 0x14C);                 // i386
    putU16(out, coff + 2, 2);
    // 224 is the PE32 optional header with 16 directories: 96 + 16 × 8.
    putU16(out, coff + 16, 224);
    putU16(out, coff + 18, 0x010F);           // executable, 32-bit, relocations and symbols stripped
    const uint32_t opt = coff + 20;
    putU16(out, opt, 0x10B);
    putU16(out, opt + 2, 0x0E);               // linker version
    putU32(out, opt + 4, fileAlign);          // size of code
    putU32(out, opt + 8, rsrcRaw);            // size of initialized data
    putU32(out, opt + 16, textRva);           // entry point
    putU32(out, opt + 20, textRva);           // base of code
    putU32(out, opt + 24, rsrcRva);           // base of data
    putU32(out, opt + 28, 0x400000);          // image base
    putU32(out, opt + 32, sectAlign);
    putU32(out, opt + 36, fileAlign);
    putU16(out, opt + 40, 5);                 // operating system 5.1
    putU16(out, opt + 42, 1);
    putU16(out, opt + 48, 5);                 // subsystem 5.1
    putU16(out, opt + 50, 1);
    // SizeOfImage is the end of .rsrc rounded up to 0x1000. For example, 0x300 bytes of resources
    // give 0x3000.
    putU32(out, opt + 56, uint32_t(alignUp(rsrcRva + uint64_t(rsrc.size()), sectAlign)));
    putU32(out, opt + 60, headers);
    putU16(out, opt + 68, 2);                 // Windows GUI
    putU16(out, opt + 70, 0x8100);            // NX compatible, terminal-server aware
    putU32(out, opt + 72, 0x100000);
    putU32(out, opt + 76, 0x1000);
    putU32(out, opt + 80, 0x100000);
    putU32(out, opt + 84, 0x1000);
    putU32(out, opt + 92, 16);
    const uint32_t dirs = opt + 96;
    if (!resources.isEmpty()) {
        putU32(out, dirs + 8 * DirResource, rsrcRva);
        putU32(out, dirs + 8 * DirResource + 4, uint32_t(rsrc.size()));
    }
    // The table starts at 0x138, and its two 40-byte headers end at 0x188, inside the 0x200-byte
    // header block.
    const uint32_t table = opt + 224;
    // The .text raw size is a full file block, although only 3 bytes hold code.
    writeSectionHeader(out, table, ".text", uint32_t(code.size()), textRva, fileAlign, headers, 0x60000020);
    writeSectionHeader(out, table + kSectionHeaderSize, ".rsrc", uint32_t(rsrc.size()), rsrcRva, rsrcRaw,
                       headers + fileAlign, kResourceSectionFlags);
    out.append(padded(code, fileAlign));
    out.append(padded(rsrc, fileAlign));
    putU32(out, opt + 64, peChecksum(out, opt + 64));
    return out;
}

} // namespace vrl::pe
