/*
 * Finds the fixed version block of a program file by its first bytes. An ELF file goes to the ELF
 * version note reader, and an "MZ" image goes to its first RT_VERSION resource. Anything else
 * gives nullopt. productVersionText formats the product version of that block.
 */
#include "platform/versioninfo.h"

#include "platform/elfnote.h"
#include "platform/pe/peimage.h"
#include "platform/pe/versionresource.h"

#include <QFile>

namespace vrl {

std::optional<FixedFileInfo> readFixedFileInfo(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Mapped, not read: our own programs may be large and only a few pages are looked at.
    const qint64 size = file.size();
    uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    // fromRawData leaves the bytes in the mapping, which stays valid only while `file` is open, so
    // `bytes` must not outlive this function.
    const QByteArray bytes = mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(size))
                                    : file.readAll();
    try {
        if (bytes.startsWith("\x7F" "ELF"))
            return elf::readVersionNote(bytes);
        if (!bytes.startsWith("MZ"))
            return std::nullopt;
        const pe::PeImage image = pe::PeImage::parse(bytes);
        for (const pe::ResourceEntry &entry : image.resources()) {
            if (entry.type.isNumber(pe::RT_VERSION))
                return pe::parseFixedFileInfo(entry.data);
        }
    } catch (const EInvalidImage &) {
    }
    return std::nullopt;
}

QString productVersionText(const QString &path)
{
    const std::optional<FixedFileInfo> info = readFixedFileInfo(path);
    return info ? pe::productVersionOf(*info) : QString();
}

} // namespace vrl
