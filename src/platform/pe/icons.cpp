/*
 * Reads, writes and rebuilds Windows icons. parseIco checks an .ico directory and copies each
 * image's bytes into an IconFile. icoBytes and groupIconBytes serialize an IconFile in two forms:
 * as a standalone .ico, whose entries carry a size and a file offset, or as a group resource,
 * whose entries carry a size and a 16-bit RT_ICON id. withMainIcon splices a new MAINICON group
 * and its images into a resource list, and firstIconGroupAsIco does the reverse, gathering a
 * group's images back into .ico bytes. replaceExeIcon and firstIconOfFile join these to files
 * through the PE reader and writer.
 */
#include "platform/pe/icons.h"

#include "platform/files.h"
#include "platform/pe/pewriter.h"

#include <QFileInfo>
#include <QSet>

namespace vrl::pe {

namespace {

// An .ico directory entry holds the 8 shared header bytes, a 4-byte image size and a 4-byte file
// offset.
constexpr int kIcoDirEntry = 16;
// A group entry holds the same 8 header bytes and a 4-byte size, then a 2-byte RT_ICON id at byte
// 12.
constexpr int kGroupEntry = 14;
constexpr int kMaxIcons = 256;   // no real icon file has more; keeps resource ids in range

[[noreturn]] void badIcon(const QString &reason)
{
    throw EInvalidIcon(reason);
}

const ResId &mainIconName()
{
    // This is built once on first use, and the returned reference stays valid for the whole run.
    static const ResId name = ResId::text(QStringLiteral("MAINICON"));
    return name;
}

// Icon ids a group resource names; malformed groups name none.
QList<uint32_t> groupIds(const QByteArray &group)
{
    QList<uint32_t> ids;
    if (group.size() < 6)
        return ids;
    const int count = getU16(group.constData() + 4);
    // Entries that reach past the data are skipped rather than raised. With 34 bytes and a count
    // of 5, only two 14-byte entries fit (ending at 20 and 34), so two ids are returned.
    for (int i = 0; i < count && 6 + (i + 1) * kGroupEntry <= group.size(); ++i)
        ids.append(getU16(group.constData() + 6 + i * kGroupEntry + 12));
    return ids;
}

// The first 8 bytes of an .ico directory entry and of a group entry, which share them.
IconImage imageHeader(const char *e)
{
    IconImage img;
    img.width = uint8_t(e[0]);
    img.height = uint8_t(e[1]);
    img.colorCount = uint8_t(e[2]);
    img.reserved = uint8_t(e[3]);
    img.planes = getU16(e + 4);
    img.bitCount = getU16(e + 6);
    return img;
}

void appendImageHeader(QByteArray &out, const IconImage &img)
{
    // Writes the 8 header bytes back in the same order that imageHeader reads them.
    out.append(char(img.width)).append(char(img.height)).append(char(img.colorCount)).append(char(img.reserved));
    appendU16(out, img.planes);
    appendU16(out, img.bitCount);
}

bool isMainIconGroup(const ResourceEntry &e)
{
    return e.type.isNumber(RT_GROUP_ICON) && e.name.matches(mainIconName());
}

} // namespace

IconFile parseIco(const QByteArray &bytes)
{
    // The 6-byte header is a reserved word that must be 0, a type word that must be 1, and the
    // image count.
    if (bytes.size() < 6)
        badIcon(QStringLiteral("the file is too short for an icon directory"));
    if (getU16(bytes.constData()) != 0 || getU16(bytes.constData() + 2) != 1)
        badIcon(QStringLiteral("the file is no icon file"));
    const int count = getU16(bytes.constData() + 4);
    if (count == 0)
        badIcon(QStringLiteral("the icon file holds no image"));
    if (count > kMaxIcons)
        badIcon(QStringLiteral("the icon file holds too many images (%1)").arg(count));
    // Image data must start at or after dirEnd so that it cannot overlap the directory. With 3
    // images, dirEnd is 6 + 48 = 54.
    const qsizetype dirEnd = 6 + qsizetype(count) * kIcoDirEntry;
    if (dirEnd > bytes.size())
        badIcon(QStringLiteral("the icon directory is truncated"));
    IconFile icon;
    for (int i = 0; i < count; ++i) {
        const char *e = bytes.constData() + 6 + i * kIcoDirEntry;
        IconImage img = imageHeader(e);
        const uint32_t size = getU32(e + 8);
        const uint32_t offset = getU32(e + 12);
        // The size is compared against the file size minus the offset, rather than added to the
        // offset, so the sum cannot wrap.
        if (size == 0 || offset < dirEnd || offset > uint64_t(bytes.size()) || size > uint64_t(bytes.size()) - offset)
            badIcon(QStringLiteral("image %1 of the icon lies outside the file").arg(i + 1));
        img.data = bytes.mid(offset, size);
        const bool png = img.data.startsWith("\x89PNG\r\n\x1A\n");
        // Data that does not start with the PNG signature must begin with a 32-bit header size of
        // at least 40 that fits inside the image.
        const uint32_t headerSize = img.data.size() >= 4 ? getU32(img.data.constData()) : 0;
        if (!png && (headerSize < 40 || headerSize > uint32_t(img.data.size())))
            badIcon(QStringLiteral("image %1 of the icon is neither a bitmap nor a PNG image").arg(i + 1));
        icon.images.append(img);
    }
    return icon;
}

IconFile parseIcoFile(const QByteArray &bytes, const QString &path)
{
    try {
        return parseIco(bytes);
    } catch (const EInvalidIcon &e) {
        // The original reason is kept and prefixed with the path.
        throw EInvalidIcon(QStringLiteral("\"%1\" is not a valid icon file: %2").arg(path, e.message()));
    }
}

IconFile loadIco(const QString &path)
{
    return parseIcoFile(readFileBytes(path), path);
}

QByteArray icoBytes(const IconFile &icon)
{
    QByteArray out;
    // The directory comes before all image data. With two images of 100 and 200 bytes, the first
    // offset is 6 + 32 = 38 and the second is 138.
    appendU16(out, 0);
    appendU16(out, 1);
    appendU16(out, uint16_t(icon.images.size()));
    uint32_t offset = 6 + kIcoDirEntry * uint32_t(icon.images.size());
    for (const IconImage &img : icon.images) {
        appendImageHeader(out, img);
        appendU32(out, uint32_t(img.data.size()));
        appendU32(out, offset);
        offset += uint32_t(img.data.size());
    }
    for (const IconImage &img : icon.images)
        out.append(img.data);
    return out;
}

QByteArray groupIconBytes(const IconFile &icon, const QList<uint16_t> &ids)
{
    QByteArray out;
    appendU16(out, 0);
    appendU16(out, 1);
    appendU16(out, uint16_t(icon.images.size()));
    for (int i = 0; i < icon.images.size(); ++i) {
        const IconImage &img = icon.images[i];
        appendImageHeader(out, img);
        appendU32(out, uint32_t(img.data.size()));
        // If ids is shorter than the image list, ids.value gives 0 for the missing entries.
        appendU16(out, ids.value(i));
    }
    return out;
}

QList<ResourceEntry> withMainIcon(const QList<ResourceEntry> &resources, const IconFile &icon)
{
    // dropped gathers the ids that MAINICON groups name, stillUsed the ids that other groups name,
    // and taken the numeric RT_ICON ids kept in the output.
    QSet<uint32_t> dropped, stillUsed, taken;
    for (const ResourceEntry &e : resources) {
        if (!e.type.isNumber(RT_GROUP_ICON))
            continue;
        for (uint32_t id : groupIds(e.data))
            (isMainIconGroup(e) ? dropped : stillUsed).insert(id);
    }
    QList<ResourceEntry> out;
    for (const ResourceEntry &e : resources) {
        // Every MAINICON group is removed, whatever its language. A single new group is appended
        // after the loop.
        if (isMainIconGroup(e))
            continue;
        // An image is removed only when a MAINICON group names it and no other group does. Images
        // with text names are always kept.
        if (e.type.isNumber(RT_ICON) && !e.name.isName() && dropped.contains(e.name.id) && !stillUsed.contains(e.name.id))
            continue;
        if (e.type.isNumber(RT_ICON) && !e.name.isName())
            taken.insert(e.name.id);
        out.append(e);
    }
    QList<uint16_t> ids;
    // New images get the lowest free ids starting from 1. With ids 1, 2 and 4 kept, three new
    // images get 3, 5 and 6.
    uint32_t next = 1;
    for (const IconImage &img : icon.images) {
        while (taken.contains(next))
            ++next;
        // Raises once no free 16-bit id is left.
        if (next > 0xFFFF)
            throwInvalid(QStringLiteral("no free icon resource number"));
        ids.append(uint16_t(next));
        taken.insert(next);
        out.append(ResourceEntry{ResId::number(RT_ICON), ResId::number(next), 0, 0, img.data});
    }
    out.append(ResourceEntry{ResId::number(RT_GROUP_ICON), mainIconName(), 0, 0, groupIconBytes(icon, ids)});
    return sortedResources(out);
}

QByteArray firstIconGroupAsIco(const QList<ResourceEntry> &resources)
{
    for (const ResourceEntry &group : resources) {
        if (!group.type.isNumber(RT_GROUP_ICON))
            continue;
        const QByteArray &g = group.data;
        // Only the type word at offset 2 is checked here.
        if (g.size() < 6 || getU16(g.constData() + 2) != 1)
            throwInvalid(QStringLiteral("icon group %1 is malformed").arg(group.name.toString()));
        const int count = getU16(g.constData() + 4);
        // An entry count that reaches past the data raises an error here, whereas groupIds
        // silently reads only the complete entries.
        if (count == 0 || 6 + qsizetype(count) * kGroupEntry > g.size())
            throwInvalid(QStringLiteral("icon group %1 is truncated").arg(group.name.toString()));
        IconFile icon;
        for (int i = 0; i < count; ++i) {
            const char *e = g.constData() + 6 + i * kGroupEntry;
            const uint16_t id = getU16(e + 12);
            // The image in the group's language when there is one, else in any language.
            const ResourceEntry *found = nullptr;
            for (const ResourceEntry &r : resources) {
                // The first matching image is taken, then replaced by one in the group's language
                // when one appears. The loop stops as soon as an image in that language is found.
                if (r.type.isNumber(RT_ICON) && r.name.isNumber(id) && (!found || r.language == group.language))
                    found = &r;
                if (found && found->language == group.language)
                    break;
            }
            if (!found)
                throwInvalid(QStringLiteral("icon %1 of group %2 is missing").arg(id).arg(group.name.toString()));
            // The 8 header bytes come from the group entry, and the pixels come from the RT_ICON
            // resource. The group entry's 4-byte size is not used.
            IconImage img = imageHeader(e);
            img.data = found->data;
            icon.images.append(img);
        }
        // Only the first icon group is converted.
        return icoBytes(icon);
    }
    throwInvalid(QStringLiteral("the file holds no icon"));
}

void replaceExeIcon(const QString &programFile, const QString &iconFile)
{
    // The icon is loaded first, so a bad icon file is reported before the program is read.
    const IconFile icon = loadIco(iconFile);
    const PeImage image = loadPeImage(programFile);
    QByteArray updated;
    try {
        updated = replaceResources(image, withMainIcon(image.resources(), icon));
    } catch (const EInvalidImage &e) {
        // This adds the program path to errors from withMainIcon and replaceResources. Errors from
        // loadPeImage already name the file and pass through unchanged.
        throw EInvalidImage(QStringLiteral("Cannot replace the icon of \"%1\": %2").arg(programFile, e.message()));
    }
    writeFileAtomically(programFile, updated);
}

QByteArray firstIconOfFile(const QString &path)
{
    // The extension test is case-sensitive, so "a.ICO" falls through to the content check below.
    if (QFileInfo(path).fileName().endsWith(QLatin1String(".ico"))) {
        const QByteArray bytes = readFileBytes(path);
        // The parsed result is discarded. The call is made only so that bytes which are no valid
        // icon raise EInvalidIcon.
        parseIcoFile(bytes, path);
        return bytes;
    }
    // The system's extraction also takes icon files under other names (".ICO").
    const QByteArray bytes = readFileBytes(path);
    // The four bytes are the reserved word 0 and the type word 1 that parseIco requires. Bytes
    // that pass looksLikePe are read as an image even so.
    if (!PeImage::looksLikePe(bytes) && bytes.startsWith(QByteArray("\0\0\1\0", 4))) {
        parseIcoFile(bytes, path);
        return bytes;
    }
    const PeImage image = loadPeImage(path);
    try {
        return firstIconGroupAsIco(image.resources());
    } catch (const EInvalidImage &e) {
        throw EInvalidImage(QStringLiteral("No icon in \"%1\": %2").arg(path, e.message()));
    }
}

IconImage makeIconImage(int size, const std::function<uint32_t(int x, int y)> &pixel)
{
    IconImage img;
    // The width field is one byte, so every size of 256 or more is stored as 0.
    img.width = uint8_t(size >= 256 ? 0 : size);
    img.height = img.width;
    img.planes = 1;
    img.bitCount = 32;
    QByteArray &d = img.data;
    // Each mask row holds one bit per pixel, padded to a multiple of 4 bytes. A 32-pixel row takes
    // 4 bytes and a 48-pixel row takes 8.
    const int maskRow = (size + 31) / 32 * 4;
    appendU32(d, 40);
    appendU32(d, uint32_t(size));
    appendU32(d, uint32_t(size * 2));   // colour and mask halves
    appendU16(d, 1);
    appendU16(d, 32);
    appendU32(d, 0);
    // The image size is 4 bytes per colour pixel plus the mask. For 32 pixels this is 4096 + 128 =
    // 4224.
    appendU32(d, uint32_t(size * size * 4 + maskRow * size));
    // The 24 header bytes written so far, plus these 16 zeros, complete the 40-byte header that
    // parseIco requires at a minimum.
    d.append(QByteArray(16, '\0'));
    for (int y = size - 1; y >= 0; --y)   // bottom-up rows, BGRA
        for (int x = 0; x < size; ++x)
            appendU32(d, pixel(x, y));
    d.append(QByteArray(maskRow * size, '\0'));   // the alpha channel decides; the mask is empty
    return img;
}

} // namespace vrl::pe
