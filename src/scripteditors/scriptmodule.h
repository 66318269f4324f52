#pragma once
// Script extension modules: shared libraries in the project's Package folder that the scripts
// load at run time. A module names what it offers through four exports, each taking nothing
// and returning a zero-ended Windows-1251 text: InfoFunc and InfoProc (not empty when it
// offers functions, commands), NameFunc and NameProc (the names, one a line).
#include <QString>
#include <QStringList>

namespace vrl {

// The modules of a project: the files of <projectDir>Package whose names end in ".dll" (any
// case), sorted; none without the folder.
QStringList ListScriptModules(const QString &projectDir);

struct ScriptModuleInfo {
    // The status text of a failure ("can't loading x.dll", "Can't found Function ..."); empty
    // when the module was loaded and has all four exports.
    QString error;
    bool offersFunctions = false;   // InfoFunc returned a text
    bool offersCommands = false;    // InfoProc returned a text
    QStringList functions;          // NameFunc's lines, when offersFunctions
    QStringList commands;           // NameProc's lines, when offersCommands
};

// Loads the module from that absolute path, copies what it offers and unloads it again.
// `name` is the module's name in the error texts.
ScriptModuleInfo QueryScriptModule(const QString &path, const QString &name);

} // namespace vrl
