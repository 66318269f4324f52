#pragma once
// The packed project (.vln): a whole project folder in one stream container. Entries, in
// this order: "Project.vlnpr"; every *.vnb of the folder; every *.vnf; every file below Res
// as "$R\" + its relative path; every file of Temp whose name has an extension as "$T\" + name.
#include "projectfiles/streamdirector.h"
#include "text/exceptions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vrl {

struct PackObserver {
    std::function<void(const QString &)> logLine;     // the designer's log
    std::function<void(const QString &)> entryAdded;  // the name of each entry while it is added
};

// What keeps a project folder from being packed whole, each list naming what the user must
// mend (paths relative to the project folder).
struct PackProblems {
    QString folder;                  // the project folder
    QStringList formsWithoutFiles;   // forms of the list whose .vnf or .vnb is missing
    QStringList unreadable;          // files and folders that cannot be read, with the reason
    QStringList outsideCodePage;     // names that Windows-1251 cannot hold
    QStringList tooLong;             // paths longer than an entry's name field holds

    bool isEmpty() const;
    // The whole refusal in the designer's words, every list in it.
    QString message() const;
};

// A project folder that cannot be packed whole: nothing was read into a container, so nothing
// is written anywhere.
class EPackRefused : public Exception {
public:
    explicit EPackRefused(PackProblems problems);
    const PackProblems &problems() const { return m_problems; }
    const char *className() const noexcept override { return "EPackRefused"; }

private:
    PackProblems m_problems;
};

// Gathers the project folder into a container. Before a file is read, the whole folder is
// checked: EPackRefused names every form of the list without its two files, every file or
// folder that cannot be read, every name Windows-1251 cannot hold and every name longer than
// the container's name field (a cut name would lose its extension, and two names alike up to
// the cut would unpack as one). A read that fails after that raises the file's own error.
// Links (to files and to folders) and what broken-off saves left ("*.vrlsave-XXXXXX") are not
// packed, each named in a log line.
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
