#pragma once
// Reader of PE32 and PE32+ images: headers, sections, data directories and the resource tree.
// Every offset and size is checked against the file; malformed input raises EInvalidImage.
#include "platform/pe/bytes.h"
#include "platform/pe/resources.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace vrl::pe {

enum DataDirectoryIndex { DirResource = 2, DirSecurity = 4, DirBaseReloc = 5 };

struct Section {
    QByteArray name;              // up to 8 bytes, trailing zeros removed
    uint32_t virtualSize = 0;
    uint32_t virtualAddress = 0;
    uint32_t sizeOfRawData = 0;
    uint32_t pointerToRawData = 0;
    uint32_t characteristics = 0;
};

struct DataDirectory {
    uint32_t rva = 0;
    uint32_t size = 0;
};

class PeImage {
public:
    // Throws EInvalidImage with the reason when the bytes are no PE32/PE32+ image.
    static PeImage parse(const QByteArray &bytes);
    static bool looksLikePe(const QByteArray &bytes);

    const QByteArray &bytes() const { return m_bytes; }
    bool is64() const { return m_is64; }
    const QList<Section> &sections() const { return m_sections; }
    uint32_t fileAlignment() const { return m_fileAlignment; }
    uint32_t sectionAlignment() const { return m_sectionAlignment; }
    uint32_t sizeOfHeaders() const { return m_sizeOfHeaders; }
    DataDirectory dataDirectory(int index) const;
    int dataDirectoryCount() const { return int(m_dataDirCount); }

    // File offsets of header fields, for rewriting.
    uint32_t coffOffset() const { return m_coffOffset; }
    uint32_t optionalHeaderOffset() const { return m_optOffset; }
    uint32_t sectionTableOffset() const { return m_sectionTableOffset; }
    uint32_t dataDirectoryOffset(int index) const { return m_dataDirOffset + 8u * uint32_t(index); }
    uint32_t checksumOffset() const { return m_optOffset + 64; }
    uint32_t sizeOfImageOffset() const { return m_optOffset + 56; }
    uint32_t sizeOfInitializedDataOffset() const { return m_optOffset + 8; }

    // The file offset of `size` bytes at the address, when the file holds them all.
    std::optional<uint64_t> rvaToOffset(uint32_t rva, uint32_t size) const;
    // Index of the section whose address range holds the address, or -1.
    int sectionOfRva(uint32_t rva) const;
    // End of the last section's raw data (where appended data begins).
    uint64_t endOfSectionData() const;

    // Every resource in directory order; empty when the image has none.
    QList<ResourceEntry> resources() const;

private:
    QByteArray m_bytes;
    bool m_is64 = false;
    uint32_t m_coffOffset = 0, m_optOffset = 0, m_optSize = 0, m_sectionTableOffset = 0;
    uint32_t m_fileAlignment = 0, m_sectionAlignment = 0, m_sizeOfHeaders = 0;
    uint32_t m_dataDirOffset = 0, m_dataDirCount = 0;
    QList<Section> m_sections;
};

// Reads the file and parses it; EFOpenError when unreadable, EInvalidImage (naming the file)
// when it is no image.
PeImage loadPeImage(const QString &path);

// The PE checksum of the image with the checksum field at checksumOffset counted as zero.
uint32_t peChecksum(const QByteArray &bytes, uint32_t checksumOffset);

} // namespace vrl::pe
