#pragma once
// The form-file writer and reader: the form on the design surface into the design copy
// (DesignFormStore) and the build copy (BuildFormStore), and a design copy back onto the
// surface. Values that live in the inspector and the settings dialogs pass through the
// FormIoAdapter as FormSettings and ProjectSettings records, so the formats do not depend on
// those windows.
#include "builder/prebuild.h"
#include "common/fonttext.h"
#include "projectfiles/formfile.h"
#include "projectfiles/projectconfig.h"

#include <QFont>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace vrl {

class TForm2;
class TVirtualIniFile;

// What the writer and reader ask of the main window, the inspector and the settings dialogs.
class FormIoAdapter {
public:
    virtual ~FormIoAdapter() = default;
    virtual void LogLine(const QString &message) { (void)message; }
    // TForm1.CurrentFormName: the form selected in the main window's form list ("DEF").
    virtual QString CurrentFormName() = 0;
    // The main window's form list, written as Project.vlnpr.
    virtual QStringList FormNames() = 0;
    // The project folder (ends with "/").
    virtual QString ProjectDir() = 0;
    virtual QString ProgramVersion() { return {}; }
    // The maker's web-site name of the default caption.
    virtual QString MakerSite() { return {}; }

    // Section main as the inspector and the dialogs hold it; caption, color, w, h, left, top,
    // transparent, transparent_color and alpha_blend come from the surface itself. ws < 0
    // means the start-position list has no choice (it is set to the first entry).
    virtual formfile::FormSettings FormSettingsFromControls() = 0;
    virtual void FormSettingsToControls(const formfile::FormSettings &settings) = 0;
    // The window settings dialog exists (keys auto_size .. DoubleBuffer are written).
    virtual bool WindowSettingsDialogExists() { return true; }

    // The build-settings window exists (Project.cfg is written on the design pass).
    virtual bool BuildSettingsExist() { return true; }
    // The project settings as the dialogs hold them. Converting their texts may raise
    // EConvertError; the grid size and the menu-style flag come from the surface.
    virtual ProjectSettings ProjectSettingsFromControls() = 0;
    // The project loader's way in: every value of Project.cfg into the controls and globals
    // that hold it (the counterpart of ProjectSettingsFromControls).
    virtual void ProjectSettingsToControls(const ProjectSettings &settings) = 0;

    // The main window's "Loading..." panel (an old label kind is being read).
    virtual void ShowLoadingPanel() {}
};

// An adapter that keeps the values in records: for tests, tools and until the dialogs exist.
class RecordFormIoAdapter : public FormIoAdapter {
public:
    QString currentForm = QStringLiteral("MainForm");
    QStringList formNames{QStringLiteral("MainForm")};
    QString projectDir;
    QString programVersion;
    QString makerSite;
    formfile::FormSettings form;
    ProjectSettings project;
    bool windowDialog = true;
    bool buildSettings = true;
    QStringList log;
    int loadingPanelShown = 0;

    void LogLine(const QString &message) override { log << message; }
    QString CurrentFormName() override { return currentForm; }
    QStringList FormNames() override { return formNames; }
    QString ProjectDir() override { return projectDir; }
    QString ProgramVersion() override { return programVersion; }
    QString MakerSite() override { return makerSite; }
    formfile::FormSettings FormSettingsFromControls() override { return form; }
    void FormSettingsToControls(const formfile::FormSettings &settings) override { form = settings; }
    bool WindowSettingsDialogExists() override { return windowDialog; }
    bool BuildSettingsExist() override { return buildSettings; }
    ProjectSettings ProjectSettingsFromControls() override { return project; }
    void ProjectSettingsToControls(const ProjectSettings &settings) override { project = settings; }
    void ShowLoadingPanel() override { ++loadingPanelShown; }
};

// Values of the form window that the surface holds. The colour, the transparent-colour switch
// and value and the opacity are the surface's properties "Color", "TransparentColor",
// "TransparentColorValue" and "AlphaBlendValue" (dynamic properties until the surface
// declares them); the caption is its window title.
TColor surfaceColor(const TForm2 &surface);
void setSurfaceColor(TForm2 &surface, TColor color);

// TForm6.SaveINI: SaveFormToStores with the same values; flag is ignored.
void SaveINI(TForm2 &form, FormIoAdapter &io, const QString &name, bool writeMain, bool flag,
             bool writeObjects, const QString &filter);
// The form on the surface into both stores. Name "DEF" is the current form; filter "null"
// writes every object, any other text the objects whose name followed by "," occurs in it
// (or whose name equals it). Rewrites Project.vlnpr and, on the design pass, Temp/Project.cfg
// (neither while there is no project folder).
void SaveFormToStores(TForm2 &form, FormIoAdapter &io, const QString &name, bool writeMain,
                      const QString &filter, bool writeObjects);
// A form store's sections by name (upper case) with their raw lines: what the store says,
// whatever the order of its sections.
using FormSections = QMap<QString, QStringList>;
FormSections SectionsOf(const TVirtualIniFile &store);
// Makes `to` a copy of `from` (stores are not copied by value).
void CopyStore(const TVirtualIniFile &from, TVirtualIniFile &to);
// The design copy's part of a save (SaveFormToStores) into `store` alone: no project file and no
// build copy is written.
void WriteDesignCopy(TVirtualIniFile &store, TForm2 &form, FormIoAdapter &io, bool writeMain, const QString &filter,
                     bool writeObjects);
// Whether a whole save of the surface would change `store`, a design copy; nothing is written.
bool SavingWouldChange(const TVirtualIniFile &store, TForm2 &form, FormIoAdapter &io);
// Both stores of a form saved as <projectDir><name>.vnf and .vnb.
void SaveFormFiles(const QString &name, const QString &projectDir);
// Both stores of a form loaded from its two files (a missing .vnb leaves the build store as
// it was).
void LoadFormFiles(const QString &name, const QString &projectDir);

// A project moved from `oldDir` to `newDir` (both ending in "/"): a path that lies in the old
// folder as the same path in the new one ("\\" or "/", doubled separators, any case); a null
// string for any other value.
QString MovedProjectPath(const QString &value, const QString &oldDir, const QString &newDir);
// Every text property of the surface's objects that holds a path in `oldDir` names the same
// file in `newDir`, set through the property (which loads it from there). How many changed.
int MoveSurfacePaths(TForm2 &surface, const QString &oldDir, const QString &newDir);
// The same for the values of a form store: a ResFile, mmove or mdown in the old Res folder is
// stored relative to Res, as the writer and the sound dialog store it; any other path in the
// old folder as the path in the new one. Whether anything changed.
bool MoveStorePaths(TVirtualIniFile &store, const QString &oldDir, const QString &newDir);

// TForm2.LoadForm: the design copy onto the surface. Name "DEF" is the current form; flag is
// ignored. A conversion error stops the load after the objects made so far are registered
// with the grips and listed, then reaches the caller.
void LoadForm(TForm2 &surface, FormIoAdapter &io, const QString &name, bool loadObjects, bool flag,
              bool loadMain);

} // namespace vrl
