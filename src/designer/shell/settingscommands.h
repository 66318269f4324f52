#pragma once
// The main window's commands of the settings dialogs and of the object tree and quick replace,
// which the main window's commands (maincommands.h) run: project settings (N85,
// SpeedButton51), window settings (N86, SpeedButton17), skins (N11, SpeedButton42), the object
// tree (N59), quick replace (N16) and the environment folders (N89); and the inspector's items
// buttons (the items editor).
#include <QObject>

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
    void EnvironmentFolders(); // N89

private:
    TForm1 *m_main;
};

} // namespace vrl
