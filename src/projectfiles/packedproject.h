#pragma once
// The packed project (.vln): a whole project folder in one stream container. Entries, in
// this order: "Project.vlnpr"; every *.vnb of the folder; every *.vnf; every file below Res
// as "$R\" + its relative path; every file of Temp whose name has an extension as "$T\" + name.
#include "projectfiles/streamdirector.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vrl {

struct PackObserver {
    std::function<void(const QString &)> logLine;     // the designer's log
    std::function<void(const QString &)> entryAdded;  // the name of each entry while it is added
};

// Gathers the project folder into a container. EFOpenError when a file cannot be read;
// EConvertError when a name cannot be held in Windows-1251 (nothing is packed under a
// mangled name). Links (to files and to folders) and what broken-off saves left
// ("*.vrlsave-XXXXXX") are not packed, each named in a log line.
TStreamDirector packProjectFolder(const QString &projectDir, const PackObserver &observer = {});

// The path under the project folder that an entry name stands for ("$R\" -> "Res\",
// "$T\" -> "Temp\", "$P\" -> "Package\", anywhere in the name, case-sensitive), with "/"
// separators; empty when the name (before or after mapping) is no safe relative name.
QString packedEntryPath(const QString &entryName);

// "В упакованном проекте недопустимое имя файла: "<entry>"": the refusal of an entry name
// that is no safe relative name.
QString unsafeEntryMessage(const QString &entryName);

// The order in which the entries of these paths are written: build copies (.vnb) last, so that
// none is older than its design copy (the build would make it again).
std::vector<size_t> unpackOrder(const QStringList &paths);

// Reads a packed project file whose every entry name is safe. Errors name the file:
// EFOpenError when it cannot be read, EReadError when it is damaged or holds an unsafe name.
TStreamDirector readPackedProjectFile(const QString &fileName);

// Writes every entry of the container into the folder (created when missing). An entry whose
// name is not safe is refused: EFCreateError naming it, before anything is written.
void unpackProject(const TStreamDirector &container, const QString &folder);

} // namespace vrl
