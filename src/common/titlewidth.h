#pragma once
// A window manager cuts a caption that does not fit ("Вырав… вание"). Every window of the
// program is kept at least as wide as its caption needs: the title in a bold face beside the
// window's icon and its caption buttons.
#include <QString>

class QWidget;

namespace vrl {

// The width a window needs for its caption to show whole.
int CaptionWidth(const QString &title);

// Widens the window to CaptionWidth of its title (a message box through its layout, which
// sizes it).
void FitCaption(QWidget *window);

// From now on every window of the application is fitted when it is shown and when its
// title changes.
void KeepCaptionsWhole();

} // namespace vrl
