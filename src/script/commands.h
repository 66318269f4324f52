#pragma once
// The statement commands: every compiled line that the block executor does not carry out
// itself (inclusion, messages, programs, forms, timers, declarations, calls as statements,
// methods of objects and controls).
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace vrl::script {

void ExecuteCommand(const QString &line);

// The lines of a Windows-1251 script file; EFilerError "File `name` can't include" when it
// cannot be read.
QStringList LoadIncludeFile(const QString &path, const QString &shownName);

class PObj;
class ScriptEngine;
// A script timer object (SETTIMER, SETTIMEOUT and their built-ins) that evaluates the
// function text on each tick; a one-shot timer frees itself after its tick.
std::shared_ptr<PObj> CreateScriptTimer(ScriptEngine &e, const QString &function, int64_t interval, bool oneShot);

} // namespace vrl::script
