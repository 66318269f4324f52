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
};

// Stored (uncompressed), so tests can find and damage an entry's bytes.
void writeTestZip(const QString &path, const QList<ZipFixtureEntry> &entries);

// Flips a byte inside the stored data `marker` so the entry fails its CRC check.
void damageZipData(const QString &path, const QByteArray &marker);

ZipFixtureEntry zipFile(const QByteArray &name, const QByteArray &data);
ZipFixtureEntry zipSymLink(const QByteArray &name, const QByteArray &target);

} // namespace vrl::test
