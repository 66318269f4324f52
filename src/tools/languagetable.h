#pragma once
// The translation table from which a language folder is made (vrltool make-language): one row
// per text, UTF-8,
//     place TAB component TAB source text TAB translation
// where place is a window name or a file of the language folder ("Actions.ini",
// "Inspector/All.ini") and component a component of that window or a section of that file.
// Empty place or component cells match any; the most specific row wins, so one row serves a
// text everywhere and a row with a place or component only where the same text needs another
// translation. Lines beginning with "#" and empty lines are comments. Control characters and
// the backslash are written \xNN, as vrltool ui-texts prints them.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vrl::tool {

class TranslationTable {
public:
    // False with `error` ("line N: ...") for a row without four cells or one given twice.
    bool load(const QByteArray &utf8, QString *error);

    // The translation of `text` at place and component; nullopt when no row gives one.
    // Every row found counts as used.
    std::optional<QString> translate(const QString &place, const QString &component, const QString &text);

    // Rows no lookup used, as they stand in the table.
    QStringList unusedRows() const;

private:
    struct Row {
        QString translation;
        QString line;   // as written, for unusedRows
    };
    static QString key(const QString &place, const QString &component, const QString &text);
    QHash<QString, Row> m_rows;
    QStringList m_order;   // keys in table order
    QSet<QString> m_used;
};

// Inverse of escapeControl: \xNN back to the character.
QString unescapeControl(const QString &text);

// Texts in Cyrillic letters are the ones a translation must replace.
bool hasCyrillic(const QString &text);

} // namespace vrl::tool
