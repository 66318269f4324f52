/*
 * Connects the form-file reader and writer to the running designer's windows. Form and project
 * settings are kept in the adapter's own records (form, project). A read copies the record and
 * lets each window that exists overwrite the fields it holds. A write stores the values into the
 * record first and then pushes them into whichever windows and globals are present. The window
 * type lives in the inspector's list while there is one, and otherwise only in form.window.
 */
#include "designer/shell/mainformio.h"

#include "builder/form6.h"
#include "builder/projectbuild.h"
#include "designer/designerstate.h"
#include "designer/dialogs/formprop.h"
#include "designer/dialogs/infofile.h"
#include "designer/dialogs/skinmaster.h"
#include "designer/inspector/formsettingspanel.h"
#include "designer/inspector/inspector.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designsurface.h"

namespace vrl {

MainFormIo::MainFormIo(TForm1 &main) : m_main(main)
{
    // The inspector's form page and the settings dialogs join during start-up.
    windowDialog = false;
    buildSettings = false;
    currentForm.clear();
    formNames.clear();
}

void MainFormIo::LogLine(const QString &message)
{
    vrl::LogLine(message);
}

QString MainFormIo::CurrentFormName()
{
    return m_main.CurrentFormName();
}

QStringList MainFormIo::FormNames()
{
    return m_main.FormNames();
}

QString MainFormIo::ProjectDir()
{
    return vrl::ProjectDir;
}

QString MainFormIo::ProgramVersion()
{
    return vrl::ProgramVersion;
}

void MainFormIo::ShowLoadingPanel()
{
    m_main.ShowLoadingPanel();
}

formfile::FormSettings MainFormIo::FormSettingsFromControls()
{
    // Starting from the record keeps every field that no open window holds at the value last
    // loaded.
    formfile::FormSettings settings = form;
    if (Inspector *inspector = m_main.inspector())
        inspector->formPanel().SettingsFromControls(settings);
    // The window settings dialog is applied after the inspector, so where both hold a field, the
    // dialog's value is the one returned.
    if (FORM_PROP)
        FORM_PROP->SettingsFromControls(settings);
    return settings;
}

void MainFormIo::FormSettingsToControls(const formfile::FormSettings &settings)
{
    // Stored first, so a later FormSettingsFromControls with no windows open still returns what
    // was loaded.
    form = settings;
    if (Inspector *inspector = m_main.inspector())
        inspector->formPanel().SettingsToControls(settings);
    // The window settings dialog takes the window type, and its choice goes back to the
    // inspector's list.
    if (FORM_PROP) {
        FORM_PROP->SettingsToControls(settings);
        // The dialog's row is read back only after it has taken the settings; SetWindowTypeIndex
        // then writes that row into form.window and the inspector's combo.
        SetWindowTypeIndex(FORM_PROP->w_type->currentRow());
    }
}

int MainFormIo::WindowTypeIndex() const
{
    if (Inspector *inspector = m_main.inspector())
        return inspector->formPanel().ComboBox1->currentIndex();
    // With no inspector yet, the record's value is the answer.
    return form.window;
}

void MainFormIo::SetWindowTypeIndex(int index)
{
    form.window = index;
    if (Inspector *inspector = m_main.inspector())
        inspector->formPanel().ComboBox1->setCurrentIndex(index);
}


void MainFormIo::ProjectSettingsToControls(const ProjectSettings &settings)
{
    // Kept whole, so fields that no window or global holds survive until the next save.
    project = settings;
    if (Form6)
        Form6->setCompileSettings(compileSettingsOf(settings));
    vrl::ProjectPlugins = settings.Plugins;
    ProjectSkinName = settings.InfoFile.SkinName;
    if (InfoFile)
        InfoFile->SettingsToControls(settings);
    if (SkinMaster)
        SkinMaster->SettingsToControls(settings);
    // CharSetIndexToCode turns the stored index into the code the surface's font uses.
    if (TForm2 *surface = m_main.surface())
        surface->FontCharset = CharSetIndexToCode(settings.CharSet.CharSet);
}

ProjectSettings MainFormIo::ProjectSettingsFromControls()
{
    ProjectSettings s = project;
    if (Form6) {
        // Only these five compile fields come from the window; every other Compil field keeps the
        // record's value.
        const CompileSettings c = Form6->compileSettings();
        s.Compil.AutorunINF = c.autorunInf;
        s.Compil.ShowError = c.showError;
        s.Compil.NotAddNoFixResource = c.notAddNoFixResource;
        s.Compil.Upx = c.upx;
        s.Compil.UpxLevel = c.upxLevel;
    }
    s.Plugins = vrl::ProjectPlugins;
    if (InfoFile)
        InfoFile->SettingsFromControls(s);
    if (SkinMaster)
        SkinMaster->SettingsFromControls(s);
    // Set last, so the global skin name replaces whatever the InfoFile or SkinMaster dialog wrote
    // into InfoFile.SkinName.
    s.InfoFile.SkinName = ProjectSkinName;
    return s;
}

} // namespace vrl
