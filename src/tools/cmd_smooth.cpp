// vrltool smooth IN OUT: the template gallery's one-pass smoothing of a picture, written as OUT
// with 24 bits a pixel (the format follows OUT's extension).
#include "designer/project/newproject.h"
#include "platform/files.h"
#include "platform/pictures.h"
#include "tools/command.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace {

int runSmooth(const QStringList &args)
{
    if (args.size() != 2) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool smooth IN OUT\n"));
        return 2;
    }
    QImage picture = vrl::loadPicture(args[0]);
    vrl::SmoothTemplatePicture(picture);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QFileInfo(args[1]).suffix().toLower().toLatin1());
    if (!writer.write(picture)) {
        vrl::tool::writeErr(QStringLiteral("vrltool smooth: cannot write %1: %2\n").arg(args[1], writer.errorString()));
        return 1;
    }
    vrl::writeFileAtomically(args[1], bytes);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("smooth", "IN OUT  (the template picture smoothing, once, 24 bits a pixel)", vrl::tool::AppKind::Core,
                 runSmooth)
