#pragma once
// The script packages a project chose, as the build puts them into the program: the package's
// folder under the program folder's plugins and its scripts compiled.
#include <QList>
#include <QString>
#include <QStringList>

namespace vrl {

// The compiled lines of a script file (Windows-1251).
QStringList compiledScript(const QString &file);

// The folder of the package under ProgramDir/plugins; "" when the name is no plain name or no
// such folder is there.
QString packageFolder(const QString &programDir, const QString &package);

struct CompiledPackageScript {
    QString name;   // the script's name without its last extension, plus ".vlnscc"
    QString file;   // that file beside the script
};

// Per script of the package folder (*.vlnsc, in search order) its compiled file. One that is
// there is kept (a script compiled once is not compiled again), one that is not is made.
QList<CompiledPackageScript> compiledPackageScripts(const QString &folder);

} // namespace vrl
