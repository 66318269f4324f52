/*
 * Builds, in a temporary folder, the program folder and project folder that build tests run
 * against, plus helpers to write and read files, build tagged records and CR LF text, and run
 * outside programs. The constructor fills the program folder first, then registers the environment
 * folder, then sets the build's program folder and resets its constants before writing the build
 * copies, because buildCopy runs the build pre-pass over each script. writeConfig can be called
 * again to rewrite the project settings, and installPacker adds a shell-script packer when a test
 * asks for one.
 */
#include "build_fixture.h"

#include "builder/envfolders.h"
#include "builder/prebuild.h"
#include "platform/pe/icons.h"
#include "platform/pe/runtimemodule.h"
#include "projectfiles/virtualinifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vrl::test {

void BuildFixture::put(const QString &path, const QByteArray &bytes)
{
    // Making the parent folder first lets callers name files in folders that do not exist yet,
    // such as "Temples/DefScripts/def.vlnsc".
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure just like a failed open, and qFatal stops the run so no
    // test goes on with a missing file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray record(const QByteArray &name, const QByteArray &data)
{
    QByteArray upper = name;
    // Only the ASCII letters a..z are raised, byte by byte, so name "ab1" gives "SO!#AB1", 0xB6,
    // the data, then "EO!#AB1".
    for (char &c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return "SO!#" + upper + "\xB6" + data + "EO!#" + upper;
}

QByteArray crlfLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines)
        out += line.toLatin1() + "\r\n";
    return out;
}

ProcessResult runProgram(const QString &program, const QStringList &args, int timeoutMs)
{
    ProcessResult r;
    // A bare name with no '/' is looked up on PATH first, so a missing tool gives a readable error
    // with exitCode left at -1.
    if (!program.contains(u'/') && QStandardPaths::findExecutable(program).isEmpty()) {
        r.err = (program + " is not installed (scripts/setup installs it)").toUtf8();
        return r;
    }
    QProcess p;
    p.start(program, args);
    // On timeout the process is killed and only the error text is set, so exitCode stays -1 and
    // out stays empty.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        r.err = (program + " did not finish within " + QString::number(timeoutMs) + " ms").toUtf8();
        return r;
    }
    // A crashed process reports -1 whatever exit code Qt holds.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

namespace {

// What a save writes as the build copy of a form: the event script as the build compiles it,
// under the object's section.
QByteArray buildCopy(const QString &formName, QStringList script)
{
    // The script is taken by value, so the pre-pass rewrites only this copy.
    PrepareBuildCodeList(script);
    TVirtualIniFile ini;
    ini.writeString(QStringLiteral("main"), QStringLiteral("Caption"), formName);
    ini.writeInteger(QStringLiteral("main"), QStringLiteral("obj_count"), 1);
    WriteIniList(ini, QStringLiteral("obj_1"), QStringLiteral("CodeList"), script);
    return ini.saveToBytes();
}

} // namespace

BuildFixture::BuildFixture()
{
    // The two main folders end with '/' so program() and project() can join by plain
    // concatenation. sourceDir has no trailing slash.
    programDir = tmp.filePath(QStringLiteral("prog")) + u'/';
    projectDir = tmp.filePath(QStringLiteral("project")) + u'/';
    sourceDir = tmp.filePath(QStringLiteral("src/Pics"));

    // The program folder.
    put(program("Run.dll"), pe::makeRuntimeModule(QStringLiteral("4.0.1.7")));
    // The shipped Consts.lst from the source tree's data folder is copied so the pre-pass finds
    // the real constants.
    QFile consts(QStringLiteral(VRL_DATA_DIR "/Temples/Consts.lst"));
    consts.open(QIODevice::ReadOnly);
    put(program("Temples/Consts.lst"), consts.readAll());
    put(program("Temples/DefScripts/def.vlnsc"), "proc Def()\r\n{\r\nMessage(\"def\")\r\n}\r\n");
    put(program("plugins/Pkg/a.dll"), QByteArray("MZ-module-a\0\x01", 14));
    put(program("plugins/Pkg/tool.vlnsc"), "proc Tool()\r\n{\r\n$x=1+2\r\n}\r\n");
    put(program("plugins/Pkg/info.txt"), "A package");
    put(program("Skins/blue.asz"), "skin-bytes");

    // The environment folder, copied into the project as the dialog does.
    put(sourceDir + "/a.png", "picture-a");
    // The environment folder list is shared by the whole process, so it is emptied here to drop
    // names left by an earlier fixture.
    EnvironmentFolders &env = ProjectEnvironmentFolders();
    env = EnvironmentFolders();
    addEnvironmentFolder(projectDir, env, QStringLiteral("Data"), QStringLiteral("Pics"), sourceDir);

    // The project folder.
    put(project("Project.vlnpr"), "MainForm\r\nAbout\r\n\r\n");
    // The constants are read once per run from Temples/Consts.lst below this folder, so both calls
    // must come before buildCopy.
    SetBuildProgramDir(programDir);
    ResetBuildConstants();
    // A save writes the design copy first: a build copy older than it is made again.
    put(project("MainForm.vnf"), "[main]\r\nCaption=\"MainForm\"\r\n[obj_1]\r\nPicFile=\"used.png\"\r\n");
    put(project("About.vnf"), "[main]\r\nCaption=\"About\"\r\n[obj_1]\r\nResFile=\"other\\deep.png\"\r\n");
    put(project("MainForm.vnb"), buildCopy(QStringLiteral("MainForm"),
                                           {QStringLiteral("Run(<Prog_Dir>\\setup.exe)"),
                                            QStringLiteral("Message(\"%Pics%\\a.png\")")}));
    put(project("About.vnb"), buildCopy(QStringLiteral("About"), {QStringLiteral("$s=\"about\"")}));
    // used.png is named by MainForm, cfgpic.bmp by the config's loading image, always.txt by
    // AlwaysToAdd as ALWAYS.TXT, and unused.bin by nothing.
    for (const char *name : {"always.txt", "cfgpic.bmp", "sub/deep.png", "unused.bin", "used.png"})
        put(project(QStringLiteral("Res/") + name), QByteArray("res:") + name);
    put(project("Package/own.vlnsc"), "proc Own()\r\n{\r\n$y=2\r\n}\r\n");
    put(project("Package/RAW.VLNSC"), "proc Raw()\r\n{\r\n}\r\n");
    put(project("Package/sub/data.bin"), QByteArray("\0\x01\x02" "data", 7));

    pe::IconFile ico;
    // The two sizes use different pixel patterns (a 16-pixel checkerboard and a 32-pixel image
    // split at x = 16), so each image can be told apart.
    ico.images.append(pe::makeIconImage(16, [](int x, int y) { return (x + y) % 2 ? 0xFFFF0000u : 0xFF00FF00u; }));
    ico.images.append(pe::makeIconImage(32, [](int x, int) { return x < 16 ? 0xFF0000FFu : 0xFFFFFF00u; }));
    icon = pe::icoBytes(ico);
    put(project("Temp/Project.ico"), icon);
    // The fixture starts with packing off, level 0, and the default filter of true.
    writeConfig(false, 0);
}

void BuildFixture::writeConfig(bool upx, int upxLevel, bool filter) const
{
    TVirtualIniFile ini;
    ini.writeString(QStringLiteral("InfoFile"), QStringLiteral("SkinName"), QStringLiteral("blue.asz"));
    ini.writeString(QStringLiteral("Security"), QStringLiteral("P"), QStringLiteral("secret"));
    ini.writeBool(QStringLiteral("Compil"), QStringLiteral("NotAddNoFixResource"), filter);
    ini.writeInteger(QStringLiteral("Compil"), QStringLiteral("UpxLevel"), upxLevel);
    ini.writeBool(QStringLiteral("Compil"), QStringLiteral("Upx"), upx);
    ini.writeString(QStringLiteral("Loading"), QStringLiteral("Image"), QStringLiteral("cfgpic.bmp"));
    // AlwaysToAdd mixes a missing file with an upper-case name of an existing one. Plugins mixes a
    // real package with a name that leads out of the plugins folder.
    WriteIniList(ini, QStringLiteral("AlwaysToAdd"), QString(),
                 {QStringLiteral("missing.txt"), QStringLiteral("ALWAYS.TXT")});
    WriteIniList(ini, QStringLiteral("Plugins"), QString(), {QStringLiteral("Pkg"), QStringLiteral("../escape")});
    put(project("Temp/Project.cfg"), ini.saveToBytes());
}

void BuildFixture::installPacker() const
{
    const QString packer = program("Temples/upx.exe");
    // The script needs a POSIX shell. It writes each argument on its own line to packer-args.txt
    // beside itself, then sleeps one second.
    put(packer, "#!/bin/sh\n"
                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/packer-args.txt\"\n"
                "sleep 1\n"
                "printf 'UPXMARK' >> \"$3\"\n");
    // The execute bits are added so QProcess can start the script directly.
    QFile::setPermissions(packer, QFile::permissions(packer) | QFile::ExeOwner | QFile::ExeUser);
}

} // namespace vrl::test
