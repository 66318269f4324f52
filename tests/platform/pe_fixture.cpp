/*
 * Builds small Portable Executable images in memory for tests: one code section, an optional
 * resource section, an optional relocation section, an overlay and an optional certificate.
 * makeFixturePe writes the DOS stub, COFF and optional headers and the section table, then appends
 * each section padded to the file alignment, while section addresses advance by the section
 * alignment. The resource tree is built for the fixed address 0x2000, which .rsrc always gets
 * because .text comes first at 0x1000 and takes one page. Further helpers build version-info data,
 * ICO files and group-icon resources from them, and runTool runs an external program under a
 * deadline.
 */
#include "pe_fixture.h"
#include "waits.h"

#include <QtEndian>

namespace vrl::test {

namespace {

// The put helpers overwrite bytes already in the buffer, while the add helpers append, both
// little-endian.
void put16(QByteArray &b, int at, uint16_t v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray &b, int at, uint32_t v) { qToLittleEndian(v, b.data() + at); }
void add16(QByteArray &b, uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void add32(QByteArray &b, uint32_t v) { add16(b, uint16_t(v)); add16(b, uint16_t(v >> 16)); }
void pad(QByteArray &b, int n) { while (b.size() % n) b.append('\0'); }
// Rounds up to a multiple of n: alignTo(0x201, 0x200) is 0x400, and an aligned value stays as it
// is.
int alignTo(int v, int n) { return (v + n - 1) / n * n; }

// Resource tree with a layout unlike the library's: each directory is followed at once by its
// children (depth first), data entries sit beside their language directory, then names, then data.
QByteArray resourceTree(const QList<FixtureResource> &res, uint32_t rva)
{
    // A name entry whose string offset is only known once all directories are written; it is
    // patched at the end.
    struct Pending { int at; QString name; };
    QByteArray b;
    QList<Pending> names;
    // Each data entry's address needs the final tree size, so it is filled after the name strings.
    QList<QPair<int, int>> dataFixups;   // data-entry offset, resource index

    // The 16-byte header keeps its named and ID entry counts at offsets 12 and 14; the caller
    // appends the 8-byte entries right after it.
    auto dirHeader = [&](int named, int ids) {
        const int at = b.size();
        b.append(QByteArray(16, '\0'));
        put16(b, at + 12, uint16_t(named));
        put16(b, at + 14, uint16_t(ids));
        return at;
    };
    // A numeric ID goes straight into the entry; a name is deferred to the string pass.
    auto idOf = [&](const QString &n, uint32_t id, int entryAt) {
        if (n.isEmpty())
            put32(b, entryAt, id);
        else
            names.append({entryAt, n});
    };

    QList<QString> typeKeys;
    for (const FixtureResource &r : res) {
        // The "N" prefix keeps a named type apart from a numeric one with the same text, and keys
        // keep their first-seen order.
        const QString key = r.typeName.isEmpty() ? QString::number(r.typeId) : "N" + r.typeName;
        if (!typeKeys.contains(key))
            typeKeys.append(key);
    }
    auto typeKey = [](const FixtureResource &r) { return r.typeName.isEmpty() ? QString::number(r.typeId) : "N" + r.typeName; };
    auto nameKey = [](const FixtureResource &r) { return r.name.isEmpty() ? QString::number(r.nameId) : "N" + r.name; };
    int namedTypes = 0;
    for (const QString &k : typeKeys)
        namedTypes += k.startsWith('N');
    const int root = dirHeader(namedTypes, int(typeKeys.size()) - namedTypes);
    // The root's entries are reserved before any child directory, so every child lands at a higher
    // offset.
    b.append(QByteArray(8 * typeKeys.size(), '\0'));
    for (int ti = 0; ti < typeKeys.size(); ++ti) {
        QList<int> ofType;
        for (int i = 0; i < res.size(); ++i)
            if (typeKey(res[i]) == typeKeys[ti])
                ofType.append(i);
        QList<QString> nameKeys;
        for (int i : ofType)
            if (!nameKeys.contains(nameKey(res[i])))
                nameKeys.append(nameKey(res[i]));
        int namedNames = 0;
        for (const QString &k : nameKeys)
            namedNames += k.startsWith('N');
        const int typeEntry = root + 16 + 8 * ti;
        idOf(res[ofType[0]].typeName, res[ofType[0]].typeId, typeEntry);
        const int typeDir = dirHeader(namedNames, int(nameKeys.size()) - namedNames);
        // The high bit marks an entry that points to a subdirectory; the offset is relative to the
        // start of the tree.
        put32(b, typeEntry + 4, uint32_t(typeDir) | 0x80000000u);
        b.append(QByteArray(8 * nameKeys.size(), '\0'));
        for (int ni = 0; ni < nameKeys.size(); ++ni) {
            QList<int> ofName;
            for (int i : ofType)
                if (nameKey(res[i]) == nameKeys[ni])
                    ofName.append(i);
            const int nameEntry = typeDir + 16 + 8 * ni;
            idOf(res[ofName[0]].name, res[ofName[0]].nameId, nameEntry);
            const int langDir = dirHeader(0, int(ofName.size()));
            put32(b, nameEntry + 4, uint32_t(langDir) | 0x80000000u);
            b.append(QByteArray(8 * ofName.size(), '\0'));
            for (int li = 0; li < ofName.size(); ++li) {
                const int langEntry = langDir + 16 + 8 * li;
                put32(b, langEntry, res[ofName[li]].language);
                // Without the high bit the offset names a data entry, here the 16 bytes appended
                // at once beside the language directory.
                put32(b, langEntry + 4, uint32_t(b.size()));
                dataFixups.append({int(b.size()), ofName[li]});
                b.append(QByteArray(16, '\0'));
            }
        }
    }
    for (const Pending &p : names) {
        // Each string is a 16-bit count of UTF-16 units followed by the units, with no terminator.
        put32(b, p.at, uint32_t(b.size()) | 0x80000000u);
        add16(b, uint16_t(p.name.size()));
        for (QChar c : p.name)
            add16(b, c.unicode());
    }
    for (const auto &[at, index] : dataFixups) {
        pad(b, 4);
        // Data entries hold addresses, not tree offsets: a tree padded to 0xA0 bytes puts the
        // first data at 0x20A0.
        put32(b, at, rva + uint32_t(b.size()));
        put32(b, at + 4, uint32_t(res[index].data.size()));
        b.append(res[index].data);
    }
    return b;
}

} // namespace

QByteArray makeFixturePe(const FixtureOptions &o)
{
    struct Sec { QByteArray name; QByteArray data; uint32_t chars; };
    QList<Sec> secs;
    secs.append({".text", QByteArray("\xC3", 1), 0x60000020});
    const uint32_t rsrcRva = 0x2000;
    if (o.layout != FixtureLayout::NoResources)
        secs.append({".rsrc", resourceTree(o.resources, rsrcRva), 0x40000040});
    QByteArray reloc;
    // One relocation block for page 0x1000 whose size of 8 covers only its own header, so it holds
    // no entries.
    add32(reloc, 0x1000);
    add32(reloc, 8);
    // With ResourceLast the relocation section is left out, so .rsrc is the final section.
    if (o.layout != FixtureLayout::ResourceLast)
        secs.append({".reloc", reloc, 0x42000040});

    const int peAt = 0x80;
    const int optSize = o.pe64 ? 240 : 224;
    const int fileAlign = 0x200, sectAlign = 0x1000;
    int tableAt = peAt + 24 + optSize;
    int optSizeField = optSize;
    // The spare 80 bytes give room for two more section headers. For PE32 with three sections the
    // table starts at 376 and ends at 496, and with the spare bytes needs 576, rounded to 1024.
    int headers = alignTo(tableAt + 40 * int(secs.size()) + 80, fileAlign);
    if (o.noHeaderRoom) {
        headers = alignTo(tableAt + 40 * int(secs.size()), fileAlign);
        // Without room the optional-header size is stretched so the table ends exactly at the
        // aligned header end: 512 - 120 - 152 gives 240.
        optSizeField = headers - 40 * int(secs.size()) - (peAt + 24);
        tableAt = peAt + 24 + optSizeField;
    }
    QByteArray b(headers, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    put32(b, 0x3C, peAt);
    b.replace(peAt, 4, QByteArray("PE\0\0", 4));
    const int coff = peAt + 4;
    put16(b, coff, o.pe64 ? 0x8664 : 0x14C);
    put16(b, coff + 2, uint16_t(secs.size()));
    put16(b, coff + 16, uint16_t(optSizeField));
    put16(b, coff + 18, o.pe64 ? 0x0022 : 0x0102);
    const int opt = coff + 20;
    put16(b, opt, o.pe64 ? 0x20B : 0x10B);
    put32(b, opt + 16, 0x1000);   // entry point
    if (o.pe64) {
        // PE32+ keeps a 64-bit image base at offset 24, so these two halves form 0x140000000; PE32
        // has a 32-bit base at offset 28.
        put32(b, opt + 24, 0x40000000);
        put32(b, opt + 28, 0x1);
    } else {
        put32(b, opt + 28, 0x400000);
    }
    put32(b, opt + 32, sectAlign);
    put32(b, opt + 36, fileAlign);
    put16(b, opt + 40, 6);
    put16(b, opt + 48, 6);
    put32(b, opt + 60, uint32_t(headers));
    put16(b, opt + 68, 2);
    // The data directories follow the fixed fields, whose size differs between the two formats;
    // their count of 16 sits in the four bytes just before.
    const int dirs = opt + (o.pe64 ? 112 : 96);
    put32(b, dirs - 4, 16);

    uint32_t rva = 0x1000;
    for (int i = 0; i < secs.size(); ++i) {
        const Sec &s = secs[i];
        const int at = tableAt + 40 * i;
        b.replace(at, s.name.size(), s.name);
        put32(b, at + 8, uint32_t(s.data.size()));
        put32(b, at + 12, rva);
        const int raw = alignTo(int(s.data.size()), fileAlign);
        put32(b, at + 16, uint32_t(raw));
        // The raw-data pointer is the current buffer size, since each section is appended right
        // here and all sizes before it are file-aligned.
        put32(b, at + 20, uint32_t(b.size()));
        put32(b, at + 36, s.chars);
        if (s.name == ".rsrc") {
            put32(b, dirs + 8 * 2, rva);
            put32(b, dirs + 8 * 2 + 4, uint32_t(s.data.size()));
        }
        if (s.name == ".reloc") {
            put32(b, dirs + 8 * 5, rva);
            put32(b, dirs + 8 * 5 + 4, uint32_t(s.data.size()));
        }
        QByteArray data = s.data;
        data.resize(raw, '\0');
        b.append(data);
        // Addresses advance in whole pages, whatever the section's file size.
        rva += uint32_t(alignTo(int(s.data.size()), sectAlign));
    }
    put32(b, opt + 56, rva);   // size of image
    b.append(o.overlay);
    if (o.certificate) {
        pad(b, 8);
        // The certificate directory holds a file offset rather than an address, so the entry is
        // first aligned to 8 in the file.
        put32(b, dirs + 8 * 4, uint32_t(b.size()));
        put32(b, dirs + 8 * 4 + 4, 16);
        QByteArray cert;
        add32(cert, 16);
        add16(cert, 0x200);
        add16(cert, 2);
        cert.append("CERTDATA");
        b.append(cert);
    }
    return b;
}

QByteArray fixtureVersionResource(uint32_t fileMS, uint32_t fileLS, uint32_t productMS, uint32_t productLS)
{
    QByteArray b;
    add16(b, 0);
    // The value length 52 is thirteen 32-bit values; the total length at offset 0 is patched once
    // the block is complete.
    add16(b, 52);
    add16(b, 0);
    for (QChar c : QStringLiteral("VS_VERSION_INFO"))
        add16(b, c.unicode());
    add16(b, 0);
    pad(b, 4);
    for (uint32_t v : {0xFEEF04BDu, 0x10000u, fileMS, fileLS, productMS, productLS, 0x3Fu, 0u, 4u, 1u, 0u, 0u, 0u})
        add32(b, v);
    put16(b, 0, uint16_t(b.size()));
    return b;
}

QByteArray fixtureIco(const QList<int> &sizes, char fill)
{
    QByteArray dir, images;
    add16(dir, 0);
    add16(dir, 1);
    add16(dir, uint16_t(sizes.size()));
    const int dataStart = 6 + 16 * int(sizes.size());
    // Each image is a 40-byte bitmap header with doubled height, then s*s*4 pixel bytes and s*4
    // mask bytes, all set to fill. For sizes {16, 32} data starts at 38 and the first image takes
    // 1128 bytes.
    for (int s : sizes) {
        QByteArray img;
        add32(img, 40);
        add32(img, uint32_t(s));
        add32(img, uint32_t(2 * s));
        add16(img, 1);
        add16(img, 32);
        img.append(QByteArray(16, '\0'));
        img.append(QByteArray(s * s * 4 + s * 4, fill));
        dir.append(char(s >= 256 ? 0 : s)).append(char(s >= 256 ? 0 : s)).append('\0').append('\0');
        add16(dir, 1);
        add16(dir, 32);
        add32(dir, uint32_t(img.size()));
        add32(dir, uint32_t(dataStart + images.size()));
        images.append(img);
    }
    return dir + images;
}

QByteArray fixtureGroupIcon(const QByteArray &ico, const QList<uint16_t> &ids)
{
    QByteArray b = ico.left(6);
    for (int i = 0; i < ids.size(); ++i) {
        // Each 16-byte directory entry keeps its first 12 bytes, and its 4-byte file offset
        // becomes a 2-byte resource ID, 14 bytes in all.
        b.append(ico.mid(6 + 16 * i, 12));
        add16(b, ids[i]);
    }
    return b;
}

QByteArray fixtureIcoImage(const QByteArray &ico, int index)
{
    const uint32_t size = qFromLittleEndian<uint32_t>(ico.constData() + 6 + 16 * index + 8);
    const uint32_t at = qFromLittleEndian<uint32_t>(ico.constData() + 6 + 16 * index + 12);
    return ico.mid(at, size);
}

} // namespace vrl::test

#include <QProcess>
#include <QStandardPaths>

namespace vrl::test {

ToolResult runTool(const QString &program, const QStringList &args)
{
    ToolResult r;
    // A tool not on the search path leaves the default exit code and explains itself in err.
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        r.err = (program + " is not installed (scripts/setup installs it)").toUtf8();
        return r;
    }
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(vrl::test::kProgramDeadlineMs)) {
        r.err = "did not finish";
        return r;
    }
    // A crash reports -1, so it cannot be mistaken for a normal exit code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace vrl::test
