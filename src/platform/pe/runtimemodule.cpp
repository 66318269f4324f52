/*
 * Builds a small 32-bit program image whose resources are an icon group in three sizes and a
 * version resource, and gives the same icon as an .ico file. iconPixel draws the icon pixel by
 * pixel. The version text is split into four numbers, which feed both the fixed version block and
 * the version strings.
 */
#include "platform/pe/runtimemodule.h"

#include "platform/pe/icons.h"
#include "platform/pe/pewriter.h"
#include "platform/pe/versionresource.h"

#include <QStringList>

#include <cmath>

namespace vrl::pe {

namespace {

// A blue tile with a white "V".
uint32_t iconPixel(int size, int x, int y)
{
    // A border of size/16 pixels stays fully transparent: 1 pixel at size 16, 3 at size 48.
    const int margin = size / 16;
    if (x < margin || y < margin || x >= size - margin || y >= size - margin)
        return 0x00000000;
    // The V is two strokes of half-width 0.09 in relative coordinates, between v 0.2 and 0.82. The
    // left stroke's centre runs from u 0.22 to 0.50 and the right one's from 0.78 to 0.50. At size
    // 32, pixel (8,8) has u = v = 0.25 and the left centre at about 0.243, so it is white.
    const double u = double(x) / size, v = double(y) / size;
    const double stroke = 0.09;
    const bool inV = v > 0.2 && v < 0.82 && (std::abs(u - (0.22 + 0.28 * (v - 0.2) / 0.62)) < stroke
                                              || std::abs(u - (0.78 - 0.28 * (v - 0.2) / 0.62)) < stroke);
    return inV ? 0xFFFFFFFF : 0xFF1E5AA8;
}

IconFile icon()
{
    IconFile file;
    for (int size : {16, 32, 48})
        file.images.append(makeIconImage(size, [size](int x, int y) { return iconPixel(size, x, y); }));
    return file;
}

} // namespace

QByteArray runtimeModuleIcon()
{
    return icoBytes(icon());
}

QByteArray makeRuntimeModule(const QString &versionText)
{
    uint16_t parts[4] = {0, 0, 0, 0};
    const QStringList texts = versionText.split(QLatin1Char('.'));
    // Parts past the fourth are ignored, and toUShort gives 0 for text that is not a number or is
    // out of range, so "2.5" makes 2.5.0.0.
    for (int i = 0; i < 4 && i < texts.size(); ++i)
        parts[i] = texts[i].toUShort();
    const QString version = QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
    const FixedFileInfo info = makeFixedFileInfo(parts[0], parts[1], parts[2], parts[3]);
    const QByteArray versionRes = buildVersionResource(info, {
        {QStringLiteral("CompanyName"), QStringLiteral("Kalvern Software")},
        {QStringLiteral("FileDescription"), QStringLiteral("Vorlane VRL runtime module (stand-in)")},
        {QStringLiteral("FileVersion"), version},
        {QStringLiteral("InternalName"), QStringLiteral("run")},
        {QStringLiteral("OriginalFilename"), QStringLiteral("run.dll")},
        {QStringLiteral("ProductName"), QStringLiteral("Vorlane VRL")},
        {QStringLiteral("ProductVersion"), version},
    });
    QList<ResourceEntry> resources = withMainIcon({}, icon());
    // The version resource has type 16, name 1, and language and code page 0.
    resources.append(ResourceEntry{ResId::number(RT_VERSION), ResId::number(1), 0, 0, versionRes});
    return writeMinimalPe32(resources);
}

} // namespace vrl::pe
