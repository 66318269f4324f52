/*
 * Tests reading the fixed version block and the product version text from PE images of both word
 * sizes and both layouts, from files without a usable version, and from ELF programs through their
 * version note. Each case writes bytes to a temporary file and reads them back by path through
 * readFixedFileInfo and productVersionText.
 */
#include "pe_fixture.h"
#include "platform/files.h"
#include "platform/versioninfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

QString writeTemp(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    writeFileAtomically(path, bytes);
    return path;
}

// A version resource is type 16, name 1; only the language varies.
FixtureResource versionRes(uint32_t language, QByteArray data)
{
    FixtureResource r;
    r.typeId = 16;
    r.nameId = 1;
    r.language = language;
    r.data = std::move(data);
    return r;
}

} // namespace

// Product version differs from the file version: the text is the product version's.
TEST(PeVersionInfo, ProductVersionOfPe32AndPe32Plus)
{
    QTemporaryDir tmp;
    for (bool pe64 : {false, true}) {
        for (FixtureLayout layout : {FixtureLayout::ResourceLast, FixtureLayout::ResourceThenReloc}) {
            FixtureOptions o;
            o.pe64 = pe64;
            o.layout = layout;
            FixtureResource icon;
            icon.typeId = 3;
            icon.nameId = 1;
            icon.data = "icon";
            o.resources = {icon, versionRes(1049, fixtureVersionResource(0x00090008, 0x00070006, 0x00030001, 0x00020004))};
            const QString path = writeTemp(tmp, "a.exe", makeFixturePe(o));
            const auto info = readFixedFileInfo(path);
            ASSERT_TRUE(info) << pe64;
            EXPECT_EQ(info->signature, 0xFEEF04BDu);
            EXPECT_EQ(info->fileVersionMS, 0x00090008u);
            EXPECT_EQ(info->fileVersionLS, 0x00070006u);
            EXPECT_EQ(productVersionText(path), "3.1.2.4");
        }
    }
}

TEST(PeVersionInfo, NoVersionGivesEmptyText)
{
    QTemporaryDir tmp;
    FixtureOptions noRes;
    noRes.layout = FixtureLayout::NoResources;
    FixtureOptions badBlock;
    QByteArray broken = fixtureVersionResource(1, 2, 3, 4);
    // Byte 40 is the first byte of the fixed block, which begins with its signature.
    broken[40] = 0;   // signature no longer matches
    badBlock.resources = {versionRes(0, broken)};
    FixtureOptions shortBlock;
    // Sixty bytes end inside the fixed block.
    shortBlock.resources = {versionRes(0, fixtureVersionResource(1, 2, 3, 4).left(60))};
    const struct {
        const char *label;
        QByteArray bytes;
    } cases[] = {
        {"no resources", makeFixturePe(noRes)},
        {"bad signature", makeFixturePe(badBlock)},
        {"truncated block", makeFixturePe(shortBlock)},
        {"not a program", "just some text"},
        {"empty", ""},
        {"truncated image", makeFixturePe(badBlock).left(300)},
    };
    // Every input, and below a missing file and a directory, yields no block and empty text rather
    // than an exception.
    for (const auto &c : cases) {
        const QString path = writeTemp(tmp, "x.bin", c.bytes);
        EXPECT_FALSE(readFixedFileInfo(path)) << c.label;
        EXPECT_EQ(productVersionText(path), "") << c.label;
    }
    EXPECT_EQ(productVersionText(tmp.filePath("missing.exe")), "");
    EXPECT_EQ(productVersionText(tmp.path()), "");
}

// Our own Linux programs carry the project version in an ELF note; other ELF files have none.
TEST(PeVersionInfo, ElfVersionNote)
{
    const QString self = QStringLiteral("/proc/self/exe");
    const auto info = readFixedFileInfo(self);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->signature, 0xFEEF04BDu);
    EXPECT_EQ(productVersionText(self), QStringLiteral(VRL_VERSION_TEXT));
    EXPECT_EQ(productVersionText("/bin/true"), "");

    // Without section headers (as after stripping them) the note segment still carries it.
    QFile file(self);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // Zeroes the 8-byte section header offset at 0x28 of a 64-bit ELF header; the version must
    // then be found through the note segment.
    bytes.replace(0x28, 8, QByteArray(8, '\0'));
    QTemporaryDir tmp;
    EXPECT_EQ(productVersionText(writeTemp(tmp, "noSections", bytes)), QStringLiteral(VRL_VERSION_TEXT));
    // Also zeroing the program header offset at 0x20 removes the remaining route to the note.
    bytes.replace(0x20, 8, QByteArray(8, '\0'));
    EXPECT_EQ(productVersionText(writeTemp(tmp, "noHeaders", bytes)), "");
}
