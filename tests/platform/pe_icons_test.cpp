/*
 * Tests icon replacement and icon extraction on hand-built Windows images, checking the results
 * both with the project's own reader and with the external wrestool and objdump programs. Each
 * case writes a fixture image to a temporary directory, runs replaceExeIcon or firstIconOfFile on
 * that path, then re-parses the file with PeImage and compares it with the resources parsed from
 * the original bytes. The helpers build FixtureResource lists in the directory order makeFixturePe
 * expects. replacementCases pairs each layout with the icon and section counts the checks derive
 * from it. Failure cases also require the file on disk to stay byte for byte as it was written.
 */
#include "pe_fixture.h"
#include "platform/files.h"
#include "platform/pe/icons.h"
#include "platform/pe/peimage.h"
#include "platform/pe/versionresource.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::pe;
using namespace vrl::test;

namespace {

// Builds a resource identified by numbers only; typeName and name stay empty, so the fixture uses
// typeId and nameId.
FixtureResource res(uint32_t type, uint32_t id, uint32_t lang, QByteArray data)
{
    FixtureResource r;
    r.typeId = type;
    r.nameId = id;
    r.language = lang;
    r.data = std::move(data);
    return r;
}

// Same as res but with a string name, which the fixture uses instead of nameId because it is not
// empty.
FixtureResource named(uint32_t type, const QString &name, uint32_t lang, QByteArray data)
{
    FixtureResource r = res(type, 0, lang, std::move(data));
    r.name = name;
    return r;
}

// Shared so the replacement test can compare the extracted version resource byte for byte; the
// product words 0x00050006 and 0x00070008 read as 5.6.7.8.
const QByteArray kVersion = fixtureVersionResource(0x00010002, 0x00030004, 0x00050006, 0x00070008);

// An image with icons 1 and 2, a group "APP" using icon 2, MAINICON (language `mainLang`) using
// icons 1 and 2, a string table and a version resource.
QList<FixtureResource> richResources(uint32_t mainLang)
{
    // Old images 1 and 2 are the 16 and 32 pixel images of this file; the fill byte keeps them
    // distinct from the new icon's images.
    const QByteArray oldIco = fixtureIco({16, 32}, 'o');
    // Listed in the fixture's directory order: ascending type ids, and within type 14 the name APP
    // before MAINICON. The APP group is built from only the header and first directory entry of
    // oldIco, with its count byte set to 1, so it refers to icon 2 alone; this keeps icon 2 in use
    // after MAINICON is replaced.
    return {
        res(3, 1, 1049, fixtureIcoImage(oldIco, 0)),
        res(3, 2, 1049, fixtureIcoImage(oldIco, 1)),
        res(6, 7, 1049, "string table"),
        named(14, "APP", 1049, fixtureGroupIcon(oldIco.left(6 + 16) .replace(4, 1, "\x01"), {2})),
        named(14, "MAINICON", mainLang, fixtureGroupIcon(oldIco, {1, 2})),
        res(16, 1, 1049, kVersion),
    };
}

// One replacement scenario; keptOldIcons feeds the count of type 3 resources and addedSections the
// count of sections expected afterwards.
struct Case {
    const char *label;
    FixtureOptions options;
    int keptOldIcons;   // RT_ICON resources of the old image that must stay
    int addedSections;  // 0 when the resource section grows in place
};

// In the first case MAINICON exists only under a non-zero language, so the checks show that
// replacement leaves a single MAINICON under language 0. Only layouts whose resource section comes
// last grow it in place; the relocation layouts and the one without resources need one more
// section. Without resources there is no APP group, so no old image survives.
QList<Case> replacementCases()
{
    QList<Case> cases;
    FixtureOptions last;
    last.resources = richResources(1049);
    cases.append({"resource section last, MAINICON under another language only", last, 1, 0});
    FixtureOptions reloc;
    reloc.layout = FixtureLayout::ResourceThenReloc;
    reloc.resources = richResources(0);
    cases.append({"resource section followed by relocations", reloc, 1, 1});
    FixtureOptions none;
    none.layout = FixtureLayout::NoResources;
    cases.append({"no resources", none, 0, 1});
    // Copied from last so it keeps the resources, then switched to the relocation layout, which is
    // why it expects one added section.
    FixtureOptions pe64 = last;
    pe64.pe64 = true;
    pe64.layout = FixtureLayout::ResourceThenReloc;
    cases.append({"PE32+", pe64, 1, 1});
    // Starts from the resource-last layout, so the section grows in place, and adds trailing bytes
    // plus a security directory; the checks expect the overlay kept and the directory cleared.
    FixtureOptions signedWithOverlay = last;
    signedWithOverlay.overlay = "APPENDED";
    signedWithOverlay.certificate = true;
    cases.append({"certificate and appended data", signedWithOverlay, 1, 0});
    return cases;
}

// MultilineOption lets ^ match at every line start, so each line of the wrestool listing is
// counted separately.
int countMatches(const QString &text, const QString &pattern)
{
    return int(text.count(QRegularExpression(pattern, QRegularExpression::MultilineOption)));
}

} // namespace

// For each case the icon is replaced twice and the result checked for a correct checksum, a
// cleared security directory, the expected section count and image size, an intact overlay, and an
// unchanged set of all other resources.
TEST(PeIcons, ReplaceMainIconIsReadByWrestoolAndObjdump)
{
    QTemporaryDir tmp;
    const QByteArray ico = fixtureIco({16, 32, 48}, 'n');
    const QString icoPath = tmp.filePath("Project.ico");
    writeFileAtomically(icoPath, ico);

    for (const Case &c : replacementCases()) {
        SCOPED_TRACE(c.label);
        const QString exe = tmp.filePath("Menu.exe");
        const QByteArray original = makeFixturePe(c.options);
        writeFileAtomically(exe, original);
        // The resources of the untouched image, used below to show that every resource not
        // replaced survives.
        const QList<ResourceEntry> before = PeImage::parse(original).resources();

        // Twice: a second replacement drops the first one's images.
        replaceExeIcon(exe, icoPath);
        // After the second call only the three new images and the old ones still referenced may
        // remain, which the type 3 count below checks.
        replaceExeIcon(exe, icoPath);

        const QByteArray after = readFileBytes(exe);
        const PeImage image = PeImage::parse(after);
        EXPECT_EQ(getU32(after.constData() + image.checksumOffset()), peChecksum(after, image.checksumOffset()));
        // The certificate is dropped: its directory entry reads zero and the CERTDATA bytes no
        // longer occur in the file, while any overlay still ends the file.
        EXPECT_EQ(image.dataDirectory(DirSecurity).rva, 0u);
        const PeImage originalImage = PeImage::parse(original);
        EXPECT_EQ(image.sections().size(), originalImage.sections().size() + c.addedSections);
        // SizeOfImage must cover every section rounded up to the section alignment; a section at
        // 0x2000 whose larger size is 0x180, with alignment 0x1000, ends at 0x3000. The larger of
        // the virtual and raw size is taken so that either can decide the end.
        uint64_t end = 0;
        for (const Section &s : image.sections())
            end = std::max<uint64_t>(end, alignUp(uint64_t(s.virtualAddress) + std::max(s.virtualSize, s.sizeOfRawData), image.sectionAlignment()));
        EXPECT_EQ(getU32(after.constData() + image.sizeOfImageOffset()), end);
        const DataDirectory rsrc = image.dataDirectory(DirResource);
        // The resource directory must map to file bytes over its whole size.
        EXPECT_TRUE(image.rvaToOffset(rsrc.rva, rsrc.size));
        if (!c.options.overlay.isEmpty()) {
            EXPECT_TRUE(after.endsWith(c.options.overlay));
        }
        EXPECT_FALSE(after.contains("CERTDATA"));

        const ToolResult list = runTool("wrestool", {"-l", exe});
        ASSERT_EQ(list.exitCode, 0) << list.err.constData();
        const QString listing = QString::fromUtf8(list.out);
        // Exactly one MAINICON group may remain, and it must be under language 0, even in the case
        // where the old one used another language.
        EXPECT_EQ(countMatches(listing, "--type=14 --name='MAINICON' "), 1) << listing.toStdString();
        EXPECT_EQ(countMatches(listing, "--type=14 --name='MAINICON' --language=0 "), 1) << listing.toStdString();
        // Three type 3 lines for the 16, 32 and 48 pixel images of the new icon, plus the old
        // images still referenced by APP.
        EXPECT_EQ(countMatches(listing, "^--type=3 "), 3 + c.keptOldIcons) << listing.toStdString();

        const QString extracted = tmp.filePath("extracted.ico");
        const ToolResult x = runTool("wrestool", {"-x", "--type=14", "--name=MAINICON", "-o", extracted, exe});
        ASSERT_EQ(x.exitCode, 0) << x.err.constData();
        // Compared with startsWith because wrestool may append bytes after the rebuilt icon.
        EXPECT_TRUE(readFileBytes(extracted).startsWith(ico));

        // Every other resource is untouched, the version byte for byte.
        for (const ResourceEntry &old : before) {
            // Icon images and the MAINICON group are the only resources replacement may change;
            // every other one needs an entry equal in type, name, language and data.
            if (old.type.isNumber(RT_ICON) || (old.type.isNumber(RT_GROUP_ICON) && old.name.isName() && old.name.name == "MAINICON"))
                continue;
            bool found = false;
            for (const ResourceEntry &now : image.resources())
                found |= now.type.matches(old.type) && now.name.matches(old.name) && now.language == old.language
                         && now.data == old.data;
            EXPECT_TRUE(found) << old.type.toString().toStdString() << "/" << old.name.toString().toStdString();
        }
        // Only the cases with resources carry the version resource.
        if (c.options.layout != FixtureLayout::NoResources) {
            const ToolResult v = runTool("wrestool", {"-x", "--raw", "--type=16", exe});
            ASSERT_EQ(v.exitCode, 0);
            EXPECT_EQ(v.out, kVersion);
            EXPECT_EQ(productVersionOf(*parseFixedFileInfo(v.out)), "5.6.7.8");
        }
        // The group still used by another group keeps its image: "APP" extracts fine.
        if (c.keptOldIcons) {
            EXPECT_EQ(runTool("wrestool", {"-x", "--type=14", "--name=APP", "-o", tmp.filePath("app.ico"), exe}).exitCode, 0);
        }

        const ToolResult dump = runTool("objdump", {"-p", exe});
        EXPECT_EQ(dump.exitCode, 0) << dump.err.constData();
        // objdump must recognise the format matching the fixture's word size and print nothing on
        // its error stream.
        EXPECT_TRUE(dump.out.contains(c.options.pe64 ? "pei-x86-64" : "pei-i386"));
        EXPECT_TRUE(dump.err.isEmpty()) << dump.err.constData();
    }
}

// The first group in directory order is FIRST, since names come before ids; it lists icons 5 and 6
// in the .ico's own order, so the rebuilt file equals ico exactly, whereas group 1 lists them
// reversed.
TEST(PeIcons, ExtractFirstIconGroupRebuildsTheIcoFile)
{
    QTemporaryDir tmp;
    const QByteArray ico = fixtureIco({16, 32}, 'e');
    FixtureOptions o;
    o.resources = {res(3, 5, 0, fixtureIcoImage(ico, 0)), res(3, 6, 0, fixtureIcoImage(ico, 1)),
                   named(14, "FIRST", 0, fixtureGroupIcon(ico, {5, 6})),
                   res(14, 1, 0, fixtureGroupIcon(ico, {6, 5}))};
    const QString exe = tmp.filePath("prog.exe");
    writeFileAtomically(exe, makeFixturePe(o));
    EXPECT_EQ(firstIconOfFile(exe), ico);

    // An .ico file is taken as it is, also under another extension; a corrupt one raises.
    const QString icoPath = tmp.filePath("a.ico");
    // The trailing bytes come back too, which shows an .ico is returned as read, not rebuilt.
    writeFileAtomically(icoPath, ico + "trailing");
    EXPECT_EQ(firstIconOfFile(icoPath), ico + "trailing");
    const QString upper = tmp.filePath("b.ICO");
    writeFileAtomically(upper, ico);
    EXPECT_EQ(firstIconOfFile(upper), ico);
    // Forty bytes hold the header and both directory entries but not the images, so this is a
    // broken icon, not a foreign file.
    writeFileAtomically(icoPath, ico.left(40));
    EXPECT_THROW(firstIconOfFile(icoPath), EInvalidIcon);
    // Content that is not an icon at all raises EInvalidImage, even under an .ICO name.
    writeFileAtomically(upper, "neither");
    EXPECT_THROW(firstIconOfFile(upper), EInvalidImage);

    // A group whose images are absent counts as an invalid image, as does an image without any
    // resources.
    FixtureOptions missingImage;
    missingImage.resources = {named(14, "MAINICON", 0, fixtureGroupIcon(ico, {1, 2}))};
    writeFileAtomically(exe, makeFixturePe(missingImage));
    EXPECT_THROW(firstIconOfFile(exe), EInvalidImage);
    FixtureOptions noIcon;
    noIcon.layout = FixtureLayout::NoResources;
    writeFileAtomically(exe, makeFixturePe(noIcon));
    EXPECT_THROW(firstIconOfFile(exe), EInvalidImage);
}

TEST(PeIcons, FailuresRaiseAndLeaveTheProgramAsItWas)
{
    QTemporaryDir tmp;
    const QByteArray ico = fixtureIco({16});
    const QString icoPath = tmp.filePath("ok.ico");
    writeFileAtomically(icoPath, ico);
    // Relocations after the resources force a new section, and a section table that fills the
    // headers leaves no place for its entry.
    FixtureOptions noRoom;
    noRoom.layout = FixtureLayout::ResourceThenReloc;
    noRoom.noHeaderRoom = true;
    noRoom.resources = richResources(0);
    FixtureOptions fine;
    fine.resources = richResources(0);

    // Each variant breaks one field of a one-image .ico: the image count at byte 4, the first
    // entry's image offset at 6 + 12, the file type at byte 2 (2 marks a cursor), and the bitmap
    // header size at byte 22, where the only image starts.
    QByteArray badCount = ico;
    badCount[4] = 0;
    QByteArray outside = ico;
    outside[6 + 12] = char(0x70);   // image offset past the end
    QByteArray cursor = ico;
    cursor[2] = 2;
    QByteArray notBitmap = ico;
    notBitmap[22] = 5;   // header size of the image
    const struct {
        const char *label;
        QByteArray exe;
        QByteArray icon;
        const char *expectedType;
        const char *messagePart;
    } cases[] = {
        {"not a program", "plain text, no image at all", ico, "EInvalidImage", "is not a valid Windows executable"},
        {"truncated program", makeFixturePe(fine).left(0x300), ico, "EInvalidImage", "outside the file"},
        {"no room for a section", makeFixturePe(noRoom), ico, "EInvalidImage", "no room"},
        {"empty icon", makeFixturePe(fine), "", "EInvalidIcon", "too short"},
        {"icon without images", makeFixturePe(fine), badCount, "EInvalidIcon", "no image"},
        {"image outside the icon", makeFixturePe(fine), outside, "EInvalidIcon", "outside the file"},
        {"cursor file", makeFixturePe(fine), cursor, "EInvalidIcon", "no icon file"},
        {"image not a bitmap", makeFixturePe(fine), notBitmap, "EInvalidIcon", "neither a bitmap"},
        {"truncated icon", makeFixturePe(fine), ico.left(30), "EInvalidIcon", "outside the file"},
    };
    // Every failure must raise the listed class, with a message containing the given part, and
    // leave the program byte for byte as written.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString exe = tmp.filePath("Menu.exe");
        const QString icon = tmp.filePath("icon.ico");
        writeFileAtomically(exe, c.exe);
        writeFileAtomically(icon, c.icon);
        try {
            replaceExeIcon(exe, icon);
            ADD_FAILURE() << "no exception";
        } catch (const Exception &e) {
            EXPECT_STREQ(e.className(), c.expectedType);
            EXPECT_TRUE(e.message().contains(c.messagePart)) << e.message().toStdString();
        }
        EXPECT_EQ(readFileBytes(exe), c.exe);
    }
    // A missing program fails while being opened, before any parsing.
    EXPECT_THROW(replaceExeIcon(tmp.filePath("missing.exe"), icoPath), EFOpenError);
}
