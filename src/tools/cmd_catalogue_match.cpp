// vrltool catalogue-match [--program-dir DIR] [--project-dir DIR] CATALOGUE LINE...: per LINE
// the row the event editor shows, "caption TAB detail TAB icon TAB form TAB pic32 TAB pic16"
// in UTF-8 (a line matched by no section: "Line: ", the line, -1, f_LineCode, no pictures;
// an empty line: no row). Sections whose Mask cannot be used are named on standard error.
#include "platform/paths.h"
#include "scripteditors/actioncatalogue.h"
#include "tools/command.h"

#include <QDir>
#include <QFileInfo>

namespace {

int catalogueMatch(const QStringList &args)
{
    using namespace vrl::tool;
    vrl::CatalogueFolders folders;
    QStringList positional;
    bool badOption = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if ((arg == QLatin1String("--program-dir") || arg == QLatin1String("--project-dir")) && i + 1 < args.size()) {
            const QString folder = vrl::withTrailingSlash(QDir(args.at(++i)).absolutePath());
            (arg == QLatin1String("--program-dir") ? folders.programDir : folders.projectDir) = folder;
        } else if (arg.startsWith(QLatin1String("--")) && positional.isEmpty()) {
            badOption = true;
        } else {
            positional << arg;
        }
    }
    if (badOption || positional.size() < 2) {
        writeErr(QStringLiteral("usage: vrltool catalogue-match [--program-dir DIR] [--project-dir DIR] CATALOGUE LINE...\n"));
        return 2;
    }
    const QString path = positional.takeFirst();
    if (!QFileInfo(path).isFile()) {
        writeErr(QStringLiteral("vrltool catalogue-match: no catalogue %1\n").arg(path));
        return 1;
    }
    const vrl::ActionCatalogue catalogue = vrl::ActionCatalogue::load(path);
    for (const QString &error : catalogue.errors())
        writeErr(error + u'\n');
    QByteArray out;
    for (const QString &line : std::as_const(positional)) {
        if (vrl::ActionCatalogue::commandLine(line).isEmpty())
            continue;   // an empty line makes no row
        const vrl::CatalogueRow row = catalogue.row(line, folders);
        const QStringList fields = {row.caption, row.detail, QString::number(row.icon), row.form, row.pic32, row.pic16};
        out += fields.join(u'\t').toUtf8() + '\n';
    }
    writeOut(out);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("catalogue-match", "[--program-dir DIR] [--project-dir DIR] CATALOGUE LINE...",
                 vrl::tool::AppKind::Core, catalogueMatch)
