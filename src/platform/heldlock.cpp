/*
 * Takes an exclusive lock on a file at once, without waiting, with one constructor for each
 * platform. On Windows it opens the file with CreateFileW and locks its first byte with
 * LockFileEx; elsewhere it opens the file with open() and locks it with flock. The constructor
 * leaves one of three states. Held keeps the open handle in m_handle, TakenByAnother means another
 * holder has the lock, and Failed puts a reason a user can read in m_error. The destructor closes
 * the handle, which ends the lock, and the lock file stays on disk.
 */
#include "platform/heldlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vrl {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString linkRefusal(const QString &file)
{
    return QStringLiteral("на месте файла блокировки \"%1\" ссылка; по ней ничего не открывается").arg(shown(file));
}

} // namespace

#ifdef Q_OS_WIN

HeldLock::HeldLock(const QString &file)
    : m_file(file)
{
    // A symbolic link is refused by its name before anything is opened, because
    // FILE_FLAG_OPEN_REPARSE_POINT below makes CreateFileW open a link itself instead of following
    // it.
    if (QFileInfo(file).isSymLink()) {
        m_error = linkRefusal(file);
        return;
    }
    const std::wstring name = QDir::toNativeSeparators(file).toStdWString();
    // OPEN_ALWAYS creates the file when it is missing. The sharing flags let others read, write or
    // delete it, so only the byte lock below keeps a second holder out.
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        m_error = QStringLiteral("\"%1\": ошибка %2").arg(shown(file)).arg(GetLastError());
        return;
    }
    // The zeroed OVERLAPPED sets the offset to 0, so one byte at the start is locked.
    // LOCKFILE_FAIL_IMMEDIATELY makes the call return at once instead of waiting.
    OVERLAPPED whole{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        // Both codes mean another handle already holds that byte. Any other code becomes Failed,
        // with its number in the message.
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            m_state = State::TakenByAnother;
            return;
        }
        m_error = QStringLiteral("\"%1\": ошибка %2").arg(shown(file)).arg(error);
        return;
    }
    // The handle is stored only on success, so the destructor closes only a handle that holds the
    // lock.
    m_handle = reinterpret_cast<qintptr>(handle);
    m_state = State::Held;
}

HeldLock::~HeldLock()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

#else

HeldLock::HeldLock(const QString &file)
    : m_file(file)
{
    // Not blocking: a pipe put in its place would never open otherwise. Not inherited: a
    // program the designer starts must not keep holding its lock after it ends.
    const int fd = ::open(QFile::encodeName(file).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    // O_NOFOLLOW makes open() fail with ELOOP when the last part of the path is a symbolic link,
    // so that case gets the link message.
    if (fd < 0) {
        m_error = errno == ELOOP ? linkRefusal(file)
                                 : QStringLiteral("\"%1\": %2").arg(shown(file), QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    struct stat info {};
    // Only a regular file is locked. A directory, device or FIFO opened under this name is closed
    // and refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        m_error = QStringLiteral("\"%1\" не обычный файл").arg(shown(file));
        return;
    }
    // flock is tried again when a signal interrupts it. Because of LOCK_NB, EWOULDBLOCK means
    // another descriptor already holds the lock.
    int done;
    do
        done = ::flock(fd, LOCK_EX | LOCK_NB);
    while (done != 0 && errno == EINTR);
    if (done != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            m_state = State::TakenByAnother;
            return;
        }
        m_error = QStringLiteral("\"%1\": %2").arg(shown(file), QString::fromLocal8Bit(std::strerror(error)));
        return;
    }
    // The descriptor is kept only on success, and closing it in the destructor releases the lock.
    m_handle = fd;
    m_state = State::Held;
}

HeldLock::~HeldLock()
{
    if (m_handle >= 0)
        ::close(int(m_handle));   // the lock ends with the descriptor
}

#endif

} // namespace vrl
