#pragma once
// A script run as vrltool run runs it: the lines it prints, errors included.
#include "script/consolehost.h"

#include <QStringList>

namespace vrl::script::testing {

inline QStringList runConsole(const QString &text)
{
    QStringList out;
    ConsoleRunHost host([&out](const QString &line) { out.append(line); });
    runScriptText(text, QString(), host);
    return out;
}

} // namespace vrl::script::testing
