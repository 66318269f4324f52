#pragma once
// The build of a project into Menu.exe: the runtime module copied into the project folder, its
// icon replaced, optionally packed, and the project appended as payload records.
#include "builder/buildglobals.h"
#include "platform/filegate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace vrl {

class TExeStream;

// The Compil section of Project.cfg, as the compile settings window holds it.
struct CompileSettings {
    bool autorunInf = false;            // Autorun.INF
    bool showError = false;             // ShowError
    bool notAddNoFixResource = true;    // NotAddNoFixResource: the unused-resource filter runs
    bool menuStyle = false;             // MenuStyle
    bool upx = false;                   // Upx
    int upxLevel = 0;                   // UpxLevel, the level list's item 0..3
};

// The packer's level for an item of the level list: "1", "4", "7" or "9".
QString upxLevelText(int item);

// The attempt count at which the icon step gives up.
inline constexpr int kMaxBuildAttempts = 20;

// Copies a file (target created or overwritten); every error is swallowed and the copy then
// simply does not happen. True when it was made.
bool CopyFile(const QString &source, const QString &target);
// Every file matching the mask copied into the folder (made when missing) under its own name;
// nothing when the mask matches nothing.
void CopyFiles(const QString &mask, const QString &targetFolder);
// Puts the icons of the .ico file into the program as its MAINICON group; raises on failure.
void ReplaceExeIcon(const QString &programFile, const QString &iconFile);

// Whether a form's build copy (.vnb) cannot go into a build as it is while its design copy
// (.vnf) is there: it is missing, older than the design copy (a save broken off between the two
// files), or no form file. "" when it can; otherwise why not, for the log.
QString BuildCopyFault(const QString &projectDir, const QString &form);

class ExeBuilder {
public:
    BuildContext context;
    CompileSettings settings;
    // The project icon as an .ico file; empty when the project has none (the runtime module's
    // own icon then stays).
    QByteArray projectIcon;
    // The resource progress window: shown with the record being attached, closed at the end.
    std::function<void(const QString &recordName)> showResourceProgress;
    std::function<void()> closeResourceProgress;

    // The whole build; name only appears in log lines. Raises "Compilation is filied!" when
    // the icon step failed kMaxBuildAttempts times since the last compile-and-run, and lets
    // errors of attaching records reach the caller. Menu.exe changes only when the build
    // succeeds.
    void Compil(const QString &name);
    // The records appended to the program file.
    void BuildPayload(const QString &fileName);
    // The Res paths (relative, "\") that go into the build.
    QStringList FilterUnusedResources(const QStringList &paths);

    // The packer's program and arguments for the current settings.
    QString upxProgram() const;
    QStringList upxArguments() const;
    QString menuExePath() const;
    // Where the program is made before it replaces Menu.exe: Menu.exe in the project's Temp.
    QString stagingExePath() const;
    // Why the program made under Temp may go: a name only the build writes there.
    static Why stagingWhy();

private:
    void iconStep(const QString &name);
    void AttachSources(TExeStream &stream);
    void AttachPlugins(TExeStream &stream);
    void AttachResources(TExeStream &stream);
    void progress(const QString &recordName);
};

} // namespace vrl
