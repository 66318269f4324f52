#include "platform/files.h"

#include "platform/filegate.h"

#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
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
// Links followed to the file a save replaces; a longer chain (a loop) is replaced itself.
constexpr int kLinkDepth = 128;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file that a save to `path` replaces: the path itself, or the file its links lead to (which
// need not exist yet), so that the link stays and what it names gets the new content.
QString saveTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink() && depth < kLinkDepth; ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

} // namespace

QString saveTemporaryName(const QString &target)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // A name near the file system's limit of 255 bytes is cut short in its temporary file's name.
    constexpr qsizetype kRoom = 255 - qsizetype(sizeof kSaveTemporaryMarker - 1) - 6;
    const qsizetype slash = target.lastIndexOf(u'/') + 1;
    QString name = target;
    while (name.size() > slash && QFile::encodeName(name.mid(slash)).size() > kRoom)
        name.chop(name.back().isLowSurrogate() && name.size() - 1 > slash ? 2 : 1);
    name += QLatin1String(kSaveTemporaryMarker);
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return name;
}

SafeFileWriter::SafeFileWriter(const QString &path, Durability durability)
    : m_path(path), m_target(saveTarget(path)), m_durability(durability)
{
    const QFileInfo existing(m_target);
    if (existing.isDir())
        fail(systemReason(EISDIR));
    if (existing.exists() && !existing.isWritable())
        fail(systemReason(EACCES));
    // Until it has the permissions of the file it replaces, only its owner may read the copy.
    const QFileDevice::Permissions fresh = existing.exists()
        ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Made anew under a name nobody else uses: a file or link already there is never opened.
    for (int attempt = 1;; ++attempt) {
        m_file.setFileName(saveTemporaryName(m_target));
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, fresh))
            break;
        const QFileInfo taken(m_file.fileName());
        if (attempt == 100 || !(taken.exists() || taken.isSymLink())) {
            const QString reason = m_file.errorString();
            m_file.setFileName(QString()); // not ours to remove
            fail(reason);
        }
    }
    if (existing.exists())
        m_file.setPermissions(existing.permissions());
    m_buffer.reserve(kWriteBuffer);
}

SafeFileWriter::~SafeFileWriter()
{
    if (!m_committed)
        discard();
}

void SafeFileWriter::discard()
{
    // The temporary file goes; the target is never touched.
    const QString temporary = m_file.fileName();
    if (m_file.isOpen())
        m_file.close();
    if (!temporary.isEmpty())
        QFile::remove(temporary);
    m_file.setFileName(QString());
}

void SafeFileWriter::fail(const QString &cause)
{
    discard();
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
    return copyLimited(source, sourceName, -1);
}

qint64 SafeFileWriter::copyLimited(QIODevice &source, const QString &sourceName, qint64 limit)
{
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 copied = 0;
    while (limit < 0 || copied < limit) {
        const qint64 want = limit < 0 ? buffer.size() : qMin<qint64>(buffer.size(), limit - copied);
        const qint64 n = source.read(buffer.data(), want);
        if (n < 0)
            throw EReadError(openErrorMessage(sourceName, source.errorString()));
        if (n == 0)
            break;
        write(buffer.constData(), n);
        copied += n;
    }
    return copied;
}

qint64 SafeFileWriter::appendFile(const QString &source, qint64 limit)
{
    QFile in(source);
    openForReading(in);
    return appendFile(in, limit);
}

qint64 SafeFileWriter::appendFile(QFile &in, qint64 limit)
{
    const QString source = in.fileName();
    qint64 copied = 0;
#ifdef __linux__
    // The kernel copies file to file (sharing the blocks where the file system can); explicit
    // offsets keep both files' own positions out of it.
    writeThrough(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
    loff_t from = 0, to = m_file.pos();
    while (limit < 0 || copied < limit) {
        const size_t want = size_t(limit < 0 ? qint64(1) << 30 : qMin<qint64>(limit - copied, qint64(1) << 30));
        const ssize_t n = ::copy_file_range(in.handle(), &from, m_file.handle(), &to, want, 0);
        if (n > 0) {
            copied += n;
            continue;
        }
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EBADF)
            fail(systemReason(errno));
        break;   // not possible between these files: copied through memory
    }
    if (!m_file.seek(to) || !in.seek(from))
        fail(m_file.errorString());
    if (limit >= 0 && copied >= limit)
        return copied;
#endif
    return copied + copyLimited(in, source, limit < 0 ? -1 : limit - copied);
}

void SafeFileWriter::commit()
{
    writeThrough(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
    if (m_file.error() != QFileDevice::NoError || !m_file.flush())
        fail(m_file.errorString());
#ifdef Q_OS_UNIX
    // Some file systems report a full disk only when the data is put on it.
    if (m_durability == Durability::Now) {
        if (::fsync(m_file.handle()) != 0 && errno != EINVAL)
            fail(systemReason(errno));
        if (durabilityHook)
            durabilityHook(m_path);
    }
#endif
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail(m_file.errorString());
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(m_file.fileName().toStdU16String()),
                            std::filesystem::path(m_target.toStdU16String()), error);
    if (error)
        fail(QString::fromLocal8Bit(error.message()));
    m_committed = true;
}

namespace {

// "<target>.vrlsave-XXXXXX": what it captures is the target's name.
const QRegularExpression &saveTemporaryPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(.+)")
                                            + QRegularExpression::escape(QLatin1String(kSaveTemporaryMarker))
                                            + QStringLiteral("[A-Za-z0-9]{6}$"));
    return pattern;
}

// Removes the regular files of the leftover shape among `names` of the folder whose target
// `wanted` takes; their paths go to `removed`.
void removeLeftoversOf(const QDir &dir, const std::function<bool(const QString &target)> &wanted, QStringList &removed)
{
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = saveTemporaryPattern().match(name);
        if (!match.hasMatch() || !wanted(match.captured(1)))
            continue;
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        if (!info.isSymLink() && info.isFile() && gate::removeFile(path, ownSaveTemporaries()))
            removed << path;
    }
}

// The folder itself, unless it is a link or no folder.
std::optional<QDir> ownFolder(const QString &folder)
{
    const QFileInfo place(QDir::cleanPath(folder));
    if (place.isSymLink() || !place.isDir())
        return std::nullopt;
    return QDir(place.filePath());
}

void removeLeftoversBelow(const QDir &dir, QStringList &removed)
{
    removeLeftoversOf(dir, [](const QString &) { return true; }, removed);
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name))
        if (const std::optional<QDir> inner = ownFolder(dir.filePath(sub)))
            removeLeftoversBelow(*inner, removed);
}

} // namespace

bool isSaveTemporaryName(const QString &name)
{
    return saveTemporaryPattern().match(name).hasMatch();
}

QStringList removeSaveLeftovers(const QString &folder, const QStringList &targets)
{
    // A folder that is a link leads somewhere else: nothing there is this project's.
    const std::optional<QDir> dir = ownFolder(folder);
    if (!dir)
        return {};
    QList<QRegularExpression> patterns;
    for (const QString &target : targets)
        patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(target),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList removed;
    removeLeftoversOf(*dir, [&patterns](const QString &target) {
        return std::any_of(patterns.cbegin(), patterns.cend(),
                           [&target](const QRegularExpression &p) { return p.match(target).hasMatch(); });
    }, removed);
    return removed;
}

QStringList removeSaveLeftoversBelow(const QString &folder)
{
    QStringList removed;
    if (const std::optional<QDir> dir = ownFolder(folder))
        removeLeftoversBelow(*dir, removed);
    return removed;
}

void writeFileAtomically(const QString &path, const QByteArray &bytes, Durability durability)
{
    SafeFileWriter file(path, durability);
    file.write(bytes);
    file.commit();
}

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_LINUX)
// Each file and folder below `path` synced; the first failure's cause, empty when none.
QString syncEach(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return {};
    if (info.isDir())
        for (const QString &name : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            if (QString cause = syncEach(QDir(path).filePath(name)); !cause.isEmpty())
                return cause;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    return synced ? QString() : systemReason(error);
}
#endif

} // namespace

void makeDurable(const QString &folder)
{
#ifdef Q_OS_LINUX
    // One flush of the file system that holds the folder: a replace of ten thousand files
    // waits on the disk once, not ten thousand times.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw EFCreateError(createErrorMessage(folder, systemReason(errno)));
    const bool synced = ::syncfs(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced)
        throw EFCreateError(createErrorMessage(folder, systemReason(error)));
#elif defined(Q_OS_UNIX)
    if (const QString cause = syncEach(folder); !cause.isEmpty())
        throw EFCreateError(createErrorMessage(folder, cause));
#endif
    if (durabilityHook)
        durabilityHook(folder);
}

void copyFileAtomically(const QString &source, const QString &target)
{
    QFile in(source);
    openForReading(in);
    SafeFileWriter out(target);
    out.appendFile(in);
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
