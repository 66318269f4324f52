#pragma once
// The arguments a script-object method or host routine receives, read by their kinds. A
// reference argument of the wrong kind raises a script error instead of being used.
#include "script/engine.h"
#include "text/exceptions.h"

#include <QString>

namespace vrl::script {

QString textArg(const HostCall &call, int index);
// Kinds 2 to 6 and 16 to 18 arrive as numbers; the class library rounds them to an integer.
int32_t intArg(const HostCall &call, int index);
uint32_t unsignedArg(const HostCall &call, int index);   // registry roots and masks
double numberArg(const HostCall &call, int index);
bool boolArg(const HostCall &call, int index);
// Kind 20: a 64-bit integer (evaluated by the integer rule when it arrives as text).
qint64 int64Arg(const HostCall &call, int index);
// Kind 1004: the array; raises when the argument names none.
TArrayList &arrayArg(const HostCall &call, int index);
// Kind 1006: the script object held by the variable; raises unless it is a T.
std::shared_ptr<ScriptObject> objectArg(const HostCall &call, int index);
template <typename T>
T &streamArg(const HostCall &call, int index)
{
    auto *object = dynamic_cast<T *>(objectArg(call, index).get());
    if (!object)
        throw Exception(call.engine.currentCall().arg(index + 1) + QStringLiteral(" is not a stream object!"));
    return *object;
}
// Kind 1006: stores the text in the variable (a missing one is made in the current scope).
void storeVariable(const HostCall &call, int index, const QString &text);
// Kind 1003 and 1006: the control or component the argument gives, nullptr when none.
QObject *componentArg(const HostCall &call, int index);

} // namespace vrl::script
