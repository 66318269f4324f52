#include "build/swfprojector.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

// The whole file appended; the number of bytes copied, -1 on a failure.
qint64 appendFile(QSaveFile &out, const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    qint64 copied = 0;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            return -1;
        copied += chunk.size();
    }
    return in.error() == QFileDevice::NoError ? copied : -1;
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
    QSaveFile out(OutputFile);
    if (!out.open(QIODevice::WriteOnly))
        return kFailed;
    if (appendFile(out, PlayerFile) < 0)
        return kFailed;
    // The trailer holds the size copied, which must still fit it.
    const qint64 swfSize = appendFile(out, SwfFile);
    if (swfSize < 0 || swfSize > qint64(0xFFFFFFFFu))
        return kFailed;
    uchar trailer[8];
    qToLittleEndian<quint32>(kSwfProjectorMarker, trailer);
    qToLittleEndian<quint32>(quint32(swfSize), trailer + 4);
    if (out.write(reinterpret_cast<const char *>(trailer), 8) != 8 || !out.commit())
        return kFailed;
    return {};
}

} // namespace vrl
