// Vorlane VRL: the designer.
#include "builder/prebuild.h"
#include "builder/swfprojector.h"
#include "common/lazyicon.h"
#include "designer/dialogs/swftoexe.h"
#include "designer/shell/application.h"
#include "designer/shell/startup.h"
#include "platform/paths.h"

#include <QFileInfo>

int main(int argc, char **argv)
{
    vrl::TApplication app(argc, argv);
    vrl::deferStandardIcons();
    const QString programFile = QCoreApplication::applicationFilePath();
    // The build copy of every form saved from now on is compiled with the build's names put in.
    vrl::InstallBuildPrePass(vrl::withTrailingSlash(QFileInfo(programFile).absolutePath()));
    // The joiner of the SWF dialog lives in the build.
    vrl::SwfProjectorBuilder = vrl::BuildSwfProjector;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (vrl::runStartup(programFile, arguments) == vrl::StartupResult::Stopped)
        return 1;
    return app.exec();
}
