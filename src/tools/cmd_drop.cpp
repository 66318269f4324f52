// vrltool drop PROJECTDIR FORM KIND PATH [--at X Y]: PATH dropped on the designer.
//   KIND menu      prints the menu the designer shows for PATH: dnd_Folders, dnd_Icons,
//                  dnd_Images, or link (a link label is made at once)
//   KIND image, button, album, link, icon, main-cursor, hand-cursor
//                  the designer started offscreen on the project, FORM shown, the action of
//                  that menu item done at X, Y of the surface (0, 0 by default), the files
//                  copied and the form saved (with Temp/Project.cfg); prints the new object's
//                  name and each script line it got, or for cursors the stored cursor and for
//                  the icon the project's icon file.
// A refused name: its message on standard error, exit 1, nothing made, copied or saved. The
// program folder is a temporary copy of the assembled one.
#include "designer/shell/application.h"
#include "common/modalhook.h"
#include "designer/formio/formbridge.h"
#include "designer/messages.h"
#include "designer/resources/droppedfiles.h"
#include "designer/shell/mainwindow.h"
#include "designer/shell/startup.h"
#include "designer/surface/designglobals.h"
#include "objects/designobject.h"
#include "platform/paths.h"
#include "platform/shellfiles.h"
#include "projectfiles/projectconfig.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "tools/command.h"
#include "tools/designersession.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using vrl::tool::writeErr;
using vrl::tool::writeOut;

constexpr char kUsage[] = "usage: vrltool drop PROJECTDIR FORM KIND PATH [--at X Y]\n"
                          "  KIND: menu, image, button, album, link, icon, main-cursor, hand-cursor\n";

void line(const QString &text)
{
    writeOut(text.toUtf8() + '\n');
}

using vrl::tool::Refusal;

// Does the action; prints what it made.
void act(const QString &kind, const QString &path)
{
    vrl::DroppedFiles &drops = *vrl::FileDrops;
    QWidget *made = nullptr;
    if (kind == QLatin1String("image"))
        made = drops.DropImage(path);
    else if (kind == QLatin1String("button"))
        made = drops.DropSkinButton(path);
    else if (kind == QLatin1String("album"))
        made = drops.DropAlbomImage(path);
    else if (kind == QLatin1String("link"))
        made = drops.DropLabelLink(path);
    else if (kind == QLatin1String("icon"))
        drops.DropProgramIcon(path);
    else if (kind == QLatin1String("main-cursor"))
        drops.DropMainCursor(path);
    else
        drops.DropHandCursor(path);
    if (auto *design = dynamic_cast<vrl::DesignObject *>(made)) {
        line(made->objectName());
        for (vrl::ScriptEvent event : {vrl::ScriptEvent::CodeList, vrl::ScriptEvent::CodeCreate})
            for (const QString &script : design->scriptList(event))
                line(script);
    }
    const vrl::ProjectSettings &settings = vrl::Form1->forms().io().project;
    if (kind == QLatin1String("main-cursor"))
        line(settings.Cursors.CursorName);
    else if (kind == QLatin1String("hand-cursor"))
        line(settings.Cursors.HandName);
    else if (kind == QLatin1String("icon"))
        line(QStringLiteral("Temp\\Project.ico"));
}

int drop(const QStringList &args)
{
    QStringList positional;
    QPoint at;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--at")) {
            bool okX = false, okY = false;
            if (i + 2 >= args.size()) {
                writeErr(QLatin1String(kUsage));
                return 2;
            }
            at = QPoint(vrl::clampCoordinate(args[i + 1].toInt(&okX)), vrl::clampCoordinate(args[i + 2].toInt(&okY)));
            if (!okX || !okY) {
                writeErr(QLatin1String(kUsage));
                return 2;
            }
            i += 2;
        } else {
            positional << args[i];
        }
    }
    static const QStringList kinds{"menu", "image", "button", "album", "link", "icon", "main-cursor", "hand-cursor"};
    if (positional.size() != 4 || !kinds.contains(positional[2])) {
        writeErr(QLatin1String(kUsage));
        return 2;
    }
    const QString projectDir = vrl::withTrailingSlash(QDir(positional[0]).absolutePath());
    const QString form = positional[1];
    const QString kind = positional[2];
    // Paths are taken whole, as the drop gives them.
    const QString path = QFileInfo(positional[3]).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        writeErr(QStringLiteral("vrltool drop: nothing at \"%1\"\n").arg(positional[3]));
        return 1;
    }
    if (kind == QLatin1String("menu")) {
        line(vrl::DropMenuName(path));
        return 0;
    }
    if (!QFileInfo(projectDir).isDir()) {
        writeErr(QStringLiteral("vrltool drop: no project folder \"%1\"\n").arg(positional[0]));
        return 1;
    }

    // Nothing is written into the assembled program folder, nor into the user's registry.
    QTemporaryDir work;
    const QString programDir = vrl::tool::scratchProgramFolder(work.path());
    if (programDir.isEmpty()) {
        writeErr(QStringLiteral("vrltool drop: cannot copy the program folder %1\n").arg(QStringLiteral(VRL_DIST_DIR)));
        return 1;
    }

    QStringList failures;
    vrl::messageBoxHook = [&failures](const QString &, const QString &text, QMessageBox::StandardButtons) {
        failures << text;
        return QMessageBox::No;
    };
    vrl::ApplicationExceptionHandler = [&failures](const QString &message) { failures << message; };
    vrl::modalHook = [](QDialog &dialog) { dialog.reject(); };

    const QString list = vrl::resolveCaseInsensitive(projectDir, vrl::kProjectFormListFile);
    int rc = 0;
    if (vrl::runStartup(vrl::joinPath(programDir, QStringLiteral("Vorlane VRL")), {list}) != vrl::StartupResult::Running) {
        writeErr(QStringLiteral("vrltool drop: the designer did not start: %1\n").arg(failures.join(u' ')));
        rc = 1;
    } else {
        rc = vrl::tool::runRefusable(QStringLiteral("drop"), [&] {
            if (!failures.isEmpty())
                throw Refusal{failures.join(u'\n')};
            vrl::tool::showProjectForm(form);
            vrl::SurfaceMousePos = at;
            vrl::DroppedFilePath = path;
            act(kind, path);
            QApplication::processEvents();
            if (!failures.isEmpty())
                throw Refusal{failures.join(u'\n')};
            vrl::tool::saveShownForm();
        });
    }
    vrl::tool::endDesignerCommand();
    return rc;
}

} // namespace

VRL_TOOL_COMMAND("drop", "PROJECTDIR FORM KIND PATH [--at X Y]  (KIND menu prints the drop menu; image, button, "
                         "album, link, icon, main-cursor, hand-cursor do it on FORM and save)",
                 vrl::tool::AppKind::Gui, drop)
