#pragma once
// The folders of a project that belong to the program, not to the user: the working project
// folder "Project" under the program folder, which every orderly start empties, and the
// template gallery's "Demos", whose packed projects are opened as new projects, never edited.
#include <QString>

namespace vrl {

// The working project folder (ends with "/").
QString WorkingProjectFolder();
// Whether `folder` is the working project folder, however it is written.
bool IsWorkingProjectFolder(const QString &folder);
// Whether `file` is one of the gallery's templates (a file directly in the program's Demos).
bool IsGalleryTemplate(const QString &file);

} // namespace vrl
