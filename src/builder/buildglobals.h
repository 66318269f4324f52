#pragma once
// State of the build that the designer's windows share for the whole run.
#include "common/runstate.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vrl {

// Attempts of the icon step since the last compile-and-run (which sets it to 0).
inline int BuildAttempts = 0;
// True while the payload records are attached.
inline bool BuildRunning = false;
// Package modules (*.dll) go into built programs.
inline bool PackagesAsResources = true;

// What a build reads of the designer's state; the main window fills it from its globals.
struct BuildContext {
    QString programDir;            // ProgramDir, ending with "/"
    QString projectDir;            // ProjectDir, ending with "/"
    QString runtimeModulePath;     // RuntimeModulePath
    QStringList projectPlugins;    // ProjectPlugins
    QString projectSkinName;       // ProjectSkinName
    QStringList alwaysToAddList;   // AlwaysToAddList (entries whose file is gone are dropped)
    QStringList formNames;         // the main window's form list
    std::function<void(const QString &)> logLine;   // LogLine
    // Makes a form's build copy (.vnb) again from its design copy (.vnf), as a save of the form
    // writes it; the build calls it for a build copy it cannot use as it is (BuildCopyFault).
    // Unset where no form writer is at hand: the copy is then used as it is.
    std::function<void(const QString &form)> remakeBuildCopy;

    QString projectResDir() const;   // ProjectDir + "Res/"
    void log(const QString &message) const
    {
        if (logLine)
            logLine(message);
    }
};

} // namespace vrl
