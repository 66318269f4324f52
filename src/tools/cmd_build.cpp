// vrltool build PROJECTDIR [--program-dir DIR]: builds the project folder into its Menu.exe as
// the designer's compile command does, printing the log lines. The settings come from the
// project's Temp/Project.cfg; the program folder defaults to the one the build assembled. A
// form's build copy that a broken-off save left older than its design copy is made again first.
#include "builder/envfolders.h"
#include "builder/exebuilder.h"
#include "builder/prebuild.h"
#include "builder/projectbuild.h"
#include "designer/formio/offscreenform.h"
#include "platform/paths.h"
#include "tools/command.h"
#include "tools/projectfolder.h"

#include <QDir>
#include <QFileInfo>

#ifndef VRL_DIST_DIR
#define VRL_DIST_DIR ""
#endif

namespace {

int build(const QStringList &args)
{
    QString programDir = QStringLiteral(VRL_DIST_DIR);
    QStringList positional;
    bool badOption = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--program-dir") && i + 1 < args.size())
            programDir = args[++i];
        else if (args[i].startsWith(QLatin1String("--")))
            badOption = true;
        else
            positional.append(args[i]);
    }
    if (badOption || positional.size() != 1 || programDir.isEmpty()) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool build PROJECTDIR [--program-dir DIR]\n"));
        return 2;
    }
    QString projectDir = positional.first();
    if (!QFileInfo(projectDir).isDir()) {
        vrl::tool::writeErr(QStringLiteral("vrltool build: no project folder %1\n").arg(projectDir));
        return 1;
    }
    projectDir = vrl::withTrailingSlash(QDir(projectDir).absolutePath());
    programDir = vrl::withTrailingSlash(QDir(programDir).absolutePath());

    vrl::ExeBuilder builder = vrl::builderForProjectFolder(projectDir, programDir);
    builder.context.logLine = [](const QString &line) { vrl::tool::writeOut((line + u'\n').toUtf8()); };
    vrl::InstallBuildPrePass(programDir);
    builder.context.remakeBuildCopy = [&](const QString &form) {
        vrl::RecordFormIoAdapter io;
        vrl::tool::openProjectRecord(projectDir, io);
        vrl::readVarPath(projectDir, vrl::ProjectEnvironmentFolders());
        vrl::RemakeBuildCopy(io, form);
        for (const QString &line : std::as_const(io.log))
            builder.context.log(line);
    };
    vrl::BuildAttempts = 0;   // as compile-and-run does
    try {
        builder.Compil(QString());
    } catch (const std::exception &e) {
        vrl::tool::writeOut((QString::fromUtf8(e.what()) + u'\n').toUtf8());
        return 1;
    }
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("build", "PROJECTDIR [--program-dir DIR]", vrl::tool::AppKind::Gui, build)
