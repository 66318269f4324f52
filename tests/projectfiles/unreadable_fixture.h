#pragma once
// Files that cannot be read. A mode of 000 stops every user but root, whose capabilities
// reach past a file's mode; while a ReadPermissionsHonoured lives, the calling thread runs
// without them (root then reads as the owner of its files, by their mode).
#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vrl::test {

class ReadPermissionsHonoured {
public:
    ReadPermissionsHonoured()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~ReadPermissionsHonoured()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    ReadPermissionsHonoured(const ReadPermissionsHonoured &) = delete;
    ReadPermissionsHonoured &operator=(const ReadPermissionsHonoured &) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

// Takes every read right from the file or folder; false when it can still be read here.
inline bool makeUnreadable(const QString &path)
{
    QFile::setPermissions(path, QFile::WriteOwner);
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) != 0;
}

// The rights back, so that the test's folder can go.
inline void makeReadable(const QString &path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A program run so that it honours read rights as well: as root without the capabilities
// that reach past them (its first element is the program to start).
inline QStringList honouringReadPermissions(const QStringList &command)
{
    if (::geteuid() != 0)
        return command;
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                       QStringLiteral("--")}
        + command;
}

} // namespace vrl::test
