/*
 * Parses a PE32 or PE32+ image into a PeImage, which keeps a copy of the bytes together with the
 * offsets of the header fields that a writer must patch. parse checks the MZ and PE signatures,
 * the optional header and the alignments, and checks every section's raw data against the file.
 * The other methods then map addresses through the section table. resources walks the three-level
 * resource tree (type, name, language) and flattens it into ResourceEntry values. peChecksum
 * computes the image checksum over a whole buffer.
 */
#include "platform/pe/peimage.h"

#include "platform/files.h"

#include <QSet>

namespace vrl::pe {

namespace {

constexpr uint16_t kMagicPe32 = 0x10b;
constexpr uint16_t kMagicPe32Plus = 0x20b;
// The high bit of a resource entry field: on a target it marks a subdirectory, and on a name field
// it marks an offset to a length-prefixed UTF-16 string.
constexpr uint32_t kSubdirFlag = 0x80000000u;
// A real resource tree has a few thousand entries at most; the cap keeps crafted trees cheap.
constexpr int kMaxResourceEntries = 65536;

QString printableName(const QByteArray &name)
{
    QString out;
    for (char c : name)
        out.append(c >= 0x20 && c < 0x7F ? QChar(c) : QChar('?'));
    return out;
}

// Zero is excluded. For 512, 512 & 511 is 0; for 768, 768 & 767 is 512, so 768 fails.
bool isPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

} // namespace

bool PeImage::looksLikePe(const QByteArray &bytes)
{
    if (bytes.size() < 0x40 || !bytes.startsWith("MZ"))
        return false;
    const ByteView view(bytes);
    // The buffer is at least 0x40 bytes, so the offset at 0x3C can be read unchecked. The has call
    // then guards the signature read.
    const uint32_t peOffset = getU32(bytes.constData() + 0x3C);
    return view.has(peOffset, 4) && bytes.mid(qsizetype(peOffset), 4) == QByteArray("PE\0\0", 4);
}

PeImage PeImage::parse(const QByteArray &bytes)
{
    PeImage img;
    img.m_bytes = bytes;
    const ByteView v(bytes);
    if (bytes.size() < 0x40 || !bytes.startsWith("MZ"))
        throwInvalid(QStringLiteral("no MZ header"));
    // Every header read from here on goes through v, so a field beyond the file raises
    // EInvalidImage naming that header.
    const uint32_t peOffset = v.u32(0x3C, "PE header offset");
    if (v.bytes(peOffset, 4, "PE signature") != QByteArray("PE\0\0", 4))
        throwInvalid(QStringLiteral("no PE signature"));
    img.m_coffOffset = peOffset + 4;
    const uint16_t sectionCount = v.u16(img.m_coffOffset + 2, "COFF header");
    img.m_optSize = v.u16(img.m_coffOffset + 16, "COFF header");
    img.m_optOffset = img.m_coffOffset + 20;
    const uint16_t magic = v.u16(img.m_optOffset, "optional header");
    if (magic != kMagicPe32 && magic != kMagicPe32Plus)
        throwInvalid(QStringLiteral("unknown optional header magic 0x%1").arg(magic, 0, 16));
    img.m_is64 = magic == kMagicPe32Plus;
    // The data directories begin 96 bytes into a PE32 optional header and 112 bytes into a PE32+
    // one. Their declared count is in the 4 bytes just before.
    const uint32_t dirBase = img.m_is64 ? 112 : 96;
    if (img.m_optSize < dirBase)
        throwInvalid(QStringLiteral("optional header too small"));
    v.require(img.m_optOffset, img.m_optSize, "optional header");
    img.m_sectionAlignment = v.u32(img.m_optOffset + 32, "optional header");
    img.m_fileAlignment = v.u32(img.m_optOffset + 36, "optional header");
    img.m_sizeOfHeaders = v.u32(img.m_optOffset + 60, "optional header");
    // Powers of two are required because alignUp masks with alignment - 1.
    if (!isPowerOfTwo(img.m_fileAlignment) || !isPowerOfTwo(img.m_sectionAlignment)
        || img.m_fileAlignment > 0x10000 || img.m_sectionAlignment < img.m_fileAlignment)
        throwInvalid(QStringLiteral("invalid section or file alignment"));
    const uint32_t declaredDirs = v.u32(img.m_optOffset + dirBase - 4, "optional header");
    img.m_dataDirOffset = img.m_optOffset + dirBase;
    // The usable count is the smallest of the declared count, 16, and what fits in the optional
    // header. A 224-byte PE32 header fits (224 - 96) / 8 = 16.
    img.m_dataDirCount = std::min<uint32_t>({declaredDirs, 16u, (img.m_optSize - dirBase) / 8});

    img.m_sectionTableOffset = img.m_optOffset + img.m_optSize;
    // The whole section table is checked here, so the loop below can read section fields with
    // unchecked getU32.
    v.require(img.m_sectionTableOffset, uint64_t(sectionCount) * 40, "section table");
    if (img.m_sizeOfHeaders > uint64_t(bytes.size()))
        throwInvalid(QStringLiteral("headers lie outside the file"));
    for (uint32_t i = 0; i < sectionCount; ++i) {
        const uint32_t at = img.m_sectionTableOffset + 40 * i;
        Section s;
        s.name = QByteArray(bytes.constData() + at, 8);
        while (!s.name.isEmpty() && s.name.endsWith('\0'))
            s.name.chop(1);
        s.virtualSize = getU32(bytes.constData() + at + 8);
        s.virtualAddress = getU32(bytes.constData() + at + 12);
        s.sizeOfRawData = getU32(bytes.constData() + at + 16);
        s.pointerToRawData = getU32(bytes.constData() + at + 20);
        s.characteristics = getU32(bytes.constData() + at + 36);
        // A section without raw data may point anywhere, because it is never read from the file.
        if (s.sizeOfRawData != 0 && !v.has(s.pointerToRawData, s.sizeOfRawData))
            throwInvalid(QStringLiteral("data of section %1 lies outside the file").arg(printableName(s.name)));
        img.m_sections.append(s);
    }
    return img;
}

DataDirectory PeImage::dataDirectory(int index) const
{
    // An index beyond the usable count gives a zero directory, which callers treat as absent.
    if (index < 0 || uint32_t(index) >= m_dataDirCount)
        return {};
    const char *p = m_bytes.constData() + dataDirectoryOffset(index);
    return {getU32(p), getU32(p + 4)};
}

int PeImage::sectionOfRva(uint32_t rva) const
{
    for (int i = 0; i < m_sections.size(); ++i) {
        const Section &s = m_sections[i];
        // A section covers the larger of its virtual and raw sizes, so addresses in raw padding
        // past virtualSize still map to it.
        const uint32_t extent = std::max(s.virtualSize, s.sizeOfRawData);
        if (rva >= s.virtualAddress && rva - s.virtualAddress < extent)
            return i;
    }
    return -1;
}

std::optional<uint64_t> PeImage::rvaToOffset(uint32_t rva, uint32_t size) const
{
    const int index = sectionOfRva(rva);
    if (index < 0) {
        // An address in no section maps one-to-one into the headers, but only when the whole range
        // ends within sizeOfHeaders.
        if (uint64_t(rva) + size <= m_sizeOfHeaders)
            return rva;
        return std::nullopt;
    }
    const Section &s = m_sections[index];
    const uint64_t delta = rva - s.virtualAddress;
    // The range must lie in the section's raw data. With virtualAddress 0x2000, pointerToRawData
    // 0x600 and sizeOfRawData 0x200, rva 0x2100 with size 0x80 gives 0x700, while size 0x180 gives
    // nullopt.
    if (delta + size > s.sizeOfRawData)
        return std::nullopt;
    return uint64_t(s.pointerToRawData) + delta;
}

uint64_t PeImage::endOfSectionData() const
{
    uint64_t end = m_sizeOfHeaders;
    for (const Section &s : m_sections)
        if (s.sizeOfRawData != 0)
            end = std::max(end, uint64_t(s.pointerToRawData) + s.sizeOfRawData);
    return end;
}

QList<ResourceEntry> PeImage::resources() const
{
    const DataDirectory dir = dataDirectory(DirResource);
    if (dir.rva == 0)
        return {};
    const int sectionIndex = sectionOfRva(dir.rva);
    if (sectionIndex < 0)
        throwInvalid(QStringLiteral("resource directory lies outside every section"));
    const Section &sec = m_sections[sectionIndex];
    const uint64_t delta = dir.rva - sec.virtualAddress;
    if (delta >= sec.sizeOfRawData)
        throwInvalid(QStringLiteral("resource directory lies outside the file"));
    // Offsets inside the tree are relative to its start and must stay inside the section's data.
    const ByteView tree(m_bytes.constData() + sec.pointerToRawData + delta, sec.sizeOfRawData - delta);

    QList<ResourceEntry> out;
    // A directory offset reached twice would recurse forever, so it raises an error. visited also
    // caps the total number of entries across the whole walk.
    QSet<uint32_t> seenDirs;
    int visited = 0;

    auto readId = [&](uint32_t field) {
        if (!(field & kSubdirFlag))
            return ResId::number(field);
        const uint32_t at = field & ~kSubdirFlag;
        // A name is a 16-bit length followed by that many UTF-16 units. Both the length and the
        // units are checked against the tree before they are read.
        const uint16_t length = tree.u16(at, "resource name");
        tree.require(at + 2, uint64_t(length) * 2, "resource name");
        QString name;
        name.reserve(length);
        for (uint32_t i = 0; i < length; ++i)
            name.append(QChar(getU16(tree.data() + at + 2 + 2 * i)));
        return ResId::text(name);
    };

    auto walk = [&](auto &&self, uint32_t dirOffset, int level, ResourceEntry &current) -> void {
        if (seenDirs.contains(dirOffset))
            throwInvalid(QStringLiteral("resource directory is reached twice"));
        seenDirs.insert(dirOffset);
        const uint32_t count = uint32_t(tree.u16(dirOffset + 12, "resource directory"))
                               + tree.u16(dirOffset + 14, "resource directory");
        tree.require(dirOffset + 16, uint64_t(count) * 8, "resource directory");
        for (uint32_t i = 0; i < count; ++i) {
            if (++visited > kMaxResourceEntries)
                throwInvalid(QStringLiteral("too many resource entries"));
            const char *entry = tree.data() + dirOffset + 16 + 8 * i;
            const uint32_t nameField = getU32(entry);
            const uint32_t target = getU32(entry + 4);
            const bool isDir = target & kSubdirFlag;
            // Entries at levels 0 and 1 must point to subdirectories, and entries at level 2 must
            // point to data entries. Any other shape raises an error.
            if (isDir != (level < 2))
                throwInvalid(QStringLiteral("resource tree is not three levels deep"));
            // current is shared through the recursion. Each level overwrites its own field before
            // descending, so at a leaf current holds the type, name and language of the path to
            // it.
            if (level == 0)
                current.type = readId(nameField);
            else if (level == 1)
                current.name = readId(nameField);
            else
                current.language = nameField & ~kSubdirFlag;
            if (isDir) {
                self(self, target & ~kSubdirFlag, level + 1, current);
                continue;
            }
            // The data address is an image RVA rather than an offset in the tree, so it is mapped
            // through rvaToOffset over the whole file.
            const uint32_t dataRva = tree.u32(target, "resource data entry");
            const uint32_t size = tree.u32(target + 4, "resource data entry");
            current.codePage = tree.u32(target + 8, "resource data entry");
            const std::optional<uint64_t> at = rvaToOffset(dataRva, size);
            if (!at)
                throwInvalid(QStringLiteral("data of resource %1/%2 lies outside the file")
                                 .arg(current.type.toString(), current.name.toString()));
            current.data = m_bytes.mid(qsizetype(*at), qsizetype(size));
            out.append(current);
        }
    };
    ResourceEntry current;
    // The lambda receives itself as an argument because a lambda cannot call itself by name.
    walk(walk, 0, 0, current);
    return out;
}

PeImage loadPeImage(const QString &path)
{
    const QByteArray bytes = readFileBytes(path);
    try {
        return PeImage::parse(bytes);
    } catch (const EInvalidImage &e) {
        // The original reason is kept and prefixed with the path.
        throw EInvalidImage(QStringLiteral("\"%1\" is not a valid Windows executable: %2").arg(path, e.message()));
    }
}

uint32_t peChecksum(const QByteArray &bytes, uint32_t checksumOffset)
{
    // A copy is made, so the checksum field can be zeroed without changing the caller's bytes.
    QByteArray copy = bytes;
    if (uint64_t(checksumOffset) + 4 <= uint64_t(copy.size()))
        putU32(copy, checksumOffset, 0);
    // An odd size is padded with a zero byte, so the last byte counts as the low half of a word.
    if (copy.size() % 2)
        copy.append('\0');
    uint64_t sum = 0;
    for (qsizetype i = 0; i < copy.size(); i += 2) {
        sum += getU16(copy.constData() + i);
        // The carry is folded back after each word, so the sum stays within 17 bits. For example,
        // 0xFFFF + 0x0002 = 0x10001 folds to 0x0002.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    // The original length is added, not the padded one.
    return uint32_t(sum & 0xFFFF) + uint32_t(bytes.size());
}

} // namespace vrl::pe
