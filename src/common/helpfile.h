#pragma once
// The user's guide of the interface language: Help.chm in the language's folder under the
// program folder. The main window's "Справка" and the code editor's context-help key open it.
#include <QString>

class QWidget;

namespace vrl {

// <ProgramDir>Language/<LanguageName>/Help.chm, the names resolved without regard to case.
QString HelpFilePath();

// Hands the guide to the desktop's opener; a missing file is reported ("Help not found!")
// and then handed over all the same, as the shell's "open" is asked in either case.
void OpenHelpFile(QWidget *parent);

} // namespace vrl
