#pragma once
// Writes ZIP archives for tests, hostile ones included (climbing names, links, bad CRCs).
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vrl::test {

struct ZipFixtureEntry {
    QByteArray name;                  // raw bytes as stored
    QByteArray data;
    bool utf8 = false;                // sets the entry's UTF-8 flag (else stored as OEM bytes)
    std::optional<quint32> unixMode;  // full st_mode, e.g. S_IFREG | 0755
    bool folder = false;
    QByteArray password;              // encrypted with the traditional PKWARE method when set
    bool madeOnDos = false;           // "made by" MS-DOS (whose names are in the OEM code page)
};

// Stored (uncompressed), so tests can find and damage an entry's bytes.
void writeTestZip(const QString &path, const QList<ZipFixtureEntry> &entries);

// Flips a byte inside the stored data `marker` so the entry fails its CRC check.
void damageZipData(const QString &path, const QByteArray &marker);

// A password that the entry's check refuses at once (a wrong one passes that one-byte check
// now and then, and the archive's encryption header changes with every write).
QByteArray refusedPassword(const QString &path, const QByteArray &entryName);

// Puts bytes in front of a finished archive without changing its offsets.
void prependToFile(const QString &path, const QByteArray &bytes);

ZipFixtureEntry zipFile(const QByteArray &name, const QByteArray &data);
ZipFixtureEntry zipSymLink(const QByteArray &name, const QByteArray &target);

} // namespace vrl::test
