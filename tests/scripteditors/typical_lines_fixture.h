#pragma once
// The table of typical lines, one per fixed action dialog (typical_lines.tsv beside this file):
// the form, the line OK builds with MagicQuites on, and the controls as a user sets them.
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vrl::test {

struct TypicalLine {
    QString form;
    QString line;
    QList<QPair<QString, QString>> controls;   // name, value (real line breaks)
};

inline QList<TypicalLine> readTypicalLines(const QString &file)
{
    QList<TypicalLine> rows;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    for (const QString &raw : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (raw.startsWith(u'#'))
            continue;
        const QStringList cells = raw.split(u'\t');
        TypicalLine row{cells.value(0), cells.value(1), {}};
        for (const QString &cell : cells.mid(2)) {
            QString value = cell.section(u'=', 1);
            value.replace(QChar(0x23CE), u'\n');
            row.controls.append({cell.section(u'=', 0, 0), value});
        }
        rows << row;
    }
    return rows;
}

// The line as OK builds it with MagicQuites off.
inline QString withoutBackQuotes(const QString &line)
{
    QString out = line;
    out.remove(u'`');
    return out;
}

} // namespace vrl::test
