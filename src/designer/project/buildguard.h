#pragma once
// No re-entry during a build: compile-and-run and save-as-executable hold the guard for their
// whole run. The build pumps events while the packer runs, so project and form commands can
// arrive meanwhile; they ask RefusedDuringBuild first and are refused with a status message.
namespace vrl {

class BuildGuard {
public:
    BuildGuard();
    ~BuildGuard();
    BuildGuard(const BuildGuard &) = delete;
    BuildGuard &operator=(const BuildGuard &) = delete;
};

// A build holds the guard.
bool BuildInProgress();

// True, after a message in the main window's status bar, while a build holds the guard.
bool RefusedDuringBuild();

} // namespace vrl
