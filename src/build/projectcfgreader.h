#pragma once
// What the build needs of a project folder when no designer window holds it: the settings of
// Temp/Project.cfg, the form list and the project icon.
// TODO(projfiles): replace readBuildSettings by the project-file layer's ProjectSettings reader
// once it is merged; this small reader only knows the keys the build reads.
#include "build/exebuilder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vrl {

struct ProjectBuildSettings {
    CompileSettings compil;
    bool magicQuotes = true;          // Compil MagicQuites
    QString skinName;                 // InfoFile SkinName
    QStringList alwaysToAdd;          // AlwaysToAdd 1, 2, ...
    QStringList plugins;              // Plugins 1, 2, ...
};

// Defaults as the project loader uses them when a key (or the whole file) is missing.
ProjectBuildSettings readBuildSettings(const QString &projectDir);
// The form names of Project.vlnpr, blank lines skipped; empty when the file is missing.
QStringList readFormList(const QString &projectDir);
// Temp/Project.ico, empty when missing.
QByteArray readProjectIcon(const QString &projectDir);

} // namespace vrl
