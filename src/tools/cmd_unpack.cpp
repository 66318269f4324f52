// vrltool unpack FILE DIR [--wipe yes|no] [--replace-changed yes|no]: a packed project written
// into DIR as the designer's open writes it, whole beside what DIR holds first and then moved in,
// never through a link; an entry whose name would leave DIR is refused and nothing is written.
// The options answer the open's questions, both "no" unless given: --wipe whether the project
// already in DIR goes (no: the packed one is merged in, its forms under free names, DIR's
// settings kept), --replace-changed whether files of DIR that an incoming file of other content
// would replace are replaced (no: they stay, named on standard error). What a replace broken
// off in DIR left is put right first and told on standard error.
#include "designer/project/loadproject.h"
#include "platform/paths.h"
#include "projectfiles/packedproject.h"
#include "tools/command.h"
#include "tools/designersession.h"

#include <QDir>
#include <QFileInfo>

namespace {

#define VRL_UNPACK_USAGE                                                                                    \
    "FILE DIR [--wipe yes|no] [--replace-changed yes|no]  (a packed project written into a folder as the open " \
    "writes it; both questions answered no unless given)"

int runUnpack(const QStringList &args)
{
    const auto parsed = vrl::tool::parseToolArguments(args, {QStringLiteral("--wipe"), QStringLiteral("--replace-changed")});
    const QString wipe = parsed ? parsed->options.value(QStringLiteral("--wipe"), QStringLiteral("no")) : QString();
    const QString replace = parsed ? parsed->options.value(QStringLiteral("--replace-changed"), QStringLiteral("no")) : QString();
    if (!parsed || parsed->positional.size() != 2 || !vrl::tool::isYesNo(wipe) || !vrl::tool::isYesNo(replace)) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool unpack " VRL_UNPACK_USAGE "\n"));
        return 2;
    }
    const QString folder = vrl::withoutTrailingSlash(QDir(parsed->positional[1]).absolutePath());
    // Read and checked before the folder is touched.
    const vrl::TStreamDirector container = vrl::readPackedProjectFile(parsed->positional[0]);
    vrl::CheckUnpackTargets(container, folder);

    if (const QString told = vrl::RecoverBrokenReplace(folder); !told.isEmpty())
        vrl::tool::writeErr(told + u'\n');
    vrl::UnpackRules rules;
    const bool projectThere = QFileInfo::exists(vrl::joinPath(folder, vrl::kProjectFormListFile));
    rules.replaceProject = projectThere && wipe == QLatin1String("yes");
    rules.keepSettings = projectThere && !rules.replaceProject;
    QStringList kept;
    rules.replaceChanged = [&](const QStringList &changed) {
        if (replace == QLatin1String("yes"))
            return true;
        kept = changed;
        return false;
    };
    vrl::UnpackProject(container, folder, {}, rules);
    if (!kept.isEmpty())
        vrl::tool::writeErr(QStringLiteral("Файлы папки с другим содержимым остались как были (--replace-changed yes "
                                           "заменяет их):\n%1\n")
                                .arg(kept.join(u'\n')));
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("unpack", VRL_UNPACK_USAGE, vrl::tool::AppKind::Core, runUnpack)
