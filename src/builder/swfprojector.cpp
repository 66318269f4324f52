#include "builder/swfprojector.h"

#include "platform/files.h"
#include "text/exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <sys/stat.h>

namespace vrl {

namespace {

const QString kFailed = QStringLiteral("e");

// Whether two names reach the same file (links followed, hard links included).
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa{}, sb{};
    if (stat(QFile::encodeName(a).constData(), &sa) != 0 || stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The whole file appended; the number of bytes copied.
qint64 appendFile(SafeFileWriter &out, const QString &path)
{
    QFile in(path);
    openForReading(in);
    return out.copyFrom(in, path);
}

} // namespace

QString BuildSwfProjector(const QString &SwfFile, const QString &OutputFile, const QString &PlayerFile)
{
    const QFileInfo swf(SwfFile);
    if (!swf.isFile() || !QFileInfo(PlayerFile).isFile() || OutputFile.isEmpty())
        return kFailed;
    if (sameFile(OutputFile, SwfFile) || sameFile(OutputFile, PlayerFile))
        return kFailed;
    if (swf.size() > qint64(0xFFFFFFFFu))
        return kFailed;
    try {
        SafeFileWriter out(OutputFile);
        appendFile(out, PlayerFile);
        // The trailer holds the size copied, which must still fit it.
        const qint64 swfSize = appendFile(out, SwfFile);
        if (swfSize > qint64(0xFFFFFFFFu))
            return kFailed;
        uchar trailer[8];
        qToLittleEndian<quint32>(kSwfProjectorMarker, trailer);
        qToLittleEndian<quint32>(quint32(swfSize), trailer + 4);
        out.write(reinterpret_cast<const char *>(trailer), 8);
        out.commit();
    } catch (const Exception &) {
        return kFailed;
    }
    return {};
}

} // namespace vrl
