#pragma once
// The statement commands: every compiled line that the block executor does not carry out
// itself (inclusion, messages, programs, forms, timers, declarations, calls as statements,
// methods of objects and controls).
#include <QString>
#include <QStringList>

namespace vrl::script {

void ExecuteCommand(const QString &line);

// The lines of a Windows-1251 script file; EFilerError "File `name` can't include" when it
// cannot be read.
QStringList LoadIncludeFile(const QString &path, const QString &shownName);

} // namespace vrl::script
