#pragma once
// The project's INI store, held wholly in memory. Every project text of the designer (form
// files, Project.cfg, VarPath.ini, Consts.lst, language and picker files) has its syntax, and
// the runtime module reads the same syntax, so the quirks below are part of the format:
//   - a written key is the line  name="value"  with CR and LF escaped as ~#13 and ~#10;
//   - reading drops the first and last characters of the stored value, whatever they are,
//     then turns ~#13~#10 and ~#13 into CR (a lone ~#10 stays as those four characters);
//   - section and key names match without regard to case; a repeated section is kept and
//     written out but never found; comment lines are dropped when a text is parsed.
#include "projectfiles/hashedstringlist.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QIODevice;

namespace vrl {

class TVirtualIniFile {
public:
    TVirtualIniFile();
    ~TVirtualIniFile();
    TVirtualIniFile(const TVirtualIniFile &) = delete;
    TVirtualIniFile &operator=(const TVirtualIniFile &) = delete;
    TVirtualIniFile(TVirtualIniFile &&) noexcept;
    TVirtualIniFile &operator=(TVirtualIniFile &&) noexcept;

    // Section that writeString uses when it is given an empty section name. Reads never use it.
    QString currentSection() const { return m_currentSection; }
    void setCurrentSection(const QString &section) { m_currentSection = section; }

    QString readString(const QString &section, const QString &ident, const QString &def) const;
    // The value of a key, decoded as readString does; nullopt when the section or the key is
    // missing, whatever a present value holds.
    std::optional<QString> readValue(const QString &section, const QString &ident) const;
    void writeString(const QString &section, const QString &ident, const QString &value);
    // Decimal; "0x"/"0X" followed by hexadecimal digits is read too; def for anything else.
    int readInteger(const QString &section, const QString &ident, int def) const;
    void writeInteger(const QString &section, const QString &ident, int value);
    // "1" / "0"; read as an integer, anything but 0 meaning true.
    bool readBool(const QString &section, const QString &ident, bool def) const;
    void writeBool(const QString &section, const QString &ident, bool value);

    // Key names in file order (empty for a line without "="); empty when the section is missing.
    QStringList readSection(const QString &section) const;
    QStringList readSections() const;
    // The raw lines of a section, quotes and escapes included.
    QStringList readSectionValues(const QString &section) const;
    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &ident);
    // The store never writes by itself.
    void updateFile() {}

    void clear();
    // Appends a section even when one of that name exists; returns its line list.
    TLocateHashedStringList &addSection(const QString &name);
    bool caseSensitive() const { return false; }

    // Every section as "[name]", its lines, then an empty line; appended to lines.
    void getLines(QStringList &lines) const;
    // Replaces the content by what the lines parse to. Never fails: on any error the store
    // is left empty.
    void parseLines(const QStringList &lines);

    // Parses the rest of the stream (Windows-1251; a zero byte ends the text). A null stream
    // only clears the store.
    void loadFromStream(QIODevice *stream);
    void loadFromBytes(const QByteArray &bytes);
    // The whole text, each line ending in CR LF, as Windows-1251 bytes; EWriteError when the
    // stream takes less.
    void saveToStream(QIODevice &stream) const;
    QByteArray saveToBytes() const;

    // EFOpenError when the file cannot be opened or is no regular file (a pipe, a device),
    // EReadError when it cannot be read; the store then keeps its content.
    void loadFromFile(const QString &fileName);
    // Written atomically; EFCreateError when it cannot be.
    void saveToFile(const QString &fileName) const;

    // Section names in file order, and the line list of section i.
    QStringList sections() const { return readSections(); }
    // EListError outside 0 .. section count - 1.
    const TLocateHashedStringList &sectionLines(int index) const;

private:
    class Parser;
    // A section; an erased one keeps its place without lines until the list is compacted, so
    // that erasing is not a move of every later section (saves erase and add back each object).
    struct Section {
        QString name;
        std::unique_ptr<TLocateHashedStringList> lines;   // nullptr: erased
    };
    // The sections of one name that are not erased, in file order: the first is the one found.
    struct SameName {
        int first = -1;
        std::vector<int> later;
    };
    struct FoldedHash {
        size_t operator()(const QString &name) const;
    };
    struct FoldedEqual {
        bool operator()(const QString &a, const QString &b) const;
    };

    TLocateHashedStringList *findSection(const QString &section) const;
    // Drops the erased sections once they are as many as the others.
    void compact();
    // Reads the device to its end (or a zero byte) into the sections; false on a read error.
    bool parseDevice(QIODevice &device);
    // Hands the text, encoded, in pieces to the sink.
    template <typename Sink>
    void encode(Sink &&sink) const;

    std::vector<Section> m_sections;
    std::unordered_map<QString, SameName, FoldedHash, FoldedEqual> m_byName;
    int m_erased = 0;
    QString m_currentSection;
};

// Values of the keys prefix1, prefix2, ... up to the first that is missing. Any value, whatever
// characters it holds, is an item. The prefix may be empty.
QStringList ReadIniList(const TVirtualIniFile &ini, const QString &section, const QString &prefix);
// Writes item i as prefix + (i + 1). Keys beyond the list's count stay as they were.
void WriteIniList(TVirtualIniFile &ini, const QString &section, const QString &prefix, const QStringList &list);

} // namespace vrl
