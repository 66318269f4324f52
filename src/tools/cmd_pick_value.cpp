// vrltool pick-value: what the path and value picker puts into its result field.
//   pick-value myfiles PROJECTDIR PATH     an item of "Мои файлы"
//   pick-value resource PROJECTDIR PATH    a node of "Ресурсы"
//   pick-value colour TEXT                 the colour field's text
//   pick-value folder CAPTION              an entry of the folder-constant menu
// Output UTF-8, one line.
#include "platform/paths.h"
#include "scripteditors/selfilesrules.h"
#include "tools/command.h"

namespace {

using vrl::tool::writeErr;
using vrl::tool::writeOut;

constexpr const char *kUsage = "usage: vrltool pick-value myfiles PROJECTDIR PATH | resource PROJECTDIR PATH | "
                               "colour TEXT | folder CAPTION\n";

int runPickValue(const QStringList &args)
{
    const QString kind = args.value(0);
    QString value;
    if ((kind == QLatin1String("myfiles") || kind == QLatin1String("resource")) && args.size() == 3) {
        const QString projectDir = vrl::withTrailingSlash(args[1]);
        value = kind == QLatin1String("myfiles") ? vrl::MyFilesResult(projectDir, args[2])
                                                 : vrl::ResourceResult(projectDir, args[2]);
    } else if (kind == QLatin1String("colour") && args.size() == 2) {
        value = vrl::ColourResult(args[1]);
    } else if (kind == QLatin1String("folder") && args.size() == 2) {
        value = vrl::FolderConstantValue(args[1]);
        if (value.isEmpty()) {
            writeErr(QStringLiteral("no folder constant \"%1\"\n").arg(args[1]));
            return 1;
        }
    } else {
        writeErr(QString::fromLatin1(kUsage));
        return 2;
    }
    writeOut(value.toUtf8() + '\n');
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("pick-value",
                 "myfiles PROJECTDIR PATH | resource PROJECTDIR PATH | colour TEXT | folder CAPTION  (the text the "
                 "path and value picker puts into its result field)",
                 vrl::tool::AppKind::Core, runPickValue)
