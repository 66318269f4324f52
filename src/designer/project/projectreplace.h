#pragma once
// Putting a project into a folder only once it is whole: opening a packed project or template,
// a new project and the transfer all write the new project into a staging folder first, and
// only when every file of it is there are the old project's own entries moved aside and the new
// ones moved in, by renames. Which entries of a folder are the project's own, and emptying a
// folder of them, live here too.
#include "platform/filegate.h"
#include "text/exceptions.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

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
// True when all of them went.
bool WipeFolder(const QString &folder, bool resources = true);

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
    // sides gets the new entries one by one, a file of the same path is replaced. What the old
    // project had is removed last. EFCreateError naming what failed; everything moved so far is
    // then moved back.
    void commit(const QStringList &going);

private:
    void moveInto(const QString &from, const QString &to, const QString &aside);
    void move(const QString &from, const QString &to);
    void moveBack();
    // Runs `write` on the path in the staging folder (its folder made); a failure other than
    // a source that cannot be read is thrown again naming the path in the target folder.
    void writeInto(const QString &relative, const std::function<void(const QString &path)> &write);

    QString m_target;
    QString m_root;     // the staging folder
    QString m_new;      // the new project in it
    QString m_old;      // what the new one replaces, moved aside by commit()
    bool m_madeTarget = false;
    bool m_committed = false;
    bool m_keep = false;   // a move back failed: the staging holds what the user needs
    QMap<QString, qint64> m_expected;   // relative path, size (the last write of a path counts)
    QList<QPair<QString, QString>> m_moves;     // done by commit(), from and to
};

} // namespace vrl
