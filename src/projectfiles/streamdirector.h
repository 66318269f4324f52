#pragma once
// A list of named in-memory streams written into one stream and read back from it: the
// packed project (.vln) is one of these. Layout, all integers 32-bit little-endian:
//   N; then per entry a length byte, the name (Windows-1251) padded with blanks to 255 bytes
//   and the data size S; then the data of every entry in entry order, nothing between them.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QIODevice;

namespace vrl {

struct TStreamItem {
    QString Name;                       // at most 255 characters
    std::optional<QByteArray> Stream;   // absent for an entry added without one
};

class TStreamDirector {
public:
    static constexpr int kNameField = 255;
    static constexpr int kHeaderSize = 1 + kNameField + 4; // 260 bytes per entry

    int Count() const { return int(m_items.size()); }
    // A copy of the entry; past the end an empty name and no stream.
    TStreamItem GetItem(int index) const;
    const std::vector<TStreamItem> &Items() const { return m_items; }

    // Whether a name is held whole by the name field: at most 255 bytes in Windows-1251.
    static bool fitsNameField(const QString &name);

    // Every name is cut to its first 255 characters.
    void AddStream(const QString &name, QIODevice &source); // all of source, from its start
    void AddBytes(const QString &name, const QByteArray &bytes);
    void AddString(const QString &name, const QString &text); // Windows-1251 bytes of text
    void AddFile(const QString &name, const QString &fileName); // EFOpenError
    // An entry without a stream (written with size 0).
    void AddEmpty(const QString &name);

    // The packed bytes; nullopt when there are no entries.
    std::optional<QByteArray> SaveToStream() const;
    // Replaces the entries by those of the packed bytes. The count and every size are checked
    // against what remains before anything is allocated: EReadError "Stream read error".
    void LoadFromStream(const QByteArray &packed);
    void LoadFromStream(QIODevice &source); // the whole device, from its start

private:
    std::vector<TStreamItem> m_items;
};

// Whether an entry name may become a path under the unpack folder: not empty, relative
// ("\" or "/"), no drive or ":", no "." or ".." element, no control characters.
bool isSafeEntryName(const QString &name);

// The unit's small routines (text is Windows-1251 bytes).
// Writes the bytes of text to the file; nothing at all, not even an empty file, when empty.
void StrToFile(const QString &text, const QString &fileName);
QString FileToStr(const QString &fileName);
// Rewinds, writes the text's bytes at the start, rewinds again.
void StrToStream(const QString &text, QIODevice &stream);
// Rewinds, reads the whole stream, rewinds again.
QString StreamToStr(QIODevice &stream);

} // namespace vrl
