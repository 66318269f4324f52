#pragma once
// The state of one script engine. Every component owns its own engine; a "current engine"
// pointer serves the free routines of the language (evaluation, calls). Everything that is
// swapped while a script runs (compiled lines, source lines, scopes, call records, frames) has
// a guard below that restores it on every exit path, so nested runs are safe.
#include "script/parsecache.h"
#include "script/scripthost.h"
#include "script/scriptobjects.h"
#include "script/varlist.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vrl::script {

class ScriptEngine;
struct UserFunctionForm;

// One registered host function.
struct UnitProc {
    QString name;   // upper-case, at most 255 characters
    HostRoutine callback;
    ParamKinds kinds;
};

// One user function defined by a script.
struct UnitProcEx {
    QString name;
    QStringList body;
    ParamKinds kinds;
    QStringList paramNames;
    // What its calls read of it, made at the first call that uses it (calls.h).
    std::shared_ptr<const UserFunctionForm> form;
};

// The arguments of the call being made, as written (1-based).
struct CallRecord {
    QStringList args;
    int count() const { return int(args.size()); }
    QString arg(int k) const { return k >= 1 && k <= args.size() ? args.at(k - 1) : QString(); }
};
inline constexpr int MaxCallArguments = 50;

// What a host routine (or script-object method) receives.
struct HostCall {
    ScriptEngine &engine;
    QList<QVariant> args;   // one per parameter kind, empty where the call gave no argument
    QVariant result;
    PObj *self = nullptr;   // the object whose method runs
};

// Values a host routine receives for the reference kinds.
struct ArrayArg {
    std::shared_ptr<TArrayList> array;
};
struct VariableArg {
    VarValue value;
};
// The engine's one object-and-property record (kind 1005), overwritten by every such argument.
struct TObjWithProp {
    QPointer<QObject> object;
    QString property;
};

class ScriptEngine {
public:
    explicit ScriptEngine(ScriptHost *host = nullptr);   // nullptr: a console host of its own
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine &) = delete;
    ScriptEngine &operator=(const ScriptEngine &) = delete;

    ScriptHost &host() const { return *m_host; }
    ObjectRegistry &objects() { return m_objects; }

    // Scopes.
    TVarList *currentScope() const { return m_current; }
    void setCurrentScope(TVarList *scope) { m_current = scope; }
    TVarList *rootScope() const { return m_scopes.front().get(); }
    TVarList *globalScope() const { return m_global.get(); }
    int scopeDepth() const { return m_depth; }
    void setScopeDepth(int depth) { m_depth = depth; }
    TVarList *PushScope();
    // PushScope for a user function's call: the new scope holds slots for its parameters
    // already (TVarList::ClearForLayout).
    TVarList *PushScope(uint64_t layout, const std::vector<NameRef> &parameters);
    TVarList *PopScope();
    // The system variables as a fresh scope defines them; every Clear copies them from here.
    const TVarList &systemVariables();

    // Lines.
    QStringList SourceLines;
    QStringList CompiledLines;
    void LoadCompiledLines() { CompiledLines = SourceLines; }
    int currentLine = 0;
    QStringList switchValues;
    QStringList includedFiles;
    QString currentCommandName;   // name of the command line being executed
    QString baseFolder;           // of the component in charge
    bool showError = false;

    // Constants (names upper-case).
    void AddConstant(const QString &name, const QString &value);
    void SetConst(const QString &name, const QString &value);
    int FindConstant(const QString &name) const;
    QString constantValue(int index) const { return m_constValues.at(index); }
    int constantCount() const { return int(m_constNames.size()); }
    void clearConstants();

    // Registries.
    std::vector<UnitProc> HostProcedureTable;
    std::vector<UnitProc> HostFunctionTable;
    std::vector<UnitProcEx> UserFunctionTable;
    void RegisterHostFunction(const QString &name, HostRoutine callback, const ParamKinds &kinds);
    // Value-returning host functions, stored under "#" and the upper-cased name.
    void RegisterHostValueFunction(const QString &name, HostRoutine callback, const ParamKinds &kinds);
    int FindHostProcedure(const QString &name) const;
    int FindHostFunction(const QString &name) const;
    int FindUserFunction(const QString &name) const;

    // Call frames.
    QStringList frameNames;
    std::vector<QStringList> frames;
    void PushCallFrame(const QString &name, const QStringList &lines);

    // The call record in force.
    const CallRecord &currentCall() const;
    CallRecord &currentCall();

    // Host-call mechanism: arguments of the call record prepared by the kinds.
    QList<QVariant> PrepareHostArguments(const ParamKinds &kinds);
    QString CallHostFunction(const HostRoutine &routine, const ParamKinds &kinds, PObj *self = nullptr);
    void CallHostProcedure(int index);

    // Error dialog: 2 Abort, 1 Retry, 0 Ignore (or the box closed).
    int ShowScriptError(const QString &lineText, const QString &message, int lineIndex);

    // Fixed platform values, asked of the host once.
    QString platformValue(const QString &key, const std::function<QString()> &ask);

    // The array the last read of a computed array made (freed by the next read).
    std::shared_ptr<TArrayList> lastComputedArray;

    // Function calls and block execution belong to later layers; they plug in here.
    std::function<QString(const QString &callText)> functionEvaluator;
    std::function<void(int &status, int startLine, int endLine, bool inLoop, bool resetDepth,
                       QString &result)>
        blockExecutor;
    // Extra script-object types for the object factory ("TSTREAM", ...).
    std::map<QString, std::function<std::shared_ptr<PObj>(ScriptEngine &)>> objectTypes;

    TObjWithProp objWithProp;

    // Nesting guards of the evaluators.
    int booleanDepth = 0;
    int evaluationDepth = 0;

    // Parsed forms of compiled lines and expressions, and what calls of user functions keep;
    // `parseCaches.enabled = false` parses every text anew, runs every call the long way and
    // makes the text of every number computed (for tests that compare both ways).
    ParseCaches parseCaches;

private:
    friend class CallRecordScope;
    std::unique_ptr<ScriptHost> m_ownHost;
    ScriptHost *m_host;
    ObjectRegistry m_objects;
    std::unique_ptr<TVarList> m_systemVariables;
    std::vector<std::unique_ptr<TVarList>> m_scopes;
    std::unique_ptr<TVarList> m_global;
    TVarList *m_current = nullptr;
    int m_depth = 0;
    QStringList m_constNames;
    QStringList m_constValues;
    std::vector<CallRecord> m_calls;
    std::map<QString, QString> m_platform;
};

// The engine the free routines work on. engine() raises when there is none.
namespace detail {
inline ScriptEngine *currentEngineInstance = nullptr;
[[noreturn]] void noEngine();
} // namespace detail
inline ScriptEngine *currentEngine()
{
    return detail::currentEngineInstance;
}
inline ScriptEngine &engine()
{
    if (!detail::currentEngineInstance)
        detail::noEngine();
    return *detail::currentEngineInstance;
}
void setCurrentEngine(ScriptEngine *engine);

// Makes an engine current for a while.
class CurrentEngineScope {
public:
    explicit CurrentEngineScope(ScriptEngine &engine) : m_previous(currentEngine()) { setCurrentEngine(&engine); }
    ~CurrentEngineScope() { setCurrentEngine(m_previous); }
    CurrentEngineScope(const CurrentEngineScope &) = delete;
    CurrentEngineScope &operator=(const CurrentEngineScope &) = delete;

private:
    ScriptEngine *m_previous;
};

// Gives a call its own record for as long as it runs.
class CallRecordScope {
public:
    CallRecordScope(ScriptEngine &engine, QStringList args);
    ~CallRecordScope();
    CallRecordScope(const CallRecordScope &) = delete;
    CallRecordScope &operator=(const CallRecordScope &) = delete;

private:
    ScriptEngine &m_engine;
};

// Restores one piece of engine state (the current line, the command name, the switch values,
// the base folder, ...) when the scope ends, however it ends.
template <typename T>
class StateRestore {
public:
    explicit StateRestore(T &state) : m_state(state), m_saved(state) {}
    StateRestore(T &state, T value) : m_state(state), m_saved(std::exchange(state, std::move(value))) {}
    ~StateRestore() { m_state = std::move(m_saved); }
    StateRestore(const StateRestore &) = delete;
    StateRestore &operator=(const StateRestore &) = delete;

private:
    T &m_state;
    T m_saved;
};

// Sets the compiled lines aside and restores them.
class CompiledLinesSwap : public StateRestore<QStringList> {
public:
    CompiledLinesSwap(ScriptEngine &engine, QStringList lines) : StateRestore(engine.CompiledLines, std::move(lines)) {}
};

// Sets the source lines aside and restores them.
class SourceLinesSwap : public StateRestore<QStringList> {
public:
    SourceLinesSwap(ScriptEngine &engine, QStringList lines) : StateRestore(engine.SourceLines, std::move(lines)) {}
};

// Enters a new scope (made current) and leaves it again.
class ScopeFrame {
public:
    explicit ScopeFrame(ScriptEngine &engine);
    ~ScopeFrame();
    TVarList *scope() const { return m_scope; }
    ScopeFrame(const ScopeFrame &) = delete;
    ScopeFrame &operator=(const ScopeFrame &) = delete;

private:
    ScriptEngine &m_engine;
    TVarList *m_previous;
    int m_depth;
    TVarList *m_scope;
};

// Pushes a call frame and removes it again.
class CallFrameScope {
public:
    CallFrameScope(ScriptEngine &engine, const QString &name, const QStringList &lines);
    ~CallFrameScope();
    CallFrameScope(const CallFrameScope &) = delete;
    CallFrameScope &operator=(const CallFrameScope &) = delete;

private:
    ScriptEngine &m_engine;
    int m_index;
};

// Counts nesting and raises when it runs too deep.
class DepthGuard {
public:
    template <typename Overflow>
    DepthGuard(int &counter, int limit, const Overflow &onOverflow) : m_counter(counter)
    {
        if (m_counter >= limit)
            onOverflow();   // raises; the counter is not touched
        ++m_counter;
    }
    ~DepthGuard() { --m_counter; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    int &m_counter;
};

// The first existing file of: base folder + name, the name, program folder + name, drive root +
// name; the name unchanged when none exists.
QString ResolveScriptPath(const QString &name);
// A file path as a script writes it: "\" separators of Windows paths are accepted too.
QString ScriptFilePath(const QString &path);

// The error box text.
QString scriptErrorText(const QString &lineText, const QString &message, int lineIndex);
QString VariantToString(const QVariant &value);

} // namespace vrl::script

Q_DECLARE_METATYPE(vrl::script::ArrayArg)
Q_DECLARE_METATYPE(vrl::script::VariableArg)
Q_DECLARE_METATYPE(vrl::script::TObjWithProp *)
