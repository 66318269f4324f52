#pragma once
// What the form-file writer and reader ask of the running designer. The inspector's form
// settings panel holds the window type, start position and opening animation, and shows
// caption, colour, transparency and opacity; the window settings, project settings and skin
// dialogs hold theirs. Settings whose windows do not exist yet are kept in the adapter's
// records: a loaded form leaves them there and the next save writes them back, so nothing of
// a file is lost.
#include "designer/formio/formio.h"

#include <QString>

namespace vrl {

class TForm1;

// The form list and the current form from the main window, the folders and version from the
// run's globals.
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

} // namespace vrl
