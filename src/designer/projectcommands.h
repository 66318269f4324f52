#pragma once
// The main window's commands on the project as a whole: compile and run, end the running
// program, save, save as a packed project, as a template and as an executable, open, the
// recent list, insert another project, new project and create from a template, and the
// compile settings window. Every one first brings the form on the surface into the form-file
// stores, so that what the user sees is what is saved or built. ProjectCommands puts its menu
// items, tool-bar buttons and shortcuts into the main window and fills its hooks.
#include <QImage>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QToolButton;

namespace vrl {

class TForm1;

// Save: the current form into both stores and its two files, then "Проект успешно сохранен..."
// in the status bar and a beep.
void SaveProject();

// The client area of a window as a picture (32 bits per pixel) for a JPEG of that quality;
// a null picture when the window is missing.
QImage CaptureWindowToJpeg(QWidget *window, int quality, QByteArray *jpeg = nullptr);

} // namespace vrl
