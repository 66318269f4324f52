/*
 * Implements TFileInfo. The constructor stats the path once and caches the size and times. The
 * name accessors only cut the stored path text. The version methods refill the cached fixed block
 * from the file's version resource before formatting it.
 */
#include "projectfiles/fileinfo.h"

#include "text/exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace vrl {

TFileInfo::TFileInfo(const QString &fileName) : m_path(fileName)
{
    struct stat st {};
    // An empty name is refused before stat is called, and reported as ENOENT because no call has
    // set errno.
    if (fileName.isEmpty() || ::stat(QFile::encodeName(fileName).constData(), &st) != 0) {
        const int code = fileName.isEmpty() ? ENOENT : errno;
        throw EOSError(QStringLiteral("System Error.  Code: %1.\r\n%2").arg(code).arg(qt_error_string(code)));
    }
    const QFileInfo info(fileName);
    // A folder's stat size is not meaningful here, so it is stored as 0.
    m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
    m_written = info.lastModified();
    m_created = info.birthTime();
    // birthTime is invalid where the file system keeps no creation time.
    if (!m_created.isValid())
        m_created = m_written;
}

QString TFileInfo::fileName() const
{
    // Only '/' counts as a separator; with none, lastIndexOf gives -1, so the whole path is
    // returned.
    return m_path.mid(m_path.lastIndexOf(u'/') + 1);
}

QString TFileInfo::ext() const
{
    const QString name = fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString TFileInfo::nameWithoutExt() const
{
    const QString name = fileName();
    const QString e = ext();
    if (e.isEmpty())
        return name;
    // indexOf finds the first occurrence: "x.bak.bak" has ext ".bak" found at 1, giving "x".
    return name.left(name.indexOf(e));
}

bool TFileInfo::readVersionInfo(const QString &fileName)
{
    // Cleared first so a failed read leaves an empty block, not the previous file's values.
    m_fixed = FixedFileInfo();
    const std::optional<FixedFileInfo> info = readFixedFileInfo(fileName);
    if (!info)
        return false;
    m_fixed = *info;
    return true;
}

QString TFileInfo::versionText()
{
    if (!readVersionInfo(m_path))
        return QString();
    // Each 32-bit half splits into high and low 16 bits: productVersionMS 0x00020005 gives "2.5".
    return QStringLiteral("%1.%2.%3.%4")
        .arg(m_fixed.productVersionMS >> 16)
        .arg(m_fixed.productVersionMS & 0xFFFF)
        .arg(m_fixed.productVersionLS >> 16)
        .arg(m_fixed.productVersionLS & 0xFFFF);
}

} // namespace vrl
