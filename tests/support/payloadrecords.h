#pragma once
// The records a built program carries after its code: "SO!#" NAME 0xB6 data "EO!#" NAME.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vrl::test {

// The lines of a record the built program carries; empty when it has none.
inline QStringList recordLines(const QByteArray &program, const QByteArray &name)
{
    const QByteArray open = "SO!#" + name + "\xB6", close = "EO!#" + name;
    const qsizetype from = program.indexOf(open);
    const qsizetype to = from < 0 ? -1 : program.indexOf(close, from);
    if (to < 0)
        return {};
    return QString::fromLatin1(program.mid(from + open.size(), to - from - open.size()))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace vrl::test
