#pragma once
// ZIP archives read with libzip. Entry names are UTF-8 when the entry says so, else CP866.
// Extraction checks every entry before it writes anything: absolute names, drive letters,
// names that climb out of the target folder, links and other special entries are refused.
#include "text/exceptions.h"

#include <QFileDevice>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct zip;

namespace vrl {

VRL_DECLARE_EXCEPTION(EZipError, Exception)

struct ZipEntry {
    QString name;                      // as stored, decoded; "\" turned into "/"
    bool isFolder = false;
    bool isSymLink = false;
    bool isSpecial = false;            // a device, pipe or socket
    quint64 size = 0;
    std::optional<quint32> unixMode;   // permission bits when the archive was made on Unix
    bool isEncrypted = false;
};

// What an extraction reports and asks while it runs; every hook may be left empty.
struct ZipExtractEvents {
    // Before an entry's file is written.
    std::function<void(const ZipEntry &entry)> beginFile;
    // Bytes of the current entry written by the last step.
    std::function<void(quint64 bytes)> progress;
    // An encrypted entry: the password to try (`retry`: the last one was wrong); nullopt
    // skips the entry. Without the hook an encrypted entry counts as damaged.
    std::function<std::optional<QString>(const ZipEntry &entry, bool retry)> password;
    // An entry whose data fails its CRC check: true keeps the file as read, false drops it.
    // Without the hook the entry counts as damaged.
    std::function<bool(const ZipEntry &entry)> keepCorrupted;
    // Polled between blocks and entries: true stops the extraction, the file being written
    // is dropped.
    std::function<bool()> cancelled;
};

class ZipArchive {
public:
    // EZipError when the file is missing or no ZIP archive. `dataOffset`: the bytes in front
    // of the archive that its offsets do not count (data put in front of a finished archive).
    explicit ZipArchive(const QString &path, qint64 dataOffset = 0);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    QString fileName() const { return m_path; }
    const QList<ZipEntry> &entries() const { return m_entries; }
    // A plain file entry of exactly this name ("/" separators; "./" and doubled separators ignored).
    bool containsFile(const QString &name) const;

    // The permission bits a written file should get, by its path relative to the target
    // folder; nullopt leaves the choice to the extractor (the file it overwrites, else the
    // entry's own bits, else the default).
    using PermissionsLookup = std::function<std::optional<QFileDevice::Permissions>(const QString &relativePath)>;

    // EZipError naming the first entry that extractAll into `folder` would refuse.
    void checkEntries(const QString &folder) const;

    // Extracts every entry with its path into `folder` (created when missing), overwriting.
    // EZipError naming the entry when one is refused (then nothing is written) or damaged
    // (then its partial file is deleted). False when `events` cancelled it.
    bool extractAll(const QString &folder, const PermissionsLookup &permissions = {},
                    const ZipExtractEvents &events = {});

    // The entry's path inside the target folder with "." and ".." resolved; nullopt when
    // the name is absolute, carries a drive letter or control characters, or climbs out.
    static std::optional<QString> safeRelativeName(const QString &name);

private:
    QString m_path;
    zip *m_zip = nullptr;
    QList<ZipEntry> m_entries;
};

} // namespace vrl
