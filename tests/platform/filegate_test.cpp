/*
 * Tests the file gate, where every removal or move passes a Why reason that names the paths it
 * admits; refusal() returns an empty string for an admitted path and a message otherwise. The
 * tests build trees in temporary folders, including symbolic links that lead outside. They check
 * that each reason admits only its own paths, that removals delete links as links without
 * following them, and that moves never write over targets the reason does not name. A final test
 * scans the source areas for raw remove or rename calls made outside the gate.
 */
#include "platform/filegate.h"
#include "platform/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// Creates the parent folders, then writes the bytes. An ASSERT failure inside this void helper
// returns only from put(); the calling test carries on.
void put(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(bytes);
}

// A dangling symbolic link still counts as present, because QFileInfo::exists follows links.
bool there(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

// Which paths each reason lets go, and which it refuses with a message.
TEST(FileGate, EachReasonLetsGoOnlyWhatItNames)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    put(root + "/Project.vlnpr.vrlsave-Ab12Cd");
    put(root + "/Project.vlnpr");
    put(root + "/.vrlstage-XyZ123/new/a.png");
    put(root + "/Res/a.png");
    put(root + "/Res/b.png");
    put(root + "/Documents/letter.txt");
    put(root + "/outside/secret.txt");
    // A link inside Res that leads outside the project, used to tell the link itself from the
    // paths reached through it.
    ASSERT_TRUE(QFile::link(root + "/outside", root + "/Res/linked"));

    // Save temporaries are names carrying the .vrlsave- marker; staging admits .vrlstage- folders
    // and everything inside them.
    const Why save = ownSaveTemporaries();
    const Why staging = ownStagingFolders();
    // A staged replace takes the target folder, its staging folder and the entries to be replaced.
    // It admits those entries and whatever lies inside the staging folder.
    const Why replace = Why::stagedReplace(root, root + "/.vrlstage-XyZ123", {root + "/Res", root + "/Project.vlnpr"});
    // userAgreed admits exactly the listed paths: not their parent folder, not a sibling and not
    // an empty path.
    const Why agreed = Why::userAgreed({root + "/Res/a.png"});
    // A name with the folder it lies in, in any case or exactly.
    const Why built = Why::ownName("built", {"Temp/Menu.exe"}, Qt::CaseInsensitive);
    const Why builtExact = Why::ownName("built", {"Temp/Menu.exe"});

    struct Case {
        const Why *why;
        QString path;
        bool allowed;
    };
    const Case cases[] = {
        {&save, root + "/Project.vlnpr.vrlsave-Ab12Cd", true},
        {&save, root + "/Project.vlnpr", false},
        {&save, root + "/Documents/letter.txt", false},
        {&staging, root + "/.vrlstage-XyZ123", true},
        {&staging, root + "/.vrlstage-XyZ123/new/a.png", true},
        {&staging, root + "/Res", false},
        {&replace, root + "/Res/a.png", true},
        {&replace, root + "/Project.vlnpr", true},
        {&replace, root + "/.vrlstage-XyZ123/new/a.png", true},
        {&replace, root + "/Documents/letter.txt", false},
        {&replace, root + "/Res/linked", true},                 // the link itself
        {&replace, root + "/Res/linked/secret.txt", false},     // through the link
        {&agreed, root + "/Res/a.png", true},
        {&agreed, root + "/Res/b.png", false},
        {&agreed, root + "/Res", false},
        {&agreed, QString(), false},
        {&built, root + "/TEMP/menu.EXE", true},
        {&built, root + "/Temp/Menu.exe", true},
        {&built, root + "/Menu.exe", false},
        {&built, root + "/Other/Menu.exe", false},
        {&builtExact, root + "/TEMP/menu.EXE", false},
        {&builtExact, root + "/Temp/Menu.exe", true},
    };
    // An empty refusal means the path is allowed, so its emptiness must equal the expected flag;
    // the message is printed on a mismatch.
    for (const Case &c : cases) {
        const QString no = c.why->refusal(c.path);
        EXPECT_EQ(no.isEmpty(), c.allowed) << qPrintable(c.path) << ": " << qPrintable(no);
    }
    // A staging folder that is no staging folder of the target lets nothing go.
    const Why forged = Why::stagedReplace(root, root + "/Documents", {root + "/Res"});
    // Documents is no .vrlstage- folder, so this replace refuses even Res/a.png, which lies under
    // a listed entry.
    EXPECT_FALSE(forged.refusal(root + "/Res/a.png").isEmpty());
}

TEST(FileGate, RemovesWithoutFollowingLinksAndSaysWhatItRefuses)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    put(root + "/outside/keep.txt", "keep");
    put(root + "/.vrlstage-AAAAAA/old/Res/a.png");
    ASSERT_TRUE(QFile::link(root + "/outside", root + "/.vrlstage-AAAAAA/old/Res/out"));
    // A link to a single file, in addition to the folder link above, so both kinds of link are
    // removed as links.
    ASSERT_TRUE(QFile::link(root + "/outside/keep.txt", root + "/.vrlstage-AAAAAA/file-link"));

    // The tree goes; the links in it go as links; what they name stays.
    EXPECT_TRUE(gate::removeTree(root + "/.vrlstage-AAAAAA", ownStagingFolders()));
    EXPECT_FALSE(there(root + "/.vrlstage-AAAAAA"));
    EXPECT_EQ(readFileBytes(root + "/outside/keep.txt"), QByteArray("keep"));

    // Refused: a user's file under an own-name reason, a folder as a file, the home folder.
    const GateResult user = gate::removeFile(root + "/outside/keep.txt", ownSaveTemporaries());
    // GateResult converts to false on a refusal, and its message names the refused file.
    EXPECT_FALSE(user);
    EXPECT_TRUE(user.message.contains("keep.txt")) << qPrintable(user.message);
    EXPECT_TRUE(there(root + "/outside/keep.txt"));
    // removeFile refuses a folder even when the user agreed to that path.
    EXPECT_FALSE(gate::removeFile(root + "/outside", Why::userAgreed({root + "/outside"})));
    // The home folder and the file-system root are refused even with explicit agreement.
    EXPECT_FALSE(gate::removeTree(QDir::homePath(), Why::userAgreed({QDir::homePath()})));
    EXPECT_FALSE(gate::removeTree("/", Why::userAgreed({"/"})));
    EXPECT_TRUE(there(root + "/outside"));

    // A folder without write access loses its entries all the same.
    put(root + "/tree/locked/b.txt", "b");
    // The folder is left read and execute only, yet the removal below is expected to delete its
    // file and the folder itself.
    QFile::setPermissions(root + "/tree/locked/b.txt", QFile::ReadOwner);
    QFile::setPermissions(root + "/tree/locked", QFile::ReadOwner | QFile::ExeOwner);
    // A trailing slash on the path still matches the agreed path without one.
    EXPECT_TRUE(gate::removeTree(root + "/tree/", Why::userAgreed({root + "/tree"})));
    EXPECT_FALSE(there(root + "/tree"));
    EXPECT_TRUE(gate::removeTree(root + "/tree", Why::userAgreed({root + "/tree"})));   // nothing there: done

    // Agreed files go; a missing one is no failure.
    EXPECT_TRUE(gate::removeFile(root + "/outside/keep.txt", Why::userAgreed({root + "/outside/keep.txt"})));
    EXPECT_FALSE(there(root + "/outside/keep.txt"));
    // Removing an agreed file that is already gone reports success.
    EXPECT_TRUE(gate::removeFile(root + "/outside/keep.txt", Why::userAgreed({root + "/outside/keep.txt"})));
    // /none is not among the agreed paths, so the removal is refused.
    EXPECT_FALSE(gate::removeEmptyFolder(root + "/none", Why::userAgreed({root + "/outside"})));
    // outside is empty at this point, because keep.txt has just been removed.
    EXPECT_TRUE(gate::removeEmptyFolder(root + "/outside", Why::userAgreed({root + "/outside"})));
}

TEST(FileGate, MovesNeverWriteOverWhatTheReasonDoesNotName)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    put(root + "/Res/intro.avi", "film");
    put(root + "/Res/taken.avi", "other");
    put(root + "/elsewhere/x.txt");
    const Why agreed = Why::userAgreed({root + "/Res/intro.avi"});

    // The destination exists, so the move is refused with a message and the other file keeps its
    // bytes.
    const GateResult taken = gate::move(root + "/Res/intro.avi", root + "/Res/taken.avi", agreed);
    EXPECT_FALSE(taken);
    EXPECT_FALSE(taken.message.isEmpty());
    EXPECT_EQ(readFileBytes(root + "/Res/taken.avi"), QByteArray("other"));
    // Moving into another folder is refused, and so is moving a source the reason does not name.
    EXPECT_FALSE(gate::move(root + "/Res/intro.avi", root + "/elsewhere/intro.avi", agreed));
    EXPECT_FALSE(gate::move(root + "/Res/taken.avi", root + "/Res/free.avi", agreed));

    // Renaming the agreed file to a free name in the same folder is allowed, and the bytes move
    // with it.
    EXPECT_TRUE(gate::move(root + "/Res/intro.avi", root + "/Res/film.avi", agreed));
    EXPECT_EQ(readFileBytes(root + "/Res/film.avi"), QByteArray("film"));
    EXPECT_FALSE(there(root + "/Res/intro.avi"));

    // A staged replace moves the old entries aside and the new ones in, and no further.
    put(root + "/.vrlstage-BBBBBB/new/Project.vlnpr", "new");
    put(root + "/Project.vlnpr", "old");
    const Why replace = Why::stagedReplace(root, root + "/.vrlstage-BBBBBB", {root + "/Project.vlnpr"});
    // The old entry goes into the staging folder first, then the staged new entry takes its place.
    EXPECT_TRUE(gate::move(root + "/Project.vlnpr", root + "/.vrlstage-BBBBBB/old-Project.vlnpr", replace));
    EXPECT_TRUE(gate::move(root + "/.vrlstage-BBBBBB/new/Project.vlnpr", root + "/Project.vlnpr", replace));
    EXPECT_EQ(readFileBytes(root + "/Project.vlnpr"), QByteArray("new"));
    // An unlisted source outside the staging folder is refused even when its destination lies
    // inside it.
    EXPECT_FALSE(gate::move(root + "/elsewhere/x.txt", root + "/.vrlstage-BBBBBB/x.txt", replace));
    EXPECT_TRUE(there(root + "/elsewhere/x.txt"));
}

// Outside the script runtime and the update program's installer, nothing removes, renames or
// moves a file but through the gate.
TEST(FileGate, NoOtherCodeRemovesOrRenamesFiles)
{
    // VRL_SOURCE_DIR comes from the build; only the listed areas under src are scanned.
    const QString source = QStringLiteral(VRL_SOURCE_DIR) + "/src";
    const QStringList areas{"designer", "builder", "tools", "common", "scripteditors", "projectfiles", "objects"};
    // Matches raw removal or rename calls: QFile, QDir and std::filesystem calls, zero-argument
    // remove() and rename() on objects, helper names such as deleteFolderTree or shellDelete, and
    // POSIX unlink and rename. The lookbehind lets gate::removeTree through.
    const QRegularExpression raw(QStringLiteral(
        R"(QFile::remove\s*\(|QFile::rename\s*\(|QFile::moveToTrash|QDir\s*\(\s*\)\s*\.\s*(rmdir|rmpath|remove|rename)\s*\()"
        R"(|\.\s*(rmdir|rmpath|removeRecursively)\s*\(|\b\w+\s*\.\s*remove\s*\(\s*\)|\b\w+\s*(\.|->)\s*rename\s*\()"
        R"(|\bdeleteFolderTree\s*\(|\bshellDelete\s*\(|(?<!gate::)\bremoveTree\s*\(|\bDeleteFolderTree\s*\(|\bShellDelete\s*\()"
        R"(|std::(filesystem::)?(remove|remove_all|rename)\s*\(\s*[^,)]*\)|::unlink(at)?\s*\(|\brename(at2?)?\s*\(\s*[A-Za-z_])"
        R"(|std::rename\s*\(|\bfilesystem::rename\s*\()"));
    QStringList found;
    for (const QString &area : areas) {
        QDirIterator it(source + "/" + area, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            int number = 0;
            for (const QByteArray &bytes : f.readAll().split('\n')) {
                ++number;
                const QString line = QString::fromUtf8(bytes);
                // Everything from the first "//" on is dropped, so commented-out calls do not
                // count; a "//" inside a string literal cuts the line there too.
                const QString code = line.left(line.indexOf(QLatin1String("//")) < 0 ? line.size() : line.indexOf(QLatin1String("//")));
                // Each match is listed as a path relative to src, its line number and the trimmed
                // line, so the failure message points at every offending call.
                if (raw.match(code).hasMatch())
                    found << QDir(source).relativeFilePath(file) + ":" + QString::number(number) + ": " + line.trimmed();
            }
        }
    }
    EXPECT_TRUE(found.isEmpty()) << "raw removes or renames outside the gate (src/platform/filegate.h):\n"
                                 << qPrintable(found.join('\n'));
}
