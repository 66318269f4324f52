#pragma once
// Calls of routines the executor does not carry out itself: user functions defined by FUNCTION
// blocks, host procedures and host functions with typed arguments, and the fall-back chain of
// a function call that is no built-in.
#include "script/engine.h"
#include "script/forms.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vrl::script {

struct CallForm;
struct UserFunctionForm;

// Parameter kind of a 64-bit integer argument (evaluated by the integer rule).
inline constexpr uint16_t KindInt64 = 20;

// Defines the user function of the FUNCTION line at that index of the compiled lines (or of the
// given lines: those of the block being run, which a nested run cannot replace).
void DefineUserFunction(int lineIndex);
void DefineUserFunction(const QStringList &lines, int lineIndex);

// Runs a user function with the arguments of the call record in force; the value of its RETURN,
// empty without one.
QString CallUserFunction(const UnitProcEx &entry);
// The same with the function and its arguments read already.
QString CallUserFunction(const UserFunctionForm &function, const CallForm &call);

// Binds the arguments of the call record in force to the parameters in the new scope. The
// arguments are evaluated in the caller's scope.
void BindParameters(const QStringList &names, const ParamKinds &kinds, TVarList &callerScope, TVarList &scope);

// The arguments of the call record in force as the values a host routine receives: texts,
// numbers and booleans, and typed handles (ArrayArg, VariableArg, QObject *, TObjWithProp *)
// for the reference kinds. A by-reference or array argument that names no variable of the
// caller creates it there.
QList<QVariant> PrepareTypedArguments(const ParamKinds &kinds);

// Calls a host routine with the typed arguments of the call record in force; the text of its
// result ("True" and "False" as TRUE and FALSE).
QString CallHostRoutine(const HostRoutine &routine, const ParamKinds &kinds);

// A function call that is no built-in: a new object, an object method, a host function, a user
// function, or the error "Unknow function ".
QString EvaluateFallbackFunction(const QString &callText);

// The arguments of a call text ("NAME(a, b)"): its name and argument texts as written.
QStringList callArguments(const QString &callText, QString &name);

class CompiledProgram;

// A user function as its calls run it, read at its first call: the parameters' names hashed
// and the body's lines with their forms.
struct UserFunctionForm {
    std::vector<NameRef> params;
    ParamKinds kinds;
    QStringList paramNames;
    std::shared_ptr<CompiledProgram> body;
    // Texts bound to distinct names that no system variable has: every call lays out its
    // scope alike, the parameters' slots after the system variables (TVarList::ClearForLayout).
    bool plainParameters = false;
    uint64_t layout = 0;

    static std::shared_ptr<const UserFunctionForm> of(UnitProcEx &entry);
};

// Where a call of a name that is no built-in led when it last ran: the user function's entry,
// or none. It holds while the function tables keep their sizes and the entry its name (entries
// are only ever added, or disabled by emptying their names).
struct CallTarget {
    bool known = false;
    size_t hostFunctions = 0;
    size_t userFunctions = 0;
    int user = -1;
    std::vector<std::shared_ptr<const StringForm>> args;   // the arguments' forms, for a user function
};

// A call text read once: its name and arguments as written, and what the fall-back chain
// needs of the name.
struct CallForm {
    QString name;
    QStringList args;
    QString tooMany;        // the error of a call with too many arguments, raised when it runs
    QString userName;       // the name without its "#"
    qsizetype weight = 0;
    mutable CallTarget target;

    static CallForm parse(const QString &callText);
    // Raises the error of a call that cannot be made.
    void check() const;
    // The user function the fall-back chain would call for this name now; nullptr when it
    // would call something else.
    UnitProcEx *userFunction(ScriptEngine &e) const;
};

// EvaluateFallbackFunction of a call text read already.
QString EvaluateFallbackCall(const CallForm &call);

} // namespace vrl::script
