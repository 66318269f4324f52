/*
 * Each settings command opens one modal dialog held in a global pointer through execModal, and
 * does nothing while that pointer is null. ObjectTree hands the main window to ShowObjectInspector
 * instead. The constructor wires the inspector's list and combo items fields to the main window's
 * items dialog. The main window passed in parents this object and serves every command.
 */
#include "designer/shell/settingscommands.h"

#include "builder/vartemp.h"
#include "common/klveditbtn.h"
#include "common/modalhook.h"
#include "designer/dialogs/fastchange.h"
#include "designer/dialogs/formprop.h"
#include "designer/dialogs/infofile.h"
#include "designer/dialogs/objecttree.h"
#include "designer/dialogs/skinmaster.h"
#include "designer/inspector/inspector.h"
#include "designer/shell/application.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designsurface.h"

namespace vrl {

SettingsCommands::SettingsCommands(TForm1 *main) : QObject(main), m_main(main)
{
    setObjectName(QStringLiteral("SettingsCommands"));
    // The items buttons of the list and combo panels open the items editor.
    if (Inspector *inspector = m_main->inspector()) {
        for (const char *name : {"lst_ItemsText", "cmb_ItemsText"}) {
            auto *field = qobject_cast<TKLVEditBtn *>(inspector->control(QLatin1String(name)));
            // A field that is missing, or is not a TKLVEditBtn, is skipped and gets no wiring.
            if (!field)
                continue;
            connect(field, &TKLVEditBtn::buttonClicked, this, [this, field] {
                // The field's own click is aborted first; the items dialog then runs under
                // runGuarded.
                field->abortButtonClick();
                runGuarded([this] { m_main->ItemsDialog(); });
            });
        }
    }
}

void SettingsCommands::ProjectSettings()
{
    if (InfoFile)
        execModal(*InfoFile);
}

void SettingsCommands::WindowSettings()
{
    // SetEditTXT runs only when a surface exists. The dialog still opens without one.
    if (TForm2 *surface = m_main->surface())
        surface->SetEditTXT();
    if (FORM_PROP)
        execModal(*FORM_PROP);
}

void SettingsCommands::SkinsFromMenu()
{
    // Only the skin dialog runs here.
    Skins();
    // The menu styling is switched off and on again here; menus have no skin on this system.
}

void SettingsCommands::Skins()
{
    if (SkinMaster)
        execModal(*SkinMaster);
}

void SettingsCommands::ObjectTree()
{
    ShowObjectInspector(m_main);
}

void SettingsCommands::EnvironmentFolders()
{
    if (Var_Temp)
        execModal(*Var_Temp);
}

void SettingsCommands::QuickReplace()
{
    if (FastChange)
        execModal(*FastChange);
}

} // namespace vrl
