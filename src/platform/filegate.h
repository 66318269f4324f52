#pragma once
// The one gate through which the designer, the build, the editors and vrltool remove, rename
// and move files and folders. Every call says why the entry may go:
//  - a name only this system writes (its save temporaries, staging folders, markers, locks),
//  - an entry of a project under a staged replace, or
//  - a file the user agreed to in a question that listed it.
// Nothing is ever done through a link: a link is removed or moved as the link itself, and no
// entry is reached through a linked folder below the place the reason names. What the gate
// refuses it says, in words a user can read.
#include <QString>
#include <QStringList>

namespace vrl {

class Why {
public:
    // Names that only this system writes: entries whose name matches one of `patterns`
    // (wildcards, case exact; "Temp/Menu.exe" names the last elements of a path), and
    // everything inside a folder that matches; `cs` says whether case counts (names the system
    // finds case-insensitively, as a stored project's "temp/varpath.ini"). `what` says in words
    // what they are, for the refusals.
    static Why ownName(const QString &what, const QStringList &patterns, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // The replace of the project in `target` through its staging folder `staging` (a folder
    // directly in `target` whose name carries the staging marker): the old project's entries
    // `going` may be moved into the staging folder, the staged ones out of it into the target
    // folder, and what lies in the staging folder may be removed.
    static Why stagedReplace(const QString &target, const QString &staging, const QStringList &going);
    // The files and folders a question listed and the user agreed to (full paths): those, and
    // what lies below a listed folder.
    static Why userAgreed(const QStringList &listed);

    // "" when `path` may go for this reason; otherwise why not.
    QString refusal(const QString &path) const;
    // A move's target: "" when `to` may be written by this reason (a free place, or a place
    // this reason lets go).
    QString targetRefusal(const QString &to) const;

private:
    enum class Kind { OwnName, StagedReplace, UserAgreed };
    Why(Kind kind) : m_kind(kind) {}
    bool ownNameCovers(const QString &clean) const;

    Kind m_kind;
    Qt::CaseSensitivity m_case = Qt::CaseSensitive;
    QString m_what;
    QStringList m_patterns;
    QString m_target;
    QString m_staging;
    QStringList m_listed;   // cleaned absolute paths
};

// The system's own names that the platform itself makes.
// Saves' temporary files "<target>.vrlsave-XXXXXX".
Why ownSaveTemporaries();
// Staging folders ".vrlstage-XXXXXX" (and all they hold).
Why ownStagingFolders();

// The marker in the name of a staging folder: "<folder>/.vrlstage-XXXXXX", a name only the
// staged replace makes.
inline constexpr char kStagingMarker[] = ".vrlstage-";

// What a call through the gate did: done, or refused or failed with the reason in words.
struct GateResult {
    bool done = false;
    QString message;   // "" when done
    explicit operator bool() const { return done; }
    static GateResult ok() { return {true, {}}; }
    static GateResult no(const QString &message) { return {false, message}; }
};

namespace gate {

// A file (or a link, removed as the link) that `why` lets go. Done also when it is not there.
GateResult removeFile(const QString &path, const Why &why);
// A folder with everything in it, walked without following a link (links inside are removed as
// links; a folder that is a link goes as the link). Refuses "", "/" and the home folder. Done
// also when it is not there.
GateResult removeTree(const QString &path, const Why &why);
// A folder that is empty; nothing when it still holds an entry (not done, no message).
GateResult removeEmptyFolder(const QString &path, const Why &why);
// A rename or move in one file system: `from` must be one `why` lets go, and `to` free or an
// entry `why` lets go (a file is then replaced; a folder never is). A link moves as the link.
GateResult move(const QString &from, const QString &to, const Why &why);

} // namespace gate

} // namespace vrl
