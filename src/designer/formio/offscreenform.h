#pragma once
// A form of a project folder on a design surface of its own, away from the designer's windows:
// how the tools and the build read a form and write it again.
#include "designer/formio/formio.h"

#include <QString>

namespace vrl {

class TForm2;

// The form's files into the stores and the form onto the surface as the adapter's current form
// (EFOpenError when the name is no plain file name or its design file is missing, EReadError
// when that is no form).
void LoadProjectForm(TForm2 &surface, RecordFormIoAdapter &io, const QString &form);

// The form's build copy (.vnb) made again from its design copy (.vnf), as a save of the form
// writes it: the design copy loaded onto a surface of its own and the build store written.
// The design copy, Project.vlnpr and the settings file stay as they are. `main` gives the
// project folder, the form list, the settings and the program's version; its log gets the
// load's findings.
void RemakeBuildCopy(FormIoAdapter &main, const QString &form);

} // namespace vrl
