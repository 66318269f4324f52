#pragma once
// A build of a project folder with no designer window open: the settings come from the
// project's Temp/Project.cfg, the form list from Project.vlnpr, the icon from Temp/Project.ico.
#include "builder/exebuilder.h"
#include "projectfiles/projectconfig.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vrl {

// The Compil section as the compile settings window holds it.
CompileSettings compileSettingsOf(const ProjectSettings &settings);
// The form names of Project.vlnpr, blank lines skipped; empty when the file is missing.
QStringList readFormList(const QString &projectDir);
// Temp/Project.ico, empty when missing.
QByteArray readProjectIcon(const QString &projectDir);

// A builder set up as the designer sets it after opening the project: both folders end with
// "/", the runtime module is the program folder's Run.dll. MagicQuotes takes the project's value.
ExeBuilder builderForProjectFolder(const QString &projectDir, const QString &programDir);

} // namespace vrl
