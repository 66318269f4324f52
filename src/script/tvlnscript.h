#pragma once
// The script component: owns one engine, registers host functions, defines constants,
// compiles and runs a script.
#include "script/engine.h"

#include <QStringList>
#include <QVariant>

#include <memory>

namespace vrl::script {

class TVLNScript {
public:
    explicit TVLNScript(ScriptHost *host = nullptr);
    ~TVLNScript();
    TVLNScript(const TVLNScript &) = delete;
    TVLNScript &operator=(const TVLNScript &) = delete;

    QStringList Script;
    QString BaseFolder;

    bool ShowError() const { return m_engine->showError; }
    void setShowError(bool on) { m_engine->showError = on; }

    void RegisterFunction(const QString &name, HostRoutine callback, const ParamKinds &kinds);
    // Value-returning host functions (called from expressions as #NAME(...)).
    void RegisterValueFunction(const QString &name, HostRoutine callback, const ParamKinds &kinds);
    void SetConst(const QString &name, const QVariant &value);
    void DefineRegistryRoots();
    // Compiles Script in place. A WHILE that governs nothing or an UNTIL without its REPEAT is
    // refused with ECompileError naming the source line (Script is then compiled all the same).
    void Compile();
    // Runs the compiled lines of Script from StartLine to EndLine (-1, -1: all); errors that leave
    // the executor are swallowed.
    void Run(int startLine, int endLine, QString &result);
    TVarList *GetVarList() const { return m_engine->currentScope(); }

    ScriptEngine &engine() const { return *m_engine; }
    // Makes this component's engine the one the free routines use.
    void makeCurrent();

private:
    std::unique_ptr<ScriptEngine> m_engine;
};

// The host function FindFiles (mask, array [, subfolders]): the array receives the names of
// the files that match the mask, subfolders included, keyed "0", "1", ... A walk that meets
// more than kFindFilesLimit files and folders gives up with an error and leaves the array
// empty. With subfolders FALSE (or 0) only the mask's own folder is listed.
inline constexpr qsizetype kFindFilesLimit = 50000;
void FindFiles(HostCall &call);

} // namespace vrl::script
