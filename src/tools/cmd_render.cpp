// vrltool render PROJECTDIR FORM OUT.png: the form FORM of the project folder loaded onto a
// design surface offscreen, as the designer loads it when the form is switched to, and that
// surface drawn as the designer shows it (its colour, the grid of the project's step, the
// objects with their pictures and captions) into a PNG of the surface's size. The project
// folder is only read; what the load tells of files it could not take goes to standard error.
#include "designer/formio/offscreenform.h"
#include "designer/surface/designsurface.h"
#include "platform/files.h"
#include "text/casefold.h"
#include "tools/command.h"
#include "tools/designersession.h"
#include "tools/projectfolder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace {

using vrl::tool::Refusal;

#define VRL_RENDER_USAGE "PROJECTDIR FORM OUT.png  (the form drawn as the design surface shows it, a PNG of its size)"

// The form as the project's list spells it; a Refusal when the list has no such form.
QString listedForm(const vrl::RecordFormIoAdapter &io, const QString &form)
{
    for (const QString &name : io.formNames)
        if (vrl::sameText(name, form))
            return name;
    throw Refusal{QStringLiteral("the project has no form \"%1\"").arg(form)};
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw Refusal{QStringLiteral("the picture of the form could not be made")};
    return bytes;
}

void render(const QString &projectDir, const QString &form, const QString &out)
{
    if (!QFileInfo(projectDir).isDir())
        throw Refusal{QStringLiteral("no project folder \"%1\"").arg(projectDir)};
    vrl::RecordFormIoAdapter io;
    vrl::tool::openProjectRecord(projectDir, io);
    vrl::TForm2 surface(nullptr);
    vrl::LoadProjectForm(surface, io, listedForm(io, form));
    // The surface is drawn as a window of its own draws itself: background, grid, objects.
    surface.ensurePolished();
    QImage image(surface.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        surface.render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    vrl::writeFileAtomically(out, pngOf(image));
    if (!io.log.isEmpty())
        vrl::tool::writeErr(io.log.join(u'\n') + u'\n');
}

int runRender(const QStringList &args)
{
    if (args.size() != 3 || args.contains(QString()) || !args[2].endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool render " VRL_RENDER_USAGE "\n"));
        return 2;
    }
    return vrl::tool::runRefusable(QStringLiteral("render"), [&] { render(args[0], args[1], args[2]); });
}

} // namespace

VRL_TOOL_COMMAND("render", VRL_RENDER_USAGE, vrl::tool::AppKind::Gui, runRender)
