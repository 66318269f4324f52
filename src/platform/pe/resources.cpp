/*
 * Orders resource entries the way a resource directory needs and turns them into the bytes of a
 * resource section. sortedResources stable-sorts by type, name and language with resIdLess.
 * buildResourceSection then groups neighbouring entries into a type, name and language tree. A
 * first pass computes the offset of every directory table, and a second writes the tables, the
 * data entries, the name strings and the padded data. Grouping only merges neighbours that match,
 * so it relies on the sort to put matching identifiers next to each other.
 */
#include "platform/pe/resources.h"

#include "platform/pe/bytes.h"

#include <algorithm>

namespace vrl::pe {

// A name never matches a number; names match ignoring case, numbers by value.
bool ResId::matches(const ResId &other) const
{
    if (isName() != other.isName())
        return false;
    return isName() ? name.compare(other.name, Qt::CaseInsensitive) == 0 : id == other.id;
}

QString ResId::toString() const
{
    return isName() ? name : QString::number(id);
}

// Every name sorts before every number, and names compare after upper-casing, so "icon" and "ICON"
// are equivalent and neither is less.
bool resIdLess(const ResId &a, const ResId &b)
{
    if (a.isName() != b.isName())
        return a.isName();
    if (a.isName())
        return a.name.toUpper() < b.name.toUpper();
    return a.id < b.id;
}

// The sort is stable, so entries equal in type, name and language keep their input order.
QList<ResourceEntry> sortedResources(QList<ResourceEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const ResourceEntry &a, const ResourceEntry &b) {
        if (resIdLess(a.type, b.type))
            return true;
        if (resIdLess(b.type, a.type))
            return false;
        if (resIdLess(a.name, b.name))
            return true;
        if (resIdLess(b.name, a.name))
            return false;
        return a.language < b.language;
    });
    return entries;
}

namespace {

constexpr uint32_t kDirHeader = 16;
constexpr uint32_t kDirEntry = 8;
constexpr uint32_t kDataEntry = 16;
// The high bit of an entry field: on the offset half it marks a subdirectory, on the identifier
// half a name string's offset.
constexpr uint32_t kSubdirFlag = 0x80000000u;

struct NameNode {
    ResId name;
    QList<int> entries;   // indexes into the sorted list, one per language
};

struct TypeNode {
    ResId type;
    QList<NameNode> names;
};

uint32_t namedCount(const QList<ResId> &ids)
{
    return uint32_t(std::count_if(ids.begin(), ids.end(), [](const ResId &id) { return id.isName(); }));
}

} // namespace

QByteArray buildResourceSection(const QList<ResourceEntry> &input, uint32_t sectionRva)
{
    const QList<ResourceEntry> entries = sortedResources(input);

    QList<TypeNode> types;
    // Each entry opens a new type node when its type differs from the last one, and a new name
    // node when its name differs; sorted (3,1,0), (3,2,0), (16,1,1049) give two types, the first
    // with two names.
    for (int i = 0; i < entries.size(); ++i) {
        const ResourceEntry &e = entries[i];
        if (types.isEmpty() || !types.last().type.matches(e.type))
            types.append(TypeNode{e.type, {}});
        QList<NameNode> &names = types.last().names;
        if (names.isEmpty() || !names.last().name.matches(e.name))
            names.append(NameNode{e.name, {}});
        names.last().entries.append(i);
    }

    // Layout: all directory tables (root, types, names), data entries, name strings, data.
    uint32_t offset = kDirHeader + kDirEntry * uint32_t(types.size());
    // Type tables come first, then every language table in the same type-then-name order that
    // nameIndex follows below. Example: one type, one name and one language put the root at 0, the
    // type table at 24, the language table at 48 and the data entries at 72, making 88 bytes.
    QList<uint32_t> typeDirOffset, nameDirOffset;
    for (const TypeNode &t : types) {
        typeDirOffset.append(offset);
        offset += kDirHeader + kDirEntry * uint32_t(t.names.size());
    }
    for (const TypeNode &t : types) {
        for (const NameNode &n : t.names) {
            nameDirOffset.append(offset);
            offset += kDirHeader + kDirEntry * uint32_t(n.entries.size());
        }
    }
    const uint32_t dataEntriesOffset = offset;
    offset += kDataEntry * uint32_t(entries.size());

    QByteArray strings;
    // Writes a UTF-16 unit count and the units, with no terminator. The returned offset counts
    // from the section start, since strings are appended right after the data entries, at the
    // final value of offset.
    auto addString = [&](const QString &text) {
        const uint32_t at = offset + uint32_t(strings.size());
        appendU16(strings, uint16_t(text.size()));
        for (QChar c : text)
            appendU16(strings, c.unicode());
        return at;
    };

    // The buffer is zero-filled to the end of the data entries, so header fields never written
    // stay zero and every put lands inside it.
    QByteArray out(qsizetype(dataEntriesOffset + kDataEntry * uint32_t(entries.size())), '\0');
    // Only the counts of named and numbered entries are written, at header offsets 12 and 14.
    auto writeDirHeader = [&](uint32_t at, const QList<ResId> &ids) {
        putU16(out, at + 12, uint16_t(namedCount(ids)));
        putU16(out, at + 14, uint16_t(ids.size() - namedCount(ids)));
    };
    // A name becomes its string offset with the high bit set; each call appends a new string.
    auto idField = [&](const ResId &id) { return id.isName() ? (addString(id.name) | kSubdirFlag) : id.id; };

    QList<ResId> typeIds;
    for (const TypeNode &t : types)
        typeIds.append(t.type);
    writeDirHeader(0, typeIds);
    int nameIndex = 0;
    for (int ti = 0; ti < types.size(); ++ti) {
        const TypeNode &t = types[ti];
        putU32(out, kDirHeader + kDirEntry * ti, idField(t.type));
        putU32(out, kDirHeader + kDirEntry * ti + 4, typeDirOffset[ti] | kSubdirFlag);
        QList<ResId> nameIds;
        for (const NameNode &n : t.names)
            nameIds.append(n.name);
        writeDirHeader(typeDirOffset[ti], nameIds);
        for (int ni = 0; ni < t.names.size(); ++ni, ++nameIndex) {
            const NameNode &n = t.names[ni];
            const uint32_t entryAt = typeDirOffset[ti] + kDirHeader + kDirEntry * ni;
            putU32(out, entryAt, idField(n.name));
            putU32(out, entryAt + 4, nameDirOffset[nameIndex] | kSubdirFlag);
            // Languages are always numbers, so only the numbered count is set.
            putU16(out, nameDirOffset[nameIndex] + 14, uint16_t(n.entries.size()));
            for (int li = 0; li < n.entries.size(); ++li) {
                const int index = n.entries[li];
                const uint32_t langAt = nameDirOffset[nameIndex] + kDirHeader + kDirEntry * li;
                putU32(out, langAt, entries[index].language);
                // A leaf entry points at a data entry without the flag; the entry's index in the
                // sorted list is also its data entry's slot.
                putU32(out, langAt + 4, dataEntriesOffset + kDataEntry * uint32_t(index));
            }
        }
    }
    out.append(strings);
    padTo(out, 8);
    for (int i = 0; i < entries.size(); ++i) {
        const uint32_t at = dataEntriesOffset + kDataEntry * uint32_t(i);
        // Each address is image-relative: sectionRva plus the current length. Every datum is
        // aligned to 8, so with numbered identifiers only and one entry the data starts at
        // sectionRva + 88.
        putU32(out, at, sectionRva + uint32_t(out.size()));
        putU32(out, at + 4, uint32_t(entries[i].data.size()));
        putU32(out, at + 8, entries[i].codePage);
        out.append(entries[i].data);
        padTo(out, 8);
    }
    return out;
}

} // namespace vrl::pe
