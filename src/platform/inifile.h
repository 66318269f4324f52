#pragma once
// The class library's INI file on a real file: config.ini, the settings of the action
// dialogs, the update list. Sections and keys are matched without regard to case, the first
// key wins, values are trimmed and lose one pair of surrounding quotes, booleans are written
// "1"/"0" and read as integers. Windows-1251 on disk, CR LF lines. Lines the program does not
// touch (comments, blank lines, lines without "=") stay as they are.
//
// Every write goes to the file at once (atomically); every call first re-reads the file when
// it changed on disk, so two objects or programs on one file see each other's writes.
#include "platform/filestamp.h"

#include <QString>
#include <QStringList>

namespace vrl {

class IniFile {
public:
    explicit IniFile(const QString &path);   // reads the file when it exists
    QString fileName() const;
    QString readString(const QString &section, const QString &key, const QString &def) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    QStringList readSections() const;                      // file order
    QStringList readSection(const QString &section) const; // key names, file order
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &key);
    void updateFile();   // writes atomically; writes also go through at once

private:
    struct Line {
        QString raw;
        bool isKey = false;
        QString key;    // trimmed name in front of the first "="
        QString keyFold;   // the key upper-cased by the code page, for lookups
        QString value;  // trimmed text after it, quotes still on
    };
    struct Section {
        QString name;
        QString nameFold;
        QString header;  // the "[...]" line as read
        QList<Line> lines;
    };

    void refresh() const;
    void load() const;
    void save();
    void checkWritable() const;
    template <typename Change> void change(Change &&fn);
    const Line *findKey(const QString &section, const QString &key) const;

    QString m_path;
    mutable QList<Line> m_preamble;     // lines before the first section
    mutable QList<Section> m_sections;
    mutable FileStamp m_stamp;
    mutable QString m_loadError;        // set when the file exists but cannot be read
};

} // namespace vrl
