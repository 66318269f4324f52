#pragma once
// A project folder as the designer subcommands open it without the designer's windows: its
// form list and settings in a record adapter, the forms' files read into the stores on demand.
#include "designer/formio/formio.h"
#include "designer/formio/offscreenform.h"

#include <functional>

namespace vrl::tool {

// The folder's Project.vlnpr and Temp/Project.cfg into the adapter; a form list naming a form
// that is no plain file name is refused (EFCreateError).
void openProjectRecord(const QString &dir, RecordFormIoAdapter &io);
// Every form of the folder's list loaded onto a surface (offscreen) and saved again into its
// .vnf and .vnb files, as the designer's save does; Project.vlnpr and Temp/Project.cfg are
// rewritten on the way. `saved` learns each form's name and its count of objects.
// With a program folder, the build copies' scripts are compiled with that folder's constants
// and the project's environment folders put in, as the designer's save does.
void resaveProjectForms(const QString &dir, const std::function<void(const QString &form, int objects)> &saved = {},
                        const QString &prePassProgramDir = {});

} // namespace vrl::tool
