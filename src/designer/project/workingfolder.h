#pragma once
// The folders of a project that belong to the program, not to the user: the working project
// folder "Project" under the program folder, which every orderly start empties, and the
// template gallery's "Demos", whose packed projects are opened as new projects, never edited.
//
// A working folder belongs to one running designer: it holds it with a lock the system lets go
// when the process ends, however it ends ("Project.vrllock" beside the folder). A designer
// started while another one holds "Project" works in a folder of its own beside it,
// "Project-2" (then "-3", ...), with its own crash marker "Close-2.sys", as "Project" has
// "Close.sys"; a folder that another running designer holds is never emptied or reopened.
#include "platform/filegate.h"

#include <QString>

namespace vrl {

struct WorkingFolderClaim {
    QString folder;        // ends with "/"; "" when no working folder could be held
    QString crashMarker;   // present while a run in the folder has not ended in order
    // What the start tells the user: why it works in a folder of its own, or why it cannot
    // start. "" when it holds "Project" as always.
    QString note;
    bool held() const { return !folder.isEmpty(); }
};

// Takes the working folder of the program folder ProgramDir for this run: "Project" when no
// running designer holds it, else the first folder of its own that none holds. The same claim
// while this run holds it.
const WorkingFolderClaim &ClaimWorkingFolder();
// Lets the working folder go (the end of a run in tests; a process lets go when it ends).
void ReleaseWorkingFolder();

// The working project folder this run holds (ends with "/"); "Project" of the program folder
// when it holds none (a tool session).
QString WorkingProjectFolder();
// Whether `folder` is a working folder of the program folder ("Project" or a folder of its
// own of a second designer), however it is written.
bool IsWorkingProjectFolder(const QString &folder);
// Whether `file` is one of the gallery's templates (a file directly in the program's Demos).
bool IsGalleryTemplate(const QString &file);

// The crash marker of the working folder this run holds: "Close.sys" beside the program for
// "Project".
QString CrashMarkerFile();
// Removes it (an orderly end); what the gate refused goes to the log.
void RemoveCrashMarker();
// What an orderly end left in the working folder `folder`: its form files and its Res, Package
// and Temp, which the next start that holds it removes.
Why WorkingFolderLeftovers(const QString &folder);

} // namespace vrl
