/*
 * Keeps the vrltool subcommands in one name-keyed map that VRL_TOOL_COMMAND fills during static
 * initialisation, and gives the commands their raw output and text helpers.
 */
#include "tools/command.h"

#include <QMap>

#include <cstdio>

namespace vrl::tool {
namespace {

QMap<QString, Command> &registry()
{
    // A function-local static is built on its first call, so registrations running from other
    // files' static initialisers find it ready in any order.
    static QMap<QString, Command> commands;
    return commands;
}

} // namespace

bool registerCommand(const Command &command)
{
    // A second command with the same name replaces the first.
    registry().insert(command.name, command);
    return true;
}

const Command *findCommand(const QString &name)
{
    auto it = registry().constFind(name);
    return it == registry().constEnd() ? nullptr : &it.value();
}

QList<Command> allCommands()
{
    return registry().values();
}

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void writeErr(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
}

bool isYesNo(const QString &value)
{
    return value == QLatin1String("yes") || value == QLatin1String("no");
}

QString escapeControl(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c == u'\\')
            out += QLatin1String("\\x") + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

} // namespace vrl::tool
