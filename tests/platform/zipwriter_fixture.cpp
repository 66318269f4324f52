/*
 * Builds small ZIP archives for tests with libzip and then alters them on disk. writeTestZip turns
 * a list of ZipFixtureEntry values into stored entries, and can add a folder, a legacy PKWARE
 * password, and DOS or Unix "made by" attributes to each one. damageZipData and prependToFile
 * rewrite the finished file in place. refusedPassword reopens the archive read-only to search for
 * a password that fails at open. zipFile and zipSymLink fill in the common entry kinds.
 */
#include "zipwriter_fixture.h"

#include <QFile>

#include <zip.h>

#include <stdexcept>
#include <sys/stat.h>

namespace vrl::test {

void writeTestZip(const QString &path, const QList<ZipFixtureEntry> &entries)
{
    // An older file at the path is removed first, so a failed run can never leave stale entries
    // behind.
    QFile::remove(path);
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        throw std::runtime_error("zip_open failed");
    // Every entry's bytes must outlive zip_close, which is when libzip reads them.
    QList<QByteArray> keep;
    for (const ZipFixtureEntry &e : entries) {
        // Names go in as raw bytes, and only the chosen flag tells readers how to decode them.
        const zip_flags_t enc = e.utf8 ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437;
        zip_int64_t index;
        if (e.folder) {
            index = zip_dir_add(za, e.name.constData(), enc);
        } else {
            keep.append(e.data);
            // The buffer source reads from the copy held in keep and does not free it, because the
            // last argument is 0.
            zip_source_t *src = zip_source_buffer(za, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
            // With ZIP_FL_OVERWRITE, a second entry with the same name replaces the first instead
            // of failing.
            index = zip_file_add(za, e.name.constData(), src, enc | ZIP_FL_OVERWRITE);
            // libzip takes over the source only when the add succeeds, so on failure it must be
            // freed here.
            if (index < 0)
                zip_source_free(src);
            else
                zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        if (index < 0)
            throw std::runtime_error(std::string("zip add failed: ") + zip_strerror(za));
        // A password is applied to folder entries as well as to files.
        if (!e.password.isEmpty() && zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, e.password.constData()) != 0)
            throw std::runtime_error(std::string("zip encryption failed: ") + zip_strerror(za));
        if (e.madeOnDos)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_DOS, 0);
        // The Unix call comes after the DOS one, so when both are set its values are kept. The
        // st_mode goes in the high 16 bits of the external attributes: for a symlink, S_IFLNK |
        // 0777 is shifted left by 16.
        if (e.unixMode)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, *e.unixMode << 16);
    }
    // Entry data is read and the archive is written only here, so errors in any buffer show up at
    // this point.
    if (zip_close(za) != 0)
        throw std::runtime_error(std::string("zip_close failed: ") + zip_strerror(za));
}

void damageZipData(const QString &path, const QByteArray &marker)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot open zip");
    QByteArray bytes = f.readAll();
    // Only the first occurrence is changed. Because entries are stored uncompressed, the marker
    // appears in the file exactly as the caller wrote it.
    const qsizetype at = bytes.indexOf(marker);
    if (at < 0)
        throw std::runtime_error("marker not found");
    // XOR with 0x20 changes one bit and keeps the length, so every offset and size stays valid and
    // only the CRC check fails.
    bytes[at] = char(bytes[at] ^ 0x20);
    // The rewrite is the same size, so the old contents never need truncating.
    f.seek(0);
    f.write(bytes);
}

QByteArray refusedPassword(const QString &path, const QByteArray &entryName)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!za)
        throw std::runtime_error("zip_open failed");
    const zip_int64_t index = zip_name_locate(za, entryName.constData(), 0);
    // If the entry name is not found, index is negative, the loop is skipped, and the function
    // throws. Otherwise it tries "wrong0" through "wrong999" in turn.
    for (int n = 0; index >= 0 && n < 1000; ++n) {
        const QByteArray candidate = "wrong" + QByteArray::number(n);
        // An open that succeeds means this wrong password got past the one-byte header check. It
        // is closed, and the next candidate is tried.
        if (zip_file_t *f = zip_fopen_index_encrypted(za, zip_uint64_t(index), 0, candidate.constData())) {
            zip_fclose(f);
            continue;
        }
        zip_discard(za);
        return candidate;
    }
    zip_discard(za);
    throw std::runtime_error("no refused password");
}

void prependToFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot open file");
    const QByteArray old = f.readAll();
    f.seek(0);
    // The file only grows, so writing from offset 0 replaces every old byte without a truncate.
    f.write(bytes + old);
}

ZipFixtureEntry zipFile(const QByteArray &name, const QByteArray &data)
{
    ZipFixtureEntry e;
    e.name = name;
    e.data = data;
    return e;
}

ZipFixtureEntry zipSymLink(const QByteArray &name, const QByteArray &target)
{
    ZipFixtureEntry e;
    e.name = name;
    e.data = target;
    // The entry data holds the link target, and the mode marks it as a symlink.
    e.unixMode = S_IFLNK | 0777;
    return e;
}

} // namespace vrl::test
