#pragma once
// The build pre-pass over event scripts of the build copy, before the script compiler: the
// constants of Temples/Consts.lst and the environment folders' names are replaced.
#include "builder/envfolders.h"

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

// The lines of one event list are read as the compiler reads them (block and "//" comments,
// quotes running on over line ends, a quote after a backslash that neither opens nor closes,
// raw text after "[]").
//
// Each constant, any case, replaced by its value upper-cased (a to z only) where it stands in
// code as a whole name: not inside a variable ($name) nor inside a longer word. Text in back
// quotes and raw text are the user's: only a placeholder that is no name (<Prog_Dir>) is
// replaced there; text in double or single quotes and comments are left whole. A shorter value
// list limits the count; empty constants are skipped.
void ReplaceConstants(QStringList &lines, const BuildConstants &constants);
QString ReplaceConstants(const QString &line, const BuildConstants &constants);
// Each environment folder's name, any case and inside quotes too, replaced by the path of its
// copy under the built program's folder: "[]$Prog_Dir$\Data\Name\", whose middle backslash is
// doubled where the name stands in double or single quotes. Nothing else of the line changes.
void ReplaceEnvironmentFolders(QStringList &lines, const EnvironmentFolders &folders);
QString ReplaceEnvironmentFolders(const QString &line, const EnvironmentFolders &folders);
// Both, on every line.
void PrepareBuildCodeList(QStringList &lines);

// The pre-pass the form-file writer runs on every event list of the build copy. Until one is
// set, the build copy gets the lines as they are.
using CodeListHook = std::function<void(QStringList &lines)>;
void SetPrepareBuildCodeList(CodeListHook hook);
void RunPrepareBuildCodeList(QStringList &lines);
// Sets the program folder and hands PrepareBuildCodeList to the form-file writer, which runs it
// on every event list of the build copy before the script compiler. Called once at start-up.
void InstallBuildPrePass(const QString &programDir);

} // namespace vrl
