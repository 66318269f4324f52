/*
 * Tests the PE reader, the minimal PE writer and the generated runtime module: parsing headers,
 * sections and the resource tree of fixture images, naming the fault in malformed ones,
 * round-tripping resources through writeMinimalPe32, and checking the runtime module with file,
 * wrestool and objdump. A fuzz test mutates valid images, icon files and the running test's own
 * ELF binary at random to confirm the parsers only ever raise their own exceptions. The helpers
 * build resources in directory order and patch 32-bit fields, so each malformed case changes one
 * known field of a good image.
 */
#include "pe_fixture.h"
#include "platform/elfnote.h"
#include "platform/files.h"
#include "platform/pe/icons.h"
#include "platform/pe/peimage.h"
#include "platform/pe/pewriter.h"
#include "platform/pe/runtimemodule.h"
#include "platform/pe/versionresource.h"
#include "platform/versioninfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace vrl;
using namespace vrl::pe;
using namespace vrl::test;

namespace {

// Builds a resource with an optional string name and type name; the fixture uses a string whenever
// it is not empty.
FixtureResource res(uint32_t type, uint32_t id, uint32_t lang, QByteArray data, const QString &name = {},
                    const QString &typeName = {})
{
    FixtureResource r;
    r.typeId = type;
    r.typeName = typeName;
    r.nameId = id;
    r.name = name;
    r.language = lang;
    r.data = std::move(data);
    return r;
}

// Listed in directory order: the named type MYDATA before the numeric types, ids ascending, and
// the two type 6 languages ascending. expectSameResources compares position by position, so this
// order must match what the parser returns.
QList<FixtureResource> sampleResources()
{
    const QByteArray ico = fixtureIco({16, 32});
    return {
        res(0, 1, 0, "custom typed by name", {}, "MYDATA"),
        res(3, 1, 0, fixtureIcoImage(ico, 0)),
        res(3, 2, 0, fixtureIcoImage(ico, 1)),
        res(6, 1, 1033, "strings en"),
        res(6, 1, 1049, "strings ru"),
        res(14, 0, 0, fixtureGroupIcon(ico, {1, 2}), "MAINICON"),
        res(16, 1, 0, fixtureVersionResource(1, 2, 3, 4)),
    };
}

void expectSameResources(const QList<ResourceEntry> &got, const QList<FixtureResource> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        // A named type must come back as a name and a numeric one as a number; both sides are then
        // compared as text.
        EXPECT_EQ(got[i].type.isName(), !want[i].typeName.isEmpty());
        EXPECT_EQ(got[i].type.isName() ? got[i].type.name : QString::number(got[i].type.id),
                  want[i].typeName.isEmpty() ? QString::number(want[i].typeId) : want[i].typeName);
        EXPECT_EQ(got[i].name.isName() ? got[i].name.name : QString::number(got[i].name.id),
                  want[i].name.isEmpty() ? QString::number(want[i].nameId) : want[i].name);
        EXPECT_EQ(got[i].language, want[i].language);
        EXPECT_EQ(got[i].data, want[i].data);
    }
}

// Writes `value` as a 32-bit little-endian number at `at`.
QByteArray patched32(QByteArray b, int at, uint32_t value)
{
    putU32(b, uint64_t(at), value);
    return b;
}

} // namespace

TEST(PeImage, ReadsHeadersSectionsAndResourceTree)
{
    for (bool pe64 : {false, true}) {
        for (FixtureLayout layout : {FixtureLayout::ResourceLast, FixtureLayout::ResourceThenReloc}) {
            SCOPED_TRACE(pe64 ? "PE32+" : "PE32");
            FixtureOptions o;
            o.pe64 = pe64;
            o.layout = layout;
            o.resources = sampleResources();
            const PeImage image = PeImage::parse(makeFixturePe(o));
            EXPECT_EQ(image.is64(), pe64);
            // The fixture places .rsrc second, with its directory at RVA 0x2000, in both layouts.
            ASSERT_EQ(image.sections().size(), layout == FixtureLayout::ResourceLast ? 2 : 3);
            EXPECT_EQ(image.sections()[1].name, QByteArray(".rsrc"));
            EXPECT_EQ(image.dataDirectory(DirResource).rva, 0x2000u);
            expectSameResources(image.resources(), o.resources);
        }
    }
    FixtureOptions none;
    none.layout = FixtureLayout::NoResources;
    EXPECT_TRUE(PeImage::parse(makeFixturePe(none)).resources().isEmpty());
}

TEST(PeImage, MalformedImagesRaiseClearErrors)
{
    FixtureOptions o;
    o.resources = sampleResources();
    const QByteArray good = makeFixturePe(o);
    const PeImage image = PeImage::parse(good);
    // Offsets taken from the parsed good image, so each case can patch a field relative to the
    // headers.
    const int opt = int(image.optionalHeaderOffset());
    const int table = int(image.sectionTableOffset());
    const int rsrc = int(image.sections()[1].pointerToRawData);   // the resource tree starts here
    QByteArray dataRvaOutside = good;
    {
        // The first data entry: find it through the parsed tree's layout (root, type, name, language).
        const uint32_t typeDir = getU32(good.constData() + rsrc + 16 + 4) & 0x7FFFFFFF;
        // In each directory entry the second word is an offset whose high bit marks a
        // subdirectory; masking it off leads from the root to the first type's name directory,
        // then to that name's language directory, whose first entry points at the data entry of
        // MYDATA/1.
        const uint32_t langDir = getU32(good.constData() + rsrc + typeDir + 16 + 4) & 0x7FFFFFFF;
        const uint32_t dataEntry = getU32(good.constData() + rsrc + langDir + 16 + 4);
        // The data entry's first word is the data RVA; 0x7FFF0000 lies beyond every section.
        putU32(dataRvaOutside, rsrc + dataEntry, 0x7FFF0000);
    }
    // Offsets follow the PE layout: 0x3C holds the PE header offset; opt - 4 covers the optional
    // header size and characteristics, here giving a size of 0x10; opt - 18 covers the section
    // count, set to 0x7000; opt + 36 is the file alignment; table + 40 + 20 is the raw data
    // pointer of the second section; rsrc + 16 is the first root entry's name field and rsrc + 20
    // its offset field.
    const struct {
        const char *label;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"empty", "", "no MZ header"},
        {"text", "MZ but nothing else", "no MZ header"},
        {"PE offset past the end", patched32(good, 0x3C, 0x7FFFFFF0), "PE signature lies outside the file"},
        {"no PE signature", patched32(good, 0x80, 0x12345678), "no PE signature"},
        {"unknown magic", patched32(good, opt, 0x999), "unknown optional header magic"},
        {"optional header too small", patched32(good, opt - 4, 0x01020010), "optional header too small"},
        {"section table past the end", patched32(good, opt - 18, 0x7000), "section table lies outside the file"},
        {"zero file alignment", patched32(good, opt + 36, 0), "alignment"},
        {"section data outside", patched32(good, table + 40 + 20, 0x7FFFFF00), "data of section .rsrc lies outside the file"},
        {"truncated", good.left(good.size() - 0x100), "data of section .rsrc lies outside the file"},
        {"resource tree loops", patched32(good, rsrc + 16 + 4, 0x80000000), "reached twice"},
        {"resource tree too shallow", patched32(good, rsrc + 16 + 4, 0x40), "three levels"},
        {"resource directory outside", patched32(good, rsrc + 16 + 4, 0x8FFFFFF0), "resource directory lies outside the file"},
        {"name outside", patched32(good, rsrc + 16, 0x8FFFFFF0), "resource name lies outside the file"},
        {"data outside", dataRvaOutside, "data of resource MYDATA/1 lies outside the file"},
        {"resource address outside every section", patched32(good, int(image.dataDirectoryOffset(DirResource)), 0x90000),
         "outside every section"},
    };
    // Pointing the first root entry back at offset 0 with the subdirectory bit makes a loop,
    // dropping the bit ends the tree after one level, and 0x8FFFFFF0 points a directory or a name
    // past the file. resources() is called as well, so faults inside the resource tree are reached
    // along with header faults.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        try {
            PeImage::parse(c.bytes).resources();
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidImage &e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
        }
    }

    QTemporaryDir tmp;
    const QString path = tmp.filePath("broken.exe");
    // The first 0x100 bytes end inside the optional header; loadPeImage quotes the path before the
    // reason.
    writeFileAtomically(path, good.left(0x100));
    try {
        loadPeImage(path);
        FAIL();
    } catch (const EInvalidImage &e) {
        EXPECT_EQ(e.message().toStdString(),
                  ("\"" + path + "\" is not a valid Windows executable: optional header lies outside the file").toStdString());
    }
}

TEST(PeImage, MinimalImageRoundTripsItsResources)
{
    QList<ResourceEntry> input;
    input.append({ResId::number(16), ResId::number(1), 0, 0, fixtureVersionResource(1, 2, 0x00090009, 0x00010000)});
    // Two named DATA entries differing in case test the sort order, and this one carries a code
    // page that must come back.
    input.append({ResId::text("DATA"), ResId::text("Second"), 1049, 1251, "b"});
    input.append({ResId::text("DATA"), ResId::text("first"), 0, 0, QByteArray(1000, 'a')});
    input.append({ResId::number(3), ResId::number(7), 0, 0, "c"});
    const QByteArray bytes = writeMinimalPe32(input);
    const PeImage image = PeImage::parse(bytes);
    EXPECT_FALSE(image.is64());
    const QList<ResourceEntry> got = image.resources();
    // Expected order: named types first, so DATA comes before 3 and 16, and within DATA "first"
    // precedes "Second" because case is ignored, although by character code "S" would sort before
    // "f".
    const QList<ResourceEntry> want = sortedResources(input);
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0].name.name, "first");   // names sorted without regard to case, before numbers
    EXPECT_EQ(got[1].codePage, 1251u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(got[i].type.matches(want[i].type) && got[i].name.matches(want[i].name));
        EXPECT_EQ(got[i].data, want[i].data);
    }
    // The entry point returns at once.
    const uint32_t entry = getU32(bytes.constData() + image.optionalHeaderOffset() + 16);
    EXPECT_EQ(bytes.mid(qsizetype(*image.rvaToOffset(entry, 3)), 3), QByteArray("\x31\xC0\xC3", 3));
    EXPECT_EQ(getU32(bytes.constData() + image.checksumOffset()), peChecksum(bytes, image.checksumOffset()));
}

TEST(PeImage, StandInRuntimeModule)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("run.dll");
    // makeRuntimeModule returns the image bytes for the given version text; the checks below read
    // it through the project's reader and three external tools.
    writeFileAtomically(path, makeRuntimeModule("4.2.1.17"));

    EXPECT_EQ(productVersionText(path), "4.2.1.17");
    const ToolResult type = runTool("file", {"-b", path});
    ASSERT_EQ(type.exitCode, 0) << type.err.constData();
    EXPECT_TRUE(type.out.startsWith("PE32 executable")) << type.out.constData();
    const ToolResult list = runTool("wrestool", {"-l", path});
    ASSERT_EQ(list.exitCode, 0) << list.err.constData();
    EXPECT_TRUE(list.out.contains("--type=14 --name='MAINICON' --language=0 ")) << list.out.constData();
    EXPECT_TRUE(list.out.contains("--type=16 --name=1 ")) << list.out.constData();
    const ToolResult version = runTool("wrestool", {"-x", "--raw", "--type=16", path});
    ASSERT_EQ(version.exitCode, 0);
    EXPECT_EQ(productVersionOf(*parseFixedFileInfo(version.out)), "4.2.1.17");
    // The ProductVersion string is UTF-16, each character followed by a zero byte: 16 bytes for
    // eight characters. The literal is split after every \0 so that a following digit is not read
    // as part of the octal escape.
    EXPECT_TRUE(version.out.contains(QByteArray("4\0.\0" "2\0.\0" "1\0.\0" "1\0" "7\0", 16)));   // ProductVersion string
    const QString icon = tmp.filePath("main.ico");
    ASSERT_EQ(runTool("wrestool", {"-x", "--type=14", "--name=MAINICON", "-o", icon, path}).exitCode, 0);
    EXPECT_TRUE(readFileBytes(icon).startsWith(runtimeModuleIcon()));   // wrestool appends a few bytes
    EXPECT_EQ(runTool("objdump", {"-p", path}).exitCode, 0);

    // The build replaces its icon like any program's.
    const QString ico = tmp.filePath("p.ico");
    writeFileAtomically(ico, fixtureIco({24}));
    // Replacing the icon must keep the version resource: the extracted icon equals the new file
    // and the version text is unchanged.
    replaceExeIcon(path, ico);
    EXPECT_EQ(firstIconOfFile(path), fixtureIco({24}));
    EXPECT_EQ(productVersionText(path), "4.2.1.17");
}

// Bounded random mutations of valid images: the reader and the rewriter either work or raise
// EInvalidImage/EInvalidIcon; they never crash, hang or raise anything else.
TEST(PeImage, FuzzReaderWithRandomMutations)
{
    // Seeds cover both word sizes and both layouts, the 64-bit ones with a certificate, plus the
    // runtime module.
    QList<QByteArray> seeds;
    for (bool pe64 : {false, true}) {
        for (FixtureLayout layout : {FixtureLayout::ResourceLast, FixtureLayout::ResourceThenReloc}) {
            FixtureOptions o;
            o.pe64 = pe64;
            o.layout = layout;
            o.resources = sampleResources();
            o.certificate = pe64;
            seeds.append(makeFixturePe(o));
        }
    }
    seeds.append(makeRuntimeModule("1.2.3.4"));
    const QByteArray ico = fixtureIco({16, 32});

    // A fixed seed makes every run mutate the same way, so a failure repeats.
    std::mt19937 rng(20261212);
    auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
    const uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000, 0x8000FFFF};
    int rejected = 0, accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes = seeds[int(pick(uint32_t(seeds.size())))];
        // One to six edits per round.
        const int edits = 1 + int(pick(6));
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            // Mostly the headers and the start of the resource tree, where the offsets live.
            const uint32_t limit = pick(3) == 0 ? uint32_t(bytes.size()) : std::min<uint32_t>(uint32_t(bytes.size()), 0x700);
            const uint32_t at = pick(limit);
            // Four kinds of edit: a random byte, a 32-bit boundary value where four bytes fit, one
            // flipped bit, or, one time in eight, truncation at the position.
            switch (pick(4)) {
            case 0: bytes[at] = char(rng()); break;
            case 1: if (at + 4 <= uint32_t(bytes.size())) putU32(bytes, at, extremes[pick(7)]); break;
            case 2: bytes[at] = char(uint8_t(bytes[at]) ^ (1u << pick(8))); break;
            default: if (pick(8) == 0) bytes.truncate(at); break;
            }
        }
        // Runs the whole chain a caller would: parse, list resources, read version blocks, extract
        // the first icon group, rewrite with a new main icon and re-parse the result.
        try {
            const PeImage image = PeImage::parse(bytes);
            const QList<ResourceEntry> resources = image.resources();
            for (const ResourceEntry &r : resources)
                if (r.type.isNumber(RT_VERSION))
                    parseFixedFileInfo(r.data);
            try {
                // EInvalidImage is swallowed here so that an image without a usable icon group
                // still goes on to the rewrite.
                firstIconGroupAsIco(resources);
            } catch (const EInvalidImage &) {
            }
            const QByteArray rewritten = replaceResources(image, withMainIcon(resources, parseIco(ico)));
            PeImage::parse(rewritten).resources();
            ++accepted;
        } catch (const EInvalidImage &) {
            ++rejected;
        } catch (const EInvalidIcon &) {
            ++rejected;
        }
    }
    // Both counters must exceed 100, so the mutations neither break every image nor leave them all
    // valid.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(rejected, 100);

    // Icon files and the ELF note reader get the same treatment.
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = ico;
        for (int e = 0; e < 3; ++e) {
            // Edits stay within the first 80 bytes of the icon file.
            const uint32_t at = pick(80);
            pick(2) ? void(bytes[at] = char(rng())) : putU32(bytes, at, extremes[pick(7)]);
        }
        try {
            parseIco(bytes);
        } catch (const EInvalidIcon &) {
        }
    }
    // The test binary itself must carry a readable version note, checked first so the mutations
    // start from a working input.
    QFile self("/proc/self/exe");
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    QByteArray elf = self.readAll();
    ASSERT_TRUE(elf::readVersionNote(elf));
    // In a 64-bit ELF header the section header table offset sits at 0x28; only its low 32 bits
    // are read.
    const uint64_t shoff = getU32(elf.constData() + 0x28);
    for (int round = 0; round < 2000; ++round) {
        QList<QPair<uint32_t, char>> saved;
        for (int e = 0; e < 4; ++e) {
            // ELF header, the note and the section header table.
            const uint32_t regions[] = {pick(64), 0x300 + pick(0x200), uint32_t(shoff) + pick(uint32_t(elf.size() - shoff))};
            const uint32_t at = regions[pick(3)];
            if (at >= uint32_t(elf.size()))
                continue;
            // Original bytes are saved so the shared buffer can be restored after the round.
            saved.append({at, elf[at]});
            elf[at] = char(pick(4) == 0 ? 0xFF : rng());
        }
        elf::readVersionNote(elf);
        // Restores in reverse order so that a position edited twice gets back its first saved,
        // original byte.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            elf[it->first] = it->second;
    }
}
