/*
 * Builds a scratch folder that links to the program folder's language, packages, runtime module
 * and program file and holds an edited config.ini. It then runs the designer's start-up from that
 * folder, with hooks that print message boxes to standard error.
 */
#include "tools/readingstartup.h"

#include "common/modalhook.h"
#include "designer/designerstate.h"
#include "designer/messages.h"
#include "designer/shell/startup.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "text/exceptions.h"
#include "tools/command.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>

namespace vrl::tool {

namespace {

// Links to what start-up reads, a copy of config.ini with the start windows off.
bool prepareScratchFolder(const QString &programDir, const QString &scratch, const QString &language)
{
    for (const QString &name : {QStringLiteral("Language"), QStringLiteral("plugins"), QStringLiteral("run.dll"),
                                QStringLiteral("Vorlane VRL")}) {
        const QString source = resolveCaseInsensitive(programDir, name);
        // A missing item is skipped. QFile::link does not replace an existing entry, so a scratch
        // folder that already holds these links fails.
        if (QFileInfo::exists(source) && !QFile::link(source, joinPath(scratch, name)))
            return false;
    }
    const QString config = resolveCaseInsensitive(programDir, QLatin1String(kConfigIni));
    const QString copy = joinPath(scratch, QLatin1String(kConfigIni));
    // Without a config.ini in the program folder nothing is copied, and the settings below are
    // written to the copy's path all the same.
    if (QFileInfo::exists(config)) {
        try {
            copyFileAtomically(config, copy);
        } catch (const Exception &) {
            return false;
        }
    }
    IniFile ini(copy);
    ini.writeBool(QStringLiteral("main"), QStringLiteral("temples"), false);
    ini.writeBool(QStringLiteral("main"), QStringLiteral("tips"), false);
    if (!language.isEmpty())
        ini.writeString(QStringLiteral("main"), QStringLiteral("lng"), language);
    return true;
}

} // namespace

ReadingStart startReadingDesigner(const QString &programDir, const QString &scratch, const QString &language)
{
    if (!prepareScratchFolder(programDir, scratch, language))
        return ReadingStart::NoScratch;
    // Unlike scratchProgramFolder, this overwrites any registry file already named in the
    // environment.
    qputenv("VRL_REGISTRY_FILE", QFile::encodeName(joinPath(scratch, QStringLiteral("registry.json"))));
    messageBoxHook = [](const QString &, const QString &text, QMessageBox::StandardButtons) {
        writeErr(text + u'\n');
        // No is returned even when the box does not offer it.
        return QMessageBox::No;
    };
    modalHook = [](QDialog &) {};   // rejected when left open
    return runStartup(joinPath(scratch, QStringLiteral("Vorlane VRL")), {}) == StartupResult::Running
               ? ReadingStart::Running
               : ReadingStart::Stopped;
}

} // namespace vrl::tool
