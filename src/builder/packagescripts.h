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
    QString name;      // the script's name without its last extension, plus ".vlnscc"
    QByteArray lines;  // its compiled lines, as the build attaches them
};

// Per script of the package folder (*.vlnsc, in search order) its compiled lines, made from the
// script as it is now, so that an updated package is what the next run and build use. The
// compiled file beside the script is brought up to date when it differs and the folder can be
// written; a folder that cannot be written (a program folder on a CD, one without rights) is
// only read.
QList<CompiledPackageScript> compiledPackageScripts(const QString &folder);

} // namespace vrl
