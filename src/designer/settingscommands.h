#pragma once
// The main window's commands of the settings dialogs and of the object tree and quick replace:
// menu items N85 (project settings), N86 (window settings), N11 (skins), N59 (object tree),
// N16 (quick replace), the tool-bar buttons SpeedButton51, SpeedButton17, SpeedButton42, and
// the inspector's items buttons (the items editor).
#include <QAction>
#include <QObject>
#include <QToolButton>

namespace vrl {

class TForm1;

class SettingsCommands : public QObject {
    Q_OBJECT
public:
    explicit SettingsCommands(TForm1 *main);

    void ProjectSettings();  // N85, SpeedButton51
    void WindowSettings();   // N86, SpeedButton17
    void SkinsFromMenu();    // N11: the skin dialog, then the menu styling off and on
    void Skins();            // SpeedButton42
    void ObjectTree();       // N59
    void QuickReplace();     // N16

    QAction *N85, *N86, *N11, *N59, *N16;
    QToolButton *SpeedButton51, *SpeedButton17, *SpeedButton42;

private:
    TForm1 *m_main;
};

} // namespace vrl
