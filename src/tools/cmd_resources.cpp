// The resource routines of a project folder, one answer per line.
//   res-tree PROJECTDIR          the resource editor's tree of PROJECTDIR/Res in build order:
//                                depth, TAB, F (file) or D (folder), TAB, name
//   res-find PROJECTDIR FILE     the file of PROJECTDIR/Res whose content is FILE's, relative
//                                with "\"; an empty line when none is
//   res-unique PROJECTDIR SUFFIX the first free name RFile<n><SUFFIX> of PROJECTDIR/Res
// Names are written in UTF-8 with characters below 0x20 and "\" escaped as \xNN (res-tree).
#include "common/resourcetree.h"
#include "common/runstate.h"
#include "designer/resources/resourcefiles.h"
#include "platform/paths.h"
#include "tools/command.h"

#include <QDir>
#include <QFileInfo>

namespace {

using vrl::tool::writeErr;
using vrl::tool::writeOut;

void line(const QString &text)
{
    writeOut(text.toUtf8() + '\n');
}

// The project folder as the designer keeps it; false (with the message) when there is none.
bool useProject(const QString &command, const QString &folder)
{
    if (!QFileInfo(folder).isDir()) {
        writeErr(QStringLiteral("vrltool %1: no project folder \"%2\"\n").arg(command, folder));
        return false;
    }
    vrl::ProjectDir = vrl::withTrailingSlash(QDir(folder).absolutePath());
    vrl::ResetProjectResDir();
    return true;
}

int resTree(const QStringList &args)
{
    if (args.size() != 1) {
        writeErr(QStringLiteral("usage: vrltool res-tree PROJECTDIR\n"));
        return 2;
    }
    if (!useProject(QStringLiteral("res-tree"), args[0]))
        return 1;
    for (const vrl::ResourceEntry &entry : vrl::ListResourceEntries(vrl::ProjectResDir))
        line(QString::number(entry.depth) + u'\t' + (entry.file ? u'F' : u'D') + u'\t'
             + vrl::tool::escapeControl(entry.name));
    return 0;
}

int resFind(const QStringList &args)
{
    if (args.size() != 2) {
        writeErr(QStringLiteral("usage: vrltool res-find PROJECTDIR FILE\n"));
        return 2;
    }
    if (!useProject(QStringLiteral("res-find"), args[0]))
        return 1;
    if (!QFileInfo(args[1]).isFile()) {
        writeErr(QStringLiteral("vrltool res-find: no file \"%1\"\n").arg(args[1]));
        return 1;
    }
    line(vrl::FindResourceByContent(args[1]));
    return 0;
}

int resUnique(const QStringList &args)
{
    if (args.size() != 2) {
        writeErr(QStringLiteral("usage: vrltool res-unique PROJECTDIR SUFFIX\n"));
        return 2;
    }
    if (!useProject(QStringLiteral("res-unique"), args[0]))
        return 1;
    line(vrl::UniqueResourceName(args[1]));
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("res-tree", "PROJECTDIR  (the resource tree: depth, F or D, name per line)", vrl::tool::AppKind::Core,
                 resTree)
VRL_TOOL_COMMAND("res-find", "PROJECTDIR FILE  (the resource file of the same content, relative; empty when none)",
                 vrl::tool::AppKind::Core, resFind)
VRL_TOOL_COMMAND("res-unique", "PROJECTDIR SUFFIX  (the first free RFile<n><SUFFIX> of the resource folder)",
                 vrl::tool::AppKind::Core, resUnique)
