/*
 * Chooses a file's icon kind by its extension and names the icon-index fields. FileIconForName
 * takes the extension through FileExtension, upper-cases it and tests it against every group of
 * kGroups. kNames is indexed by the FileIcon value, so its order has to follow the enum.
 */
#include "common/fileicons.h"

#include "text/casefold.h"

#include <QStringList>

#include <array>

namespace vrl {
namespace {

struct IconGroup {
    // Entries are matched whole after trimming, so "MP1" in the last group matches even without a
    // trailing comma.
    const char *extensions; // comma-separated, blanks ignored
    FileIcon icon;
};

// Tested in this order; a later group that lists the extension wins.
constexpr std::array<IconGroup, 13> kGroups{{
    {"GIF, PNG, BMP, JPG, JPEG, PCX, WMF, EMF, ICO, TIF, TIFF, DIB,", FileIcon::Pic},
    {"RAR, ZIP, 7Z, ARJ, GZIP, ACE, CAB, LZH, TAR, BZ2, JAR, ISO,", FileIcon::Zip},
    {"TXT, RTF, DOC, DOCX, INI, INF, PAS, REG, C, HTML, HTM, PHP,", FileIcon::Text},
    {"WAV, MP3, WMA, MPG, MPEG, AVI, WMV, OGG, FLV, AIF, SND, AIFF, MID, MIDI,", FileIcon::Sound},
    {"EXE, COM, BAT, CMD, MSI,", FileIcon::App},
    {"GIF,", FileIcon::Gif},
    {"BMP,", FileIcon::Bmp},
    {"JPG,", FileIcon::Jpg},
    {"PNG,", FileIcon::Png},
    {"ICO, ICN, CUR,", FileIcon::Ico},
    {"WMF, EMF,", FileIcon::Wmf},
    {"MPG, AVI, MPEG, WMV, FVL, MP4,", FileIcon::Video},
    {"MP3, WMA, OGG, MP2, MP1", FileIcon::Mp3},
}};

// FileIconName indexes this with the enum's value, so the entry at position k has to name
// FileIcon(k).
constexpr std::array<const char *, FileIconCount> kNames{{
    "DirIndex", "PicIndex", "SoundIndex", "TextIndex", "AppIndex", "GifIndex", "BmpIndex",
    "JpgIndex", "IcoIndex", "PngIndex", "WmfIndex", "ZipIndex", "VideoIndex", "Mp3Index",
    "EmptyIndex",
}};

bool groupLists(const char *extensions, const QString &ext)
{
    const QStringList entries = QString::fromLatin1(extensions).split(u',');
    for (const QString &entry : entries)
        if (entry.trimmed() == ext)
            return true;
    return false;
}


} // namespace

QString FileExtension(const QString &name)
{
    // Scans from the end. The first dot found wins, and a path separator or drive colon met first
    // means no extension. Example: "pic.png" gives ".png", while "a.b/c" gives "".
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name.at(i);
        if (c == u'.')
            return name.mid(i);
        if (c == u'/' || c == u'\\' || c == u':')
            break;
    }
    return {};
}

FileIcon FileIconForName(const QString &name)
{
    // mid(1) drops the dot, so "photo.Jpeg" is tested as "JPEG".
    const QString ext = upperCaseAscii(FileExtension(name).mid(1));
    if (ext.isEmpty())
        return FileIcon::Dir;
    FileIcon result = FileIcon::Empty;
    // Every group is tested, and the last match stays. "JPG" matches Pic and then Jpg, giving Jpg;
    // "MP3" matches Sound and then Mp3, giving Mp3.
    for (const IconGroup &group : kGroups)
        if (groupLists(group.extensions, ext))
            result = group.icon;
    return result;
}

QString FileIconName(FileIcon icon)
{
    return QString::fromLatin1(kNames[size_t(icon)]);
}

} // namespace vrl
