#pragma once
// The build's compile of the event scripts of the build copy: the constants of
// Temples/Consts.lst and the environment folders' names are put in where the compiler reads them.
#include "builder/envfolders.h"
#include "script/preprocessor.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vrl {

struct BuildConstants {
    QStringList consts;
    QStringList vals;
};

// The program folder whose Temples/Consts.lst the pre-pass reads (once per run).
void SetBuildProgramDir(const QString &programDir);
// Consts.lst of the program folder; empty lists when the file is missing.
BuildConstants loadBuildConstants(const QString &programDir);
// The constants read on the first call of the run.
const BuildConstants &BuildConstantsOfRun();
// Forget the constants read, so the next call reads the file again (tests).
void ResetBuildConstants();

// The names the build puts into an event list while the compiler compiles it, where the
// compiler reads them (its statements, its quotes, its raw text), as if the user had written
// the values there:
// - each constant, any case, becomes its value upper-cased (a to z only) where it stands as a
//   whole name in code: not inside a variable ($name) nor inside a longer word. Text in back
//   quotes and raw text are the user's: only a placeholder that is no name (<Prog_Dir>) is put
//   in there; text in double or single quotes is left whole. A shorter value list limits the
//   count; empty constants are skipped.
// - each environment folder's name, any case and in quotes too, becomes the path of its copy
//   below the built program's folder, "[]$Prog_Dir$\Data\Name\", written for the kind of text
//   it stands in (envFolderPathInScript): the text around it stays as it was, and one that the
//   name ends stays closed. Nothing else of the line changes.
script::ScriptNames BuildScriptNames(const BuildConstants &constants, const EnvironmentFolders &folders);
// An event list of the build copy compiled with the run's constants and the project's
// environment folders.
void PrepareBuildCodeList(QStringList &lines);

// What the form-file writer runs on every event list of the build copy: until one is set,
// the compiler alone.
using CodeListHook = std::function<void(QStringList &lines)>;
void SetPrepareBuildCodeList(CodeListHook hook);
void RunPrepareBuildCodeList(QStringList &lines);
// Sets the program folder and hands PrepareBuildCodeList to the form-file writer, which
// compiles every event list of the build copy with it. Called once at start-up.
void InstallBuildPrePass(const QString &programDir);

} // namespace vrl
