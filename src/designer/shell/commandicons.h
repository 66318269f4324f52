#pragma once
// The pictures of the main window's command buttons (tool bar, object palette, name strip).
// All are drawn here, so that they look the same with or without a desktop icon theme and cost
// nothing until a button is painted. The buttons keep their captions as texts and show them as
// tips.
#include <QIcon>

namespace vrl {

enum class CommandIcon {
    None,
    // Project and files.
    NewProject, Templates, Open, InsertProject, Save, SaveTemplate,
    // Build.
    CompileRun, StopProgram, CompileSettings,
    // Settings and resources.
    ProjectSettings, WindowSettings, Skins, ResourceEditor,
    // Objects.
    Paste, DeleteObject, CopyObject, FormList, FormBar, Pointer,
    // Font tool bar and sound.
    Font, FontBigger, FontSmaller, Bold, Italic, Underline, StrikeOut, FontColor, Sound,
};

// The picture of a command; a null icon for None.
QIcon commandIcon(CommandIcon icon);

} // namespace vrl
