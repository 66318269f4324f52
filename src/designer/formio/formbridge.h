#pragma once
// Moving a form between the design surface and the two form-file stores, and the stores to
// and from the form files: the main window's one way to the form-file writer and reader.
// The inspector's form settings panel holds the window type, start position and opening
// animation, and shows caption, colour, transparency and opacity; the window settings, project
// settings and skin dialogs hold theirs. Settings whose windows do not exist yet are kept in
// the adapter's records: a loaded form leaves them there and the next save writes them back,
// so nothing of a file is lost.
#include "designer/formio/formio.h"

#include <QString>

namespace vrl {

class TForm1;
class TForm2;

// What the writer and reader ask of the designer: the form list and the current form from
// the main window, the folders and version from the run's globals.
class MainFormIo : public RecordFormIoAdapter {
public:
    explicit MainFormIo(TForm1 &main);

    void LogLine(const QString &message) override;
    QString CurrentFormName() override;
    QStringList FormNames() override;
    QString ProjectDir() override;
    QString ProgramVersion() override;
    void ShowLoadingPanel() override;
    formfile::FormSettings FormSettingsFromControls() override;
    void FormSettingsToControls(const formfile::FormSettings &settings) override;
    // The record, with the values of the compile settings window, the project's packages and
    // the project settings and skin dialogs once they exist.
    ProjectSettings ProjectSettingsFromControls() override;
    // The same values into those windows and globals; also gives the surface's font the
    // project's character set.
    void ProjectSettingsToControls(const ProjectSettings &settings) override;
    // The inspector's window-type list (key window), which the window settings dialog
    // mirrors.
    int WindowTypeIndex() const;
    void SetWindowTypeIndex(int index);

private:
    TForm1 &m_main;
};

class FormBridge {
public:
    explicit FormBridge(TForm1 &main) : m_io(main) {}

    // TForm6.SaveINI: the surface into both stores as the form `formName` ("DEF" = the current
    // form); `filter` names the objects to write ("null" = all). Also rewrites Project.vlnpr
    // and, once the build settings exist, Temp/Project.cfg.
    void SaveINI(TForm2 *surface, const QString &formName, bool writeMain, bool writeObjects, const QString &filter);
    // TForm2.LoadForm: frees the user objects on the surface and creates the form's objects
    // from its design copy, with the form's settings. A load that breaks off (a malformed
    // value) leaves the objects made so far and reaches the caller; until the form is loaded
    // whole, saves of it change nothing, so the rest of its objects stay in its store and files.
    void LoadForm(TForm2 *surface, const QString &formName);
    // Saving the current form: the surface into both stores ("DEF", main section and every
    // object), then the form's two files written from them.
    void SaveCurrentForm(TForm2 *surface);
    // The form whose last load broke off ("" when none).
    QString BrokenForm() const { return m_brokenForm; }
    // Writes the form's two stores as ProjectDir + name + ".vnf" / ".vnb". Names that are not
    // plain file names are refused (EFCreateError).
    static void WriteFormFiles(const QString &formName);
    // Reads the form's two files from the folder into the stores (EFOpenError; EReadError
    // naming the file when the design file is no form).
    static void ReadFormFiles(const QString &formName, const QString &folder);

    MainFormIo &io() { return m_io; }

private:
    QString resolve(const QString &formName);

    MainFormIo m_io;
    QString m_brokenForm;
};

} // namespace vrl
