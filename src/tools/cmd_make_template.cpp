// vrltool make-template SRCDIR DEMOSDIR NAME [--program-dir DIR]: a template of the gallery
// made from a project kept as text. A copy of SRCDIR has every drawing X.svg turned into the
// picture X (the format from X's extension; an .ico gets images of 32 and 16 pixels), every form
// saved again as the designer saves it (both copies, the build copy through the program
// folder's pre-pass), and is packed as DEMOSDIR/NAME.vln; DEMOSDIR/NAME.jpg is the picture of
// its first form as "Сохранить как шаблон" takes it.
#include "designer/project/projectcommands.h"
#include "designer/surface/designsurface.h"
#include "platform/filegate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/pe/icons.h"
#include "platform/shellfiles.h"
#include "projectfiles/packedproject.h"
#include "text/exceptions.h"
#include "tools/command.h"
#include "tools/designersession.h"
#include "tools/projectfolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

namespace {

using namespace vrl;

QImage readDrawing(const QString &svg, QSize size = {})
{
    QImageReader reader(svg, "svg");
    if (size.isValid())
        reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        throw EReadError(readErrorMessage(svg, reader.errorString()));
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray iconOf(const QString &svg)
{
    pe::IconFile icon;
    for (const int size : {32, 16}) {
        const QImage image = readDrawing(svg, QSize(size, size));
        icon.images << pe::makeIconImage(size, [&image](int x, int y) { return uint32_t(image.pixel(x, y)); });
    }
    return pe::icoBytes(icon);
}

QByteArray pictureOf(const QString &svg, const QByteArray &format)
{
    QImage image = readDrawing(svg);
    if (!QImageWriter::supportedImageFormats().contains(format))
        throw EFCreateError(createErrorMessage(svg, QStringLiteral("no picture format ") + QString::fromLatin1(format)));
    // Formats without transparency get the drawing on white.
    if (format == "jpg" || format == "jpeg" || format == "bmp") {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "jpg" || format == "jpeg")
        writer.setQuality(95);
    if (!writer.write(image))
        throw EFCreateError(createErrorMessage(svg, writer.errorString()));
    return bytes;
}

constexpr char kScratchName[] = "vrltool-template-";

Why scratchWhy()
{
    return Why::ownName(QStringLiteral("рабочая копия, которую делает make-template"),
                        {QLatin1String(kScratchName) + QStringLiteral("??????")});
}

// Every X.svg below the folder becomes X and is removed.
void renderDrawings(const QString &folder)
{
    for (const QString &svg : listFilesRecursive(folder, {QStringLiteral("*.svg")})) {
        const QString target = svg.chopped(4);
        const QByteArray format = QFileInfo(target).suffix().toLower().toLatin1();
        if (format.isEmpty())
            throw EFCreateError(createErrorMessage(
                svg, QStringLiteral("a drawing is named after the picture it becomes, such as logo.png.svg")));
        writeFileAtomically(target, format == "ico" ? iconOf(svg) : pictureOf(svg, format));
        // The drawing lies in this command's own scratch copy of the project.
        if (const GateResult gone = gate::removeFile(svg, scratchWhy()); !gone)
            throw EFCreateError(gone.message);
    }
}

QByteArray firstFormPicture(const QString &projectDir)
{
    RecordFormIoAdapter io;
    tool::openProjectRecord(projectDir, io);
    if (io.formNames.isEmpty())
        throw EFOpenError(QStringLiteral("The project has no forms: ") + projectDir);
    TForm2 surface(nullptr);
    LoadProjectForm(surface, io, io.formNames.first());
    // A form larger than a picture is taken of gives none; it is not even shown, since its
    // window alone would take gigabytes.
    QByteArray picture;
    if (FitsTemplatePicture(surface.size())) {
        surface.show();
        picture = CaptureTemplatePicture(&surface);
    }
    if (picture.isEmpty())
        throw EFCreateError(QStringLiteral("Картинку формы \"%1\" (%2 x %3) сделать нельзя: форма слишком велика.")
                                .arg(io.formNames.first())
                                .arg(surface.width())
                                .arg(surface.height()));
    return picture;
}

int makeTemplate(const QStringList &args)
{
    const auto arguments = tool::parseToolArguments(args, {QStringLiteral("--program-dir")});
    if (!arguments || arguments->positional.size() != 3 || !isPlainName(arguments->positional[2])) {
        tool::writeErr(QStringLiteral("usage: vrltool make-template SRCDIR DEMOSDIR NAME [--program-dir DIR]\n"));
        return 2;
    }
    const QString source = arguments->positional[0], demos = arguments->positional[1],
                  name = arguments->positional[2];
    if (!QFileInfo(source).isDir()) {
        tool::writeErr(QStringLiteral("vrltool make-template: no project folder %1\n").arg(source));
        return 1;
    }
    QTemporaryDir scratch(joinPath(QDir::tempPath(), QLatin1String(kScratchName) + QStringLiteral("XXXXXX")));
    const QString project = withTrailingSlash(joinPath(scratch.path(), QStringLiteral("project")));
    if (!scratch.isValid() || !shellCopy(withoutTrailingSlash(QFileInfo(source).absoluteFilePath()), withoutTrailingSlash(project))) {
        tool::writeErr(QStringLiteral("vrltool make-template: cannot copy %1\n").arg(source));
        return 1;
    }
    renderDrawings(project);
    tool::resaveProjectForms(project, {}, tool::programDirOf(*arguments));
    const QByteArray packed = packProjectFolder(project).SaveToStream().value_or(QByteArray());
    const QByteArray picture = firstFormPicture(project);
    QDir().mkpath(demos);
    writeFileAtomically(joinPath(demos, name + QStringLiteral(".vln")), packed);
    writeFileAtomically(joinPath(demos, name + QStringLiteral(".jpg")), picture);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("make-template", "SRCDIR DEMOSDIR NAME [--program-dir DIR]  (a gallery template from a project in text)",
                 vrl::tool::AppKind::Gui, makeTemplate)
