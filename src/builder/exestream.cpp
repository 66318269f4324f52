#include "builder/exestream.h"

#include "platform/files.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vrl {

namespace {

QByteArray recordName(const QString &name)
{
    return toCp1251(upperCaseAscii(name));
}

} // namespace

QByteArray payloadRecord(const QString &name, const QByteArray &data)
{
    const QByteArray upper = recordName(name);
    QByteArray out;
    out.reserve(data.size() + 2 * upper.size() + 9);
    out += "SO!#";
    out += upper;
    out += char(0xB6);
    out += data;
    out += "EO!#";
    out += upper;
    return out;
}

QByteArray stringListBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out += toCp1251(line);
        out += "\r\n";
    }
    return out;
}

TExeStream::TExeStream(const QString &fileName)
    : m_fileName(fileName)
{
    append(readFileBytes(fileName));
}

void TExeStream::append(QByteArray bytes)
{
    m_size += bytes.size();
    m_pieces.append(Piece{std::move(bytes), QString(), 0});
}

void TExeStream::appendFile(const QString &fileName, qint64 size)
{
    m_size += size;
    m_pieces.append(Piece{QByteArray(), fileName, size});
}

void TExeStream::AddString(const QString &name, const QByteArray &text)
{
    if (name.isEmpty())
        return;
    append(payloadRecord(name, text));
}

void TExeStream::AddString(const QString &name, const QString &text)
{
    AddString(name, toCp1251(text));
}

void TExeStream::AddFile(const QString &name, const QString &fileName)
{
    if (name.isEmpty())
        return;
    // A pipe or a device is never opened: its open or its read may not end.
    QFile file(fileName);
    openForReading(file);
    const QByteArray upper = recordName(name);
    append("SO!#" + upper + char(0xB6));
    appendFile(fileName, file.size());
    append("EO!#" + upper);
}

void TExeStream::AddStrings(const QString &name, const QStringList &lines)
{
    AddString(name, stringListBytes(lines));
}

QByteArray TExeStream::bytes() const
{
    QByteArray out;
    out.reserve(m_size);
    for (const Piece &piece : m_pieces)
        out += piece.file.isNull() ? piece.bytes : readFileBytes(piece.file).left(piece.fileSize);
    return out;
}

namespace {

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The source file, up to its end or `limit` bytes, appended at the target's position; the
// kernel copies when it can. The limit keeps a file that is also the target from growing
// under the copy.
void copyFileContent(const QString &source, qint64 limit, int target, const QString &targetName)
{
    requireRegularFile(source);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EFOpenError(openErrorMessage(source, in.errorString()));
    const int fd = in.handle();
#ifdef __linux__
    while (limit > 0) {
        const ssize_t n = ::copy_file_range(fd, nullptr, target, nullptr, size_t(qMin<qint64>(limit, 1 << 30)), 0);
        if (n > 0) {
            limit -= n;
            continue;
        }
        if (n == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            throw EFCreateError(createErrorMessage(targetName, QString::fromLocal8Bit(strerror(errno))));
        break;   // not possible between these files: copy through memory
    }
#endif
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (limit > 0) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(qMin<qint64>(limit, buffer.size())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EReadError(openErrorMessage(source, QString::fromLocal8Bit(strerror(errno))));
        if (n == 0)
            return;
        limit -= n;
        if (!writeAll(target, buffer.constData(), n))
            throw EFCreateError(createErrorMessage(targetName, QString::fromLocal8Bit(strerror(errno))));
    }
}

} // namespace

void TExeStream::SaveToFile(const QString &fileName)
{
    if (m_size == 0) {
        m_pieces.clear();
        m_size = 0;
        append(readFileBytes(m_fileName));
    }
    if (m_size == 0)
        return;
    if (appendInPlace(fileName))
        return;
    // A temporary file beside the target, renamed over it once complete, so a failure never
    // leaves a half-written program.
    const QByteArray target = QFile::encodeName(fileName);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = QFile::encodeName(saveTemporaryName(fileName));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw EFCreateError(createErrorMessage(fileName, QString::fromLocal8Bit(strerror(errno))));
    try {
        writePieces(fd, 0, fileName);
        // Some file systems report a full disk only when the data is put on it.
        if (::fsync(fd) != 0 && errno != EINVAL)
            throw EFCreateError(createErrorMessage(fileName, QString::fromLocal8Bit(strerror(errno))));
        if (::close(fd) != 0) {
            fd = -1;
            throw EFCreateError(createErrorMessage(fileName, QString::fromLocal8Bit(strerror(errno))));
        }
        fd = -1;
        if (::rename(temporary.constData(), target.constData()) != 0)
            throw EFCreateError(createErrorMessage(fileName, QString::fromLocal8Bit(strerror(errno))));
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        throw;
    }
}

void TExeStream::writePieces(int fd, int first, const QString &fileName) const
{
    for (qsizetype i = first; i < m_pieces.size(); ++i) {
        const Piece &piece = m_pieces.at(i);
        if (!piece.file.isNull())
            copyFileContent(piece.file, piece.fileSize, fd, fileName);
        else if (!writeAll(fd, piece.bytes.constData(), piece.bytes.size()))
            throw EFCreateError(createErrorMessage(fileName, QString::fromLocal8Bit(strerror(errno))));
    }
}

bool TExeStream::appendInPlace(const QString &fileName) const
{
    // Only when the target is the program file read at creation and still holds exactly it.
    if (m_pieces.isEmpty() || !m_pieces.first().file.isNull()
        || QFileInfo(fileName).absoluteFilePath() != QFileInfo(m_fileName).absoluteFilePath())
        return false;
    const QByteArray &program = m_pieces.first().bytes;
    QFile current(fileName);
    if (!current.open(QIODevice::ReadOnly) || current.size() != program.size() || current.readAll() != program)
        return false;
    current.close();
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::lseek(fd, program.size(), SEEK_SET) != program.size()) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // On any failure the file is cut back to the program it was.
    try {
        writePieces(fd, 1, fileName);
        if (::fsync(fd) != 0 && errno != EINVAL)
            throw EFCreateError(createErrorMessage(fileName, QString::fromLocal8Bit(strerror(errno))));
    } catch (...) {
        (void)::ftruncate(fd, program.size());
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) {
        const QString reason = QString::fromLocal8Bit(strerror(errno));
        QFile::resize(fileName, program.size());
        throw EFCreateError(createErrorMessage(fileName, reason));
    }
    return true;
}

QByteArray LoadFileAsString(const QString &fileName)
{
    return readFileBytes(fileName);
}

} // namespace vrl
