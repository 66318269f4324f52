/*
 * Lists and extracts ZIP archives through libzip. The constructor opens the archive, optionally at
 * an offset into the file, and records one ZipEntry per entry with its decoded name, size,
 * encryption, and Unix type and mode. checkEntries and containsFile judge entries by the names
 * that safeRelativeName normalises. extractAll checks every entry first, then writes files one by
 * one through openEntry and SafeFileWriter, asking the ZipExtractEvents hooks about passwords,
 * progress, cancelling and damaged data.
 */
#include "platform/zip.h"

#include "platform/files.h"
#include "platform/safepath.h"
#include "text/cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <zip.h>

#include <memory>

#include <sys/stat.h>

namespace vrl {

namespace {

QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

bool isAscii(const char *text)
{
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p)
        if (*p >= 0x80)
            return false;
    return true;
}

// libzip hands out the raw bytes, or its strict reading: the raw bytes when the entry is
// flagged UTF-8, else a CP437 conversion that always differs from non-ASCII raw bytes.
QString decodeEntryName(zip *archive, zip_uint64_t index)
{
    const char *raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return {};
    if (isAscii(raw))
        return QString::fromLatin1(raw);
    const char *strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    if (strict && qstrcmp(raw, strict) == 0)
        return QString::fromUtf8(raw);
    QStringDecoder cp866("IBM866");
    return cp866(QByteArray(raw));
}

QFileDevice::Permissions permissionsFromMode(quint32 mode)
{
    // Only the read, write and execute bits; set-id and sticky bits never come from outside.
    QFileDevice::Permissions p;
    // Example: mode 0755 gives read, write and execute to the owner and read and execute to group
    // and others; group and other write bits are never granted.
    if (mode & S_IRUSR) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IXUSR) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (mode & S_IRGRP) p |= QFileDevice::ReadGroup;
    if (mode & S_IXGRP) p |= QFileDevice::ExeGroup;
    if (mode & S_IROTH) p |= QFileDevice::ReadOther;
    if (mode & S_IXOTH) p |= QFileDevice::ExeOther;
    return p;
}

QString refusedMessage(const QString &archive, const QString &entry)
{
    return QStringLiteral("Архив \"%1\" содержит недопустимый элемент \"%2\"").arg(QFileInfo(archive).fileName(), entry);
}

QString damagedMessage(const QString &archive, const QString &entry, const QString &reason)
{
    return QStringLiteral("Архив \"%1\" повреждён: \"%2\" (%3)").arg(QFileInfo(archive).fileName(), entry, reason);
}

} // namespace

ZipArchive::ZipArchive(const QString &path, qint64 dataOffset) : m_path(path)
{
    // A device or a pipe is never opened: reading it might not end.
    try {
        requireRegularFile(path);
    } catch (const EFOpenError &e) {
        // The open error is passed on as EZipError, so callers of the constructor catch one type.
        throw EZipError(e.message());
    }
    zip_error_t error;
    zip_error_init(&error);
    if (dataOffset <= 0) {
        int code = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        // zip_open reports a bare code, so it is stored in `error` for the message below.
        if (!m_zip)
            zip_error_set(&error, code, 0);
    } else if (zip_source_t *window = zip_source_file_create(QFile::encodeName(path).constData(),
                                                            zip_uint64_t(dataOffset), -1, &error)) {
        // The archive as it starts after the data in front, so that its offsets fit.
        m_zip = zip_open_from_source(window, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        // On failure the source stays with the caller and must be freed here.
        if (!m_zip)
            zip_source_free(window);
    }
    if (!m_zip) {
        const QString reason = zipErrorText(&error);
        zip_error_fini(&error);
        throw EZipError(QStringLiteral("Невозможно открыть архив \"%1\": %2").arg(path, reason));
    }
    zip_error_fini(&error);
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        ZipEntry entry;
        entry.name = decodeEntryName(m_zip, zip_uint64_t(i));
        entry.name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        entry.isFolder = entry.name.endsWith(QLatin1Char('/'));
        zip_stat_t st;
        zip_stat_init(&st);
        // Size and encryption stay as ZipEntry sets them when libzip cannot stat the entry or does
        // not know them.
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) == 0) {
            if (st.valid & ZIP_STAT_SIZE)
                entry.size = st.size;
            if (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
                entry.isEncrypted = st.encryption_method != ZIP_EM_NONE;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(m_zip, zip_uint64_t(i), 0, &opsys, &attributes) == 0
            && opsys == ZIP_OPSYS_UNIX) {
            // Archives made on Unix keep st_mode in the top 16 bits of the external attributes.
            // Example: 0x81A40000 gives mode 0100644, a regular file with unixMode 0644.
            const quint32 mode = attributes >> 16;
            const quint32 type = mode & S_IFMT;
            entry.isSymLink = type == S_IFLNK;
            entry.isSpecial = type != 0 && type != S_IFREG && type != S_IFDIR && type != S_IFLNK;
            if (type == S_IFDIR)
                entry.isFolder = true;
            // A mode with no permission bits is taken as absent, so such entries give no mode from
            // the archive.
            if (mode & 0777)
                entry.unixMode = mode & 07777;
        }
        m_entries.append(entry);
    }
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

std::optional<QString> ZipArchive::safeRelativeName(const QString &name)
{
    // Example: "a\..\b/./c" gives "b/c", "a/.." gives "" (the folder itself), and "../x", "/x",
    // "C:x" or any name with a control character give nullopt.
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')))
        return std::nullopt;
    if (n.size() >= 2 && n.at(1) == QLatin1Char(':'))
        return std::nullopt; // a drive letter
    for (const QChar c : n)
        if (c.unicode() < 32 || c == QLatin1Char(':'))
            return std::nullopt;
    QStringList parts;
    for (const QString &part : n.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    if (parts.isEmpty())
        return QString(); // the folder itself
    return parts.join(QLatin1Char('/'));
}

bool ZipArchive::containsFile(const QString &name) const
{
    const auto wanted = safeRelativeName(name);
    if (!wanted || wanted->isEmpty())
        return false;
    // Names are compared after normalising, so "a/./b" in the archive matches a request for "a/b";
    // folders, links and special entries never count.
    for (const ZipEntry &e : m_entries)
        if (!e.isFolder && !e.isSymLink && !e.isSpecial && safeRelativeName(e.name) == wanted)
            return true;
    return false;
}

void ZipArchive::checkEntries(const QString &folder) const
{
    for (const ZipEntry &e : m_entries) {
        const auto rel = safeRelativeName(e.name);
        // A name that normalises to the folder itself is allowed only for a folder entry, which
        // extraction then skips.
        if (e.isSymLink || e.isSpecial || !rel || (rel->isEmpty() && !e.isFolder))
            throw EZipError(refusedMessage(m_path, e.name));
        // pathStaysInside also follows links already on disk under `folder`, so an existing link
        // cannot carry an entry out.
        if (!rel->isEmpty() && !pathStaysInside(QDir(folder).filePath(*rel), folder))
            throw EZipError(refusedMessage(m_path, e.name));
    }
}

namespace {

// An entry opened for reading: asks for passwords as long as the hook gives them.
// nullptr when the entry is to be skipped.
zip_file_t *openEntry(zip *archive, zip_uint64_t index, const ZipEntry &entry, const ZipExtractEvents &events,
                      const QString &archivePath)
{
    zip_file_t *in = zip_fopen_index(archive, index, 0);
    bool retry = false;
    // The hook first gets retry false; after a password fails it is asked again with retry true,
    // until it gives nullopt, which skips the entry.
    while (!in && events.password) {
        const int code = zip_error_code_zip(zip_get_error(archive));
        if (code != ZIP_ER_NOPASSWD && code != ZIP_ER_WRONGPASSWD)
            break;
        const std::optional<QString> password = events.password(entry, retry);
        if (!password)
            return nullptr;
        in = zip_fopen_index_encrypted(archive, index, 0, toCp1251(*password).constData());
        retry = true;
    }
    if (!in)
        throw EZipError(damagedMessage(archivePath, entry.name, zipErrorText(zip_get_error(archive))));
    return in;
}

} // namespace

bool ZipArchive::extractAll(const QString &folder, const PermissionsLookup &permissions, const ZipExtractEvents &events)
{
    // Every entry is checked before anything is written.
    checkEntries(folder);
    // checkEntries has already thrown for any name without a safe form, so every dereference below
    // has a value.
    QList<QString> targets;
    for (const ZipEntry &e : m_entries)
        targets.append(*safeRelativeName(e.name));

    if (!QDir().mkpath(folder))
        throw EZipError(QStringLiteral("Невозможно создать папку \"%1\"").arg(folder));

    const auto cancelled = [&events] { return events.cancelled && events.cancelled(); };
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (cancelled())
            return false;
        const ZipEntry &e = m_entries.at(i);
        const QString &rel = targets.at(i);
        // The entry for the folder itself makes nothing; `folder` was made above.
        if (rel.isEmpty())
            continue;
        const QString dest = QDir(folder).filePath(rel);
        if (e.isFolder) {
            if (!QDir().mkpath(dest))
                throw EZipError(QStringLiteral("Невозможно создать папку \"%1\"").arg(dest));
            continue;
        }
        // A folder made by an earlier entry may not lead elsewhere either.
        if (!pathStaysInside(dest, folder))
            throw EZipError(refusedMessage(m_path, e.name));
        if (!QDir().mkpath(QFileInfo(dest).absolutePath()))
            throw EZipError(QStringLiteral("Невозможно создать папку \"%1\"").arg(QFileInfo(dest).absolutePath()));

        // The mode is chosen before writing because the write replaces the target. The lookup hook
        // comes first, then the permissions of the file being overwritten, then the archive's own
        // mode.
        std::optional<QFileDevice::Permissions> mode;
        if (permissions)
            mode = permissions(rel);
        if (!mode && QFileInfo::exists(dest))
            mode = QFile::permissions(dest);
        if (!mode && e.unixMode)
            mode = permissionsFromMode(*e.unixMode);

        if (events.beginFile)
            events.beginFile(e);
        // A null result means the password hook asked to skip this entry, so nothing is written
        // for it.
        zip_file_t *in = openEntry(m_zip, zip_uint64_t(i), e, events, m_path);
        if (!in)
            continue;
        // The entry is closed on every way out, including the throws below.
        const std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> closer(in, &zip_fclose);
        try {
            // The file takes the target's place only when it is whole and kept.
            SafeFileWriter out(dest);
            QByteArray buffer(256 * 1024, Qt::Uninitialized);
            bool keep = true;
            while (true) {
                if (cancelled()) {
                    keep = false;
                    break;
                }
                const zip_int64_t n = zip_fread(in, buffer.data(), zip_uint64_t(buffer.size()));
                if (n < 0) {
                    // libzip checks the CRC when the data ends, so everything has been read then.
                    if (zip_error_code_zip(zip_file_get_error(in)) != ZIP_ER_CRC || !events.keepCorrupted)
                        throw EZipError(damagedMessage(m_path, e.name, zipErrorText(zip_file_get_error(in))));
                    // keepCorrupted decides whether the data read so far replaces the target;
                    // false leaves the target as it was.
                    keep = events.keepCorrupted(e);
                    break;
                }
                if (n == 0)
                    break;
                out.write(buffer.constData(), n);
                if (events.progress)
                    events.progress(quint64(n));
            }
            // Skipping commit on cancel or a refused damaged file also skips setting the mode
            // below.
            if (!keep)
                continue;
            out.commit();
        } catch (const EFCreateError &error) {
            throw EZipError(error.message());
        }
        if (mode)
            QFile::setPermissions(dest, *mode);
    }
    // Also false when cancelling was asked for after the last entry was written.
    return !cancelled();
}

} // namespace vrl
