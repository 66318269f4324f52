#pragma once
// The desktop's side of the designer's file types on Linux and other XDG desktops. The registry
// names the program for packed projects (.vln) and project lists (.vlnpr), but a file manager
// reads only XDG data: per user, a desktop entry that starts the designer with the opened file
// as its argument, and a shared-mime-info package that gives both extensions their types.
#include <QString>

namespace vrl {

inline constexpr char kDesktopEntryName[] = "vorlane-vrl.desktop";
inline constexpr char kMimePackageName[] = "vorlane-vrl.xml";
inline constexpr char kPackedProjectMimeType[] = "application/x-vorlane-vln";
inline constexpr char kProjectListMimeType[] = "application/x-vorlane-vlnpr";

// The desktop entry for the program file: Exec names it (quoted as the format asks) with %f,
// the first argument the designer reads.
QString desktopEntryText(const QString &programFile);
QString mimePackageText();

// Writes <dataHome>/applications/vorlane-vrl.desktop and
// <dataHome>/mime/packages/vorlane-vrl.xml (dataHome: XDG_DATA_HOME, by default
// ~/.local/share), each atomically and only when its text differs from what is there, so
// they change when the program folder does. The desktop's caches are refreshed after a write
// when their tools are installed. True when a file was written; errors raise the file errors.
bool registerDesktopFileTypes(const QString &programFile, const QString &dataHome = {});

} // namespace vrl
