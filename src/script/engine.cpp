/*
 * Implements the engine's state: a stack of reusable scopes plus a global scope, named constants,
 * tables of host and user routines, call records and call frames. It also holds the bridge that
 * turns a call's written arguments into typed values for host routines. Live engines are kept in
 * one list, so that when the current engine is destroyed, the newest surviving engine becomes
 * current. PrepareHostArguments reads the innermost call record, so the arguments a host routine
 * sees are those of the CallRecordScope in force when CallHostFunction or CallHostProcedure runs.
 */
#include "script/engine.h"

#include "platform/paths.h"
#include "script/expressions.h"
#include "script/values.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "text/numbers.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace vrl::script {

namespace {
// A reference to the inline pointer of engine.h, so setCurrentEngine here and engine() there use
// one variable.
ScriptEngine *&g_current = detail::currentEngineInstance;
std::vector<ScriptEngine *> &liveEngines()
{
    // A function-local static, shared by engines on every thread.
    static std::vector<ScriptEngine *> engines;
    return engines;
}
} // namespace

void detail::noEngine()
{
    throw EInvalidOperation(QStringLiteral("No script engine is running"));
}

void setCurrentEngine(ScriptEngine *engine)
{
    g_current = engine;
}

ScriptEngine::ScriptEngine(ScriptHost *host)
{
    if (!host) {
        m_ownHost = std::make_unique<ConsoleScriptHost>();
        host = m_ownHost.get();
    }
    m_host = host;
    // The bottom call record is empty and stays for the engine's life, so currentCall() has a
    // record outside any call.
    m_calls.emplace_back();
    m_scopes.push_back(std::make_unique<TVarList>(*this));
    m_current = m_scopes.front().get();
    m_global = std::make_unique<TVarList>(*this);
    liveEngines().push_back(this);
    // The host is told only once the engine is fully built and listed.
    m_host->engineStarted(*this);
}

ScriptEngine::~ScriptEngine()
{
    m_host->engineStopped(*this);
    auto &live = liveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // When this engine was current, the most recently created remaining engine takes over, or none
    // is current.
    if (g_current == this)
        g_current = live.empty() ? nullptr : live.back();
    // Scopes let go of their objects first, then whatever the registry still holds goes.
    m_current = nullptr;
    m_scopes.clear();
    m_global.reset();
    lastComputedArray.reset();
    m_objects.clear();
}

TVarList *ScriptEngine::PushScope()
{
    // Scope objects above the depth are kept and reused: a deeper push clears the old TVarList
    // instead of allocating. Example: at depth 2 with 4 scopes, a push reuses m_scopes[3].
    ++m_depth;
    if (size_t(m_depth) < m_scopes.size()) {
        m_scopes[size_t(m_depth)]->Clear();
    } else {
        m_scopes.push_back(std::make_unique<TVarList>(*this));
    }
    return m_scopes[size_t(m_depth)].get();
}

TVarList *ScriptEngine::PushScope(uint64_t layout, const std::vector<NameRef> &parameters)
{
    ++m_depth;
    if (size_t(m_depth) >= m_scopes.size())
        m_scopes.push_back(std::make_unique<TVarList>(*this));
    TVarList *scope = m_scopes[size_t(m_depth)].get();
    // A reused scope is not Cleared here; ClearForLayout prepares it for the parameter layout
    // instead.
    scope->ClearForLayout(layout, parameters);
    return scope;
}

const TVarList &ScriptEngine::systemVariables()
{
    // Built on first use with the Prototype constructor.
    if (!m_systemVariables)
        m_systemVariables = std::make_unique<TVarList>(*this, TVarList::Prototype{});
    return *m_systemVariables;
}

TVarList *ScriptEngine::PopScope()
{
    // The depth never goes below 0, so an extra pop returns the root scope.
    m_depth = std::max(0, m_depth - 1);
    return m_scopes[size_t(m_depth)].get();
}

// ---- constants ----

void ScriptEngine::AddConstant(const QString &name, const QString &value)
{
    // AddConstant appends even when the name exists; FindConstant returns the first
    // case-insensitive match, so SetConst is what replaces an existing value.
    m_constNames.append(upperCase(name));
    m_constValues.append(value);
}

void ScriptEngine::SetConst(const QString &name, const QString &value)
{
    const int i = FindConstant(name);
    if (i >= 0)
        m_constValues[i] = value;
    else
        AddConstant(name, value);
}

int ScriptEngine::FindConstant(const QString &name) const
{
    for (qsizetype i = 0; i < m_constNames.size(); ++i)
        if (sameText(m_constNames.at(i), name))
            return int(i);
    return -1;
}

void ScriptEngine::clearConstants()
{
    m_constNames.clear();
    m_constValues.clear();
}

// ---- registries ----

void ScriptEngine::RegisterHostFunction(const QString &name, HostRoutine callback, const ParamKinds &kinds)
{
    // Names are upper-cased and then cut to 255 characters; a duplicate is appended and findByName
    // finds the first one.
    HostProcedureTable.push_back({upperCase(name).left(255), std::move(callback), kinds});
}

void ScriptEngine::RegisterHostValueFunction(const QString &name, HostRoutine callback, const ParamKinds &kinds)
{
    // The "#" prefix counts toward the 255 characters.
    HostFunctionTable.push_back({(QStringLiteral("#") + upperCase(name)).left(255), std::move(callback), kinds});
}

namespace {
template <typename Table>
int findByName(const Table &table, const QString &name)
{
    // An empty name never matches. The comparison is exact and case-sensitive, unlike
    // FindConstant, so a lower-case name does not find an upper-cased entry.
    if (name.isEmpty())
        return -1;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name)
            return int(i);
    return -1;
}
} // namespace

int ScriptEngine::FindHostProcedure(const QString &name) const
{
    return findByName(HostProcedureTable, name);
}

int ScriptEngine::FindHostFunction(const QString &name) const
{
    return findByName(HostFunctionTable, name);
}

int ScriptEngine::FindUserFunction(const QString &name) const
{
    return findByName(UserFunctionTable, name);
}

void ScriptEngine::PushCallFrame(const QString &name, const QStringList &lines)
{
    // Names and lines are appended together, keeping frameNames and frames the same length.
    frameNames.append(name);
    frames.push_back(lines);
}

const CallRecord &ScriptEngine::currentCall() const
{
    return m_calls.back();
}

CallRecord &ScriptEngine::currentCall()
{
    return m_calls.back();
}

// ---- host calls ----

QList<QVariant> ScriptEngine::PrepareHostArguments(const ParamKinds &kinds)
{
    // The record is copied: evaluating an argument may run calls of its own.
    const CallRecord call = currentCall();
    // One QVariant per kind. Kinds past the call's arguments stay invalid, and written arguments
    // past the kinds are ignored. Example: kinds {256, 11} with one argument give {its string, an
    // invalid QVariant}.
    QList<QVariant> args(qsizetype(kinds.size()));
    const int n = std::min<int>(call.count(), int(kinds.size()));
    for (int k = 0; k < n; ++k) {
        const QString text = call.args.at(k);
        QVariant &v = args[k];
        switch (kinds[size_t(k)]) {
        // Numeric kinds: the text is evaluated to a string and then parsed as a float.
        case 2: case 3: case 4: case 5: case 6: case 16: case 17: case 18:
            v = TextToFloat(EvaluateToString(text));
            break;
        case 11:
            v = EvaluateBoolean(text);
            break;
        case 256:
        case 1001:
            v = EvaluateToString(text);
            break;
        case 1003: {
            // A variable holding an object is tried first; otherwise the text is resolved as a
            // host path with ".x" appended, so the whole text names the object and the returned
            // property is discarded.
            QObject *object = m_current->GetObject(text);
            if (!object) {
                QString property;
                object = m_host->findObjectByPath(text + QStringLiteral(".x"), property);
            }
            v = QVariant::fromValue(object);
            break;
        }
        case 1004:
            v = QVariant::fromValue(ArrayArg{m_current->GetArray(text)});
            break;
        case 1005: {
            // The path is upper-cased and the system locale's decimal point replaced by '.', so
            // "FORM1,BUTTON" on a comma locale becomes "FORM1.BUTTON".
            QString path = upperCase(text);
            path.replace(QLocale::system().decimalPoint(), QStringLiteral("."));
            objWithProp.object = m_host->findObjectByPath(path, objWithProp.property);
            v = QVariant::fromValue(&objWithProp);
            break;
        }
        case 1006:
            v = QVariant::fromValue(VariableArg{m_current->GetPtr(text)});
            break;
        case 1010:
            // Percent signs are removed before the integer parse: "50%" gives 50.
            v = strToInt(EvaluateToString(text).remove(u'%'));
            break;
        case 1011:
            v = ResolveScriptPath(EvaluateToString(text));
            break;
        default:
            // Kinds not listed pass the written text unevaluated.
            v = text;
            break;
        }
    }
    return args;
}

QString ScriptEngine::CallHostFunction(const HostRoutine &routine, const ParamKinds &kinds, PObj *self)
{
    // A routine with ten or more parameter kinds, or without a callback, is not called, and the
    // result is empty text.
    if (kinds.size() >= 10 || !routine)
        return {};
    HostCall call{*this, PrepareHostArguments(kinds), {}, self};
    routine(call);
    QString text = VariantToString(call.result);
    // Only the exact "True"/"False" of a Bool result are upper-cased; any other text passes
    // through.
    if (text == QStringLiteral("False"))
        text = QStringLiteral("FALSE");
    else if (text == QStringLiteral("True"))
        text = QStringLiteral("TRUE");
    return text;
}

void ScriptEngine::CallHostProcedure(int index)
{
    // The entry is copied, so the callback stays alive even if the table grows while it runs.
    const UnitProc entry = HostProcedureTable.at(size_t(index));
    if (entry.kinds.size() >= 10 || !entry.callback)
        return;
    HostCall call{*this, PrepareHostArguments(entry.kinds), {}, nullptr};
    entry.callback(call);
}

QString VariantToString(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    default:
        return value.toString();
    }
}

// ---- errors and platform ----

QString scriptErrorText(const QString &lineText, const QString &message, int lineIndex)
{
    return QStringLiteral("Error: \r\nLine ") + QString::number(lineIndex) + QStringLiteral(": \"") + lineText
        + QStringLiteral("\"\r\rError msg = '") + message + QStringLiteral("'");
}

int ScriptEngine::ShowScriptError(const QString &lineText, const QString &message, int lineIndex)
{
    switch (m_host->askScriptError(scriptErrorText(lineText, message, lineIndex))) {
    case ErrorChoice::Abort: return 2;
    case ErrorChoice::Retry: return 1;
    default: return 0;
    }
}

QString ScriptEngine::platformValue(const QString &key, const std::function<QString()> &ask)
{
    // Each key asks the host once per engine; later reads return the stored value, even an empty
    // one.
    const auto it = m_platform.find(key);
    if (it != m_platform.end())
        return it->second;
    const QString value = ask();
    m_platform.emplace(key, value);
    return value;
}

QString ResolveScriptPath(const QString &name)
{
    ScriptEngine &e = engine();
    QString program = e.host().programPath();
    // Keeps the program path up to and including its last "/" or "\"; with neither, program
    // becomes empty.
    program = program.left(std::max(program.lastIndexOf(u'/'), program.lastIndexOf(u'\\')) + 1);
    QStringList candidates;
    if (!e.baseFolder.isEmpty())
        candidates.append(joinPath(e.baseFolder, name));
    candidates.append(name);
    candidates.append(program + name);
    // The root is the first three characters for a path like "C:\app\x.exe" ("C:\"); otherwise
    // "/".
    candidates.append((program.size() >= 2 && program.at(1) == u':' ? program.left(3) : QStringLiteral("/")) + name);
    for (const QString &c : candidates) {
        if (QFileInfo(c).isFile())
            return c;
        // A name written with "\" (as scripts made for Windows write it) is the same file here.
        if (const QString native = fromStoredPath(c); native != c && QFileInfo(native).isFile())
            return native;
    }
    return name;
}

// ---- guards ----

CallRecordScope::CallRecordScope(ScriptEngine &engine, QStringList args) : m_engine(engine)
{
    // The limit check comes before the push, so a throwing constructor leaves no record behind and
    // no destructor pops one.
    if (args.size() > MaxCallArguments)
        throw Exception(QStringLiteral("Too many arguments: a call takes at most ")
                        + QString::number(MaxCallArguments));
    m_engine.m_calls.push_back(CallRecord{std::move(args)});
}

CallRecordScope::~CallRecordScope()
{
    m_engine.m_calls.pop_back();
}

ScopeFrame::ScopeFrame(ScriptEngine &engine)
    : m_engine(engine), m_previous(engine.currentScope()), m_depth(engine.scopeDepth())
{
    // The previous scope and depth are saved before the push, and the destructor restores both,
    // whatever pushes or pops happened in between.
    m_scope = m_engine.PushScope();
    m_engine.setCurrentScope(m_scope);
}

ScopeFrame::~ScopeFrame()
{
    m_engine.setScopeDepth(m_depth);
    m_engine.setCurrentScope(m_previous);
}

CallFrameScope::CallFrameScope(ScriptEngine &engine, const QString &name, const QStringList &lines)
    : m_engine(engine), m_index(int(engine.frames.size()))
{
    m_engine.PushCallFrame(name, lines);
}

CallFrameScope::~CallFrameScope()
{
    // Frames are cut back to their count at construction, which also removes frames pushed inside
    // and not removed.
    while (int(m_engine.frames.size()) > m_index)
        m_engine.frames.pop_back();
    while (m_engine.frameNames.size() > m_index)
        m_engine.frameNames.removeLast();
}


QString ScriptFilePath(const QString &path)
{
    // A path with no "\", or one that exists as written, is returned unchanged; otherwise every
    // "\" becomes "/". Example: a missing "data\a.txt" gives "data/a.txt".
    if (!path.contains(u'\\') || QFileInfo::exists(path))
        return path;
    QString native = path;
    return native.replace(u'\\', u'/');
}

} // namespace vrl::script
