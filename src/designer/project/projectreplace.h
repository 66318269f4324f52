#pragma once
// Putting a project into a folder only once it is whole: opening a packed project or template,
// a new project and the transfer all write the new project into a staging folder first, and
// only when every file of it is there are the old project's own entries moved aside and the new
// ones moved in, by renames. Which entries of a folder are the project's own, and emptying a
// folder of them, live here too. Every rename and remove goes through the gate (filegate.h).
//
// A replace that a crash broke off is put right at the next open of its folder: before the
// commit, the staging folder holds the new project only (new/) and the folder is as it was;
// the commit first writes a manifest into the staging folder (the new files and their sizes,
// the old entries that go, the files replaced, and the phase), and each rename is written to a
// journal before it is made. The old project is moved aside into old/; it goes with the
// staging folder once the commit is done.
#include "platform/filegate.h"
#include "text/exceptions.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;

namespace vrl {

// A project's own entries in its folder, which replacing the project removes: the form files
// (*.vnf, *.vnb), the form list Project.vlnpr, Menu.exe and Autorun.inf as files, the folder
// Temp, and the folders Res and Package (only with `resources`). Names are matched exactly as
// the designer writes them: "res", "MAIN.VNF" or a folder named Menu.exe are the user's. A link
// of such a name counts as the entry. Full paths of those that are there.
QStringList ProjectOwnEntries(const QString &folder, bool resources = true);

// The same entries in words, for the questions asked before they go.
QString ProjectOwnEntriesText(bool resources = true);

// Why the project in `folder` cannot be replaced while `project` (the open project's folder) is or
// lies in one of its own entries that would go, links followed; "" when nothing stands in the way.
QString OpenProjectAmongOwnEntries(const QString &folder, const QString &project, bool resources = true);

// Empties a folder that holds a project of the project's own entries and keeps every other file;
// a link among them is removed as a link, never followed. Refuses "", "/" and the home folder.
// A staged replace by nothing: all of them go, or none. True when all of them went.
bool WipeFolder(const QString &folder, bool resources = true);

// What a staged replace broken off by a crash left in `folder` (its staging folders directly in
// it), put right: broken off before its commit, the folder is as it was and the staging folder
// goes; inside the commit, the new project is finished when all of it is there, else the old
// one is put back; after it, only the staging folder goes. A staging folder that a running
// replace holds is left alone, and one whose files cannot be put back stays and is named.
// The user's words for what was done, one paragraph per replace; "" when there was nothing.
QString RecoverBrokenReplace(const QString &folder);

// The new project of a folder, made whole beside the old one. The staging folder lies inside the
// target folder, so that it shares the file system of the project's entries and moving them is
// a rename, also when the target folder is a mount point of its own. Every write that fails
// throws with the path the file would have had in the target folder. Until commit() the target
// folder is as it was; a staging that is not committed is removed (only it), and the target
// folder too when this made it and it is still empty.
class ProjectStaging {
public:
    // Makes the target folder when it is missing, and the staging folder in it. EFCreateError
    // naming the target folder when either cannot be made.
    explicit ProjectStaging(const QString &target);
    ~ProjectStaging();
    ProjectStaging(const ProjectStaging &) = delete;
    ProjectStaging &operator=(const ProjectStaging &) = delete;

    const QString &target() const { return m_target; }
    // The folder in which the new project is made: its paths are those it will have in the
    // target folder.
    const QString &folder() const { return m_new; }

    // A file of the new project (folders made as needed).
    void writeFile(const QString &relative, const QByteArray &bytes);
    // A copy of a regular file, or of a folder with everything in it (links left out).
    void copyEntry(const QString &source, const QString &relative);
    void makeFolder(const QString &relative);

    // Checks that every file written or copied is there whole (a file system that takes two
    // names for one would lose one), then moves `going` (entries of the target folder, as
    // ProjectOwnEntries gives them) aside and the new entries in: a folder that is on both
    // sides gets the new entries one by one, a file of the same path is replaced (the caller
    // asked about those). The form list is replaced in one rename, so that a folder that had
    // one always has one. What the old project had is removed last. EFCreateError naming what
    // failed; everything moved so far is then moved back.
    void commit(const QStringList &going);

    // For tests: called with the number of each rename of a commit (1, 2, ...) just before it
    // is made, and with 0 once all are made, before the staging folder is removed; a test
    // copies the folder there to see what a crash at that point leaves.
    static inline std::function<void(int step)> commitStepHook;

private:
    void writeInto(const QString &relative, const std::function<void(const QString &path)> &write);
    void dropStaging();

    QString m_target;
    QString m_root;     // the staging folder
    QString m_new;      // the new project in it
    QString m_old;      // what the new one replaces, moved aside by commit()
    std::unique_ptr<QLockFile> m_lock;   // held while this replace runs
    bool m_madeTarget = false;
    bool m_committed = false;
    bool m_keep = false;   // a move back failed: the staging holds what the user needs
    QMap<QString, qint64> m_expected;   // relative path, size (the last write of a path counts)
};

} // namespace vrl
