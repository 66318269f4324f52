/*
 * Builds the disk and registry state that each end-to-end updater test starts from, plus helpers
 * to inspect it afterwards. The constructor creates a designer folder with the update program's
 * folder inside it, and a sibling folder that must stay untouched. It then points the registry's
 * CurrentPath value at the designer folder and clears LastSelfUpdate. settings() combines the
 * loopback server's base URL with those folders. makeWindow() builds a window from those settings,
 * with every desktop hook replaced by recorders on this scenario, so tests can check messages,
 * started programs and quits afterwards. The free functions capture folders, file bytes and modes
 * for before-and-after comparisons.
 */
#include "updatescenario_fixture.h"
#include "zipwriter_fixture.h"

#include "platform/files.h"
#include "platform/registry.h"
#include "text/cp1251.h"
#include "text/strings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>

namespace vrl::test {

UpdateScenario::UpdateScenario()
{
    // Every folder path ends with "/", so later code can append names by plain concatenation, e.g.
    // programDir + "vrlcore".
    programDir = root.filePath("Vorlane VRL") + "/";
    appDir = programDir + "update/";
    outsideDir = root.filePath("outside") + "/";
    QDir().mkpath(appDir);
    QDir().mkpath(outsideDir);
    writeFile(outsideDir + "keep.txt", "outside the folders");
    writeFile(appDir + "vrlUpdate", "#!/bin/sh\n# stand-in of the running program\n");
    // These flags give mode 0755: read, write and execute for the owner, read and execute for
    // group and others.
    QFile::setPermissions(appDir + "vrlUpdate", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    auto &registry = RegistryStore::instance();
    registry.writeString("HKEY_CURRENT_USER", "Software\\Kalvern Software\\Vorlane VRL\\", "CurrentPath", programDir);
    // Removing the value means no scenario inherits a self-update record that an earlier test left
    // in the shared store.
    registry.deleteValue("HKEY_CURRENT_USER", "Software\\Kalvern Software\\Vorlane VRL\\Update", "LastSelfUpdate");
}

void UpdateScenario::writeFile(const QString &path, const QByteArray &bytes) const
{
    // Missing parent folders are created first, so a nested path such as "Temples/Version.info"
    // needs only one call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFileAtomically(path, bytes);
}

void UpdateScenario::setList(const QString &text)
{
    // Splitting and rejoining normalises the line ends before the text is encoded, so tests can
    // write lists with plain "\n".
    server.setBody("/updates/list.lst", toCp1251(joinLines(splitLines(text))));
}

updater::UpdaterSettings UpdateScenario::settings(const QStringList &arguments) const
{
    updater::UpdaterSettings s;
    s.baseUrl = server.baseUrl();
    s.agent = "Test Agent";
    s.appDir = appDir;
    s.programFile = appDir + "vrlUpdate";
    s.arguments = arguments;
    s.designerProgram = designerProgram;
    return s;
}

QString UpdateScenario::privateDesignerName()
{
    // The counter is shared by every call in the process, and the process id is added to it, so
    // two calls, or two test processes running at once, get different names.
    static int count = 0;
    return QStringLiteral("Vorlane VRL test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
}

std::unique_ptr<updater::UpdateWindow> UpdateScenario::makeWindow(const QStringList &arguments)
{
    auto w = std::make_unique<updater::UpdateWindow>(settings(arguments));
    // In the hooks below, no folder is ever chosen, any choice asked for is answered with Abort,
    // quitting is only counted, and pauses return at once.
    w->chooseFolder = [] { return QString(); };
    w->showMessage = [this](const QString &text) { messages << text; };
    w->askChoice = [](const QString &, const QString &) { return updater::InstallUi::Choice::Abort; };
    // Records the program and its arguments and reports success without starting anything; the
    // third argument is ignored.
    w->startProgram = [this](const QString &program, const QStringList &args, const QString &) {
        started << (QStringList{program} + args);
        return true;
    };
    w->quitProgram = [this] { ++quits; };
    w->pause = [](int) {};
    // The designer check is replaced only when realProcessCheck is false; otherwise the window's
    // own check runs.
    if (!realProcessCheck)
        w->designerRunning = [] { return false; };
    // The hooks are assigned before create(), so anything create() triggers already goes through
    // the replacements.
    w->create();
    return w;
}

QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> out;
    // Hidden and System are included so dot-files and special entries also count in comparisons.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        const QString rel = base.relativeFilePath(fi.filePath());
        // Links are recorded by target with a leading "@" and are not descended into. Folders get
        // a trailing "/" and empty content, so a file and a folder of the same name compare as
        // different.
        if (fi.isSymLink())
            out.insert(rel, "@" + fi.symLinkTarget().toUtf8());
        else if (fi.isDir())
            out.insert(rel + "/", {});
        else
            out.insert(rel, contentOf(fi.filePath()));
    }
    return out;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file reads as "<missing>", so comparisons still show it instead of
    // failing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

unsigned modeOf(const QString &path)
{
    struct stat st{};
    // Only the low twelve bits are kept: permissions plus setuid, setgid and sticky. A regular
    // file with st_mode 0100750 gives 0750; a failed stat gives 0.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

QByteArray zipBytes(const QList<ZipFixtureEntry> &entries)
{
    // The archive goes into a temporary folder that is deleted when tmp leaves scope, after its
    // bytes have been read.
    QTemporaryDir tmp;
    writeTestZip(tmp.filePath("x.zip"), entries);
    return contentOf(tmp.filePath("x.zip"));
}

QString sha256Hex(const QByteArray &bytes)
{
    // The hash comes out as lowercase hex, the form used in the lists' sha256= lines.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace vrl::test
