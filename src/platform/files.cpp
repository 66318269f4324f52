#include "platform/files.h"

#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace vrl {

QString openErrorMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удается открыть файл \"%1\". %2").arg(path, reason);
}

QString createErrorMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удается создать файл \"%1\". %2").arg(path, reason);
}

QString readErrorMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удается прочитать файл \"%1\". %2").arg(path, reason);
}

QString folderNotCreatedReason()
{
    return QStringLiteral("Не удается создать папку.");
}

QString fileTooLargeMessage(const QString &path, qint64 limit)
{
    return readErrorMessage(path, QStringLiteral("Файл больше %1 байт.").arg(limit));
}

void requireRegularFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw EFOpenError(openErrorMessage(path, QStringLiteral("Это не обычный файл (устройство, канал или сокет).")));
}

void openForReading(QFile &file)
{
    requireRegularFile(file.fileName());
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(openErrorMessage(file.fileName(), file.errorString()));
}

QByteArray readFileBytes(const QString &path, qint64 limit)
{
    QFile file(path);
    openForReading(file);
    const auto tooLarge = [&] { return EReadError(fileTooLargeMessage(path, limit)); };
    if (file.size() > limit)
        throw tooLarge();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EReadError(openErrorMessage(path, file.errorString()));
    if (bytes.size() > limit)
        throw tooLarge();
    return bytes;
}

// --- writing ------------------------------------------------------------------------------------

namespace {

constexpr qint64 kWriteBuffer = 64 * 1024;

} // namespace

SafeFileWriter::SafeFileWriter(const QString &path)
    : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(m_file.errorString());
    m_buffer.reserve(kWriteBuffer);
}

void SafeFileWriter::fail(const QString &cause)
{
    // The temporary file goes with the QSaveFile; the target is never touched.
    m_file.cancelWriting();
    throw EFCreateError(createErrorMessage(m_path, cause));
}

void SafeFileWriter::write(const char *data, qint64 size)
{
    if (m_buffer.size() + size > kWriteBuffer) {
        writeThrough(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
    }
    if (size >= kWriteBuffer)
        writeThrough(data, size);
    else if (size > 0)
        m_buffer.append(data, size);
}

void SafeFileWriter::writeThrough(const char *data, qint64 size)
{
    // A short write is tried again: the next one fails with the system's reason.
    while (size > 0) {
        const qint64 n = m_file.write(data, size);
        if (n <= 0)
            fail(m_file.errorString());
        data += n;
        size -= n;
    }
}

qint64 SafeFileWriter::copyFrom(QIODevice &source, const QString &sourceName)
{
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 n = source.read(buffer.data(), buffer.size());
        if (n < 0)
            throw EReadError(openErrorMessage(sourceName, source.errorString()));
        if (n == 0)
            return copied;
        write(buffer.constData(), n);
        copied += n;
    }
}

void SafeFileWriter::commit()
{
    writeThrough(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
    if (m_file.error() != QFileDevice::NoError || !m_file.flush())
        fail(m_file.errorString());
#ifdef Q_OS_UNIX
    // Some file systems report a full disk only when the data is put on it.
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    if (!m_file.commit())
        throw EFCreateError(createErrorMessage(m_path, m_file.errorString()));
}

QStringList removeSaveLeftovers(const QString &folder, const QStringList &targets)
{
    static const QRegularExpression leftover(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
    QList<QRegularExpression> patterns;
    for (const QString &target : targets)
        patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(target),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList removed;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = leftover.match(name);
        if (!match.hasMatch())
            continue;
        const QString target = match.captured(1);
        if (std::none_of(patterns.cbegin(), patterns.cend(),
                         [&target](const QRegularExpression &p) { return p.match(target).hasMatch(); }))
            continue;
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo(path).isSymLink() && QFile::remove(path))
            removed << path;
    }
    return removed;
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    SafeFileWriter file(path);
    file.write(bytes);
    file.commit();
}

void copyFileAtomically(const QString &source, const QString &target)
{
    QFile in(source);
    openForReading(in);
    SafeFileWriter out(target);
    out.copyFrom(in, source);
    out.commit();
}

void replaceFile(const QString &finished, const QString &target)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(finished.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (error)
        throw EFCreateError(createErrorMessage(target, QString::fromLocal8Bit(error.message())));
}

} // namespace vrl
