/*
 * Finds the help file of the interface language and hands it to the desktop to open.
 */
#include "common/helpfile.h"

#include "common/messages.h"
#include "common/runstate.h"
#include "platform/desktop.h"
#include "platform/paths.h"

#include <QFileInfo>

namespace vrl {

QString HelpFilePath()
{
    // Each step resolves one name in the folder found so far: "Language" under ProgramDir, then
    // LanguageName under that, then Help.chm.
    const QString language =
        resolveCaseInsensitive(resolveCaseInsensitive(ProgramDir, QStringLiteral("Language")), LanguageName);
    return resolveCaseInsensitive(language, QStringLiteral("Help.chm"));
}

void OpenHelpFile(QWidget *parent)
{
    const QString file = HelpFilePath();
    // A missing file only adds the warning; the open request below is made either way.
    if (!QFileInfo(file).isFile())
        messageBox(parent, QStringLiteral("Vorlane VRL"), QStringLiteral("Help not found!"), QMessageBox::Ok,
                   QMessageBox::Warning);
    // A refusal of the desktop is not reported beyond the message.
    openWithDesktop(file);
}

} // namespace vrl
