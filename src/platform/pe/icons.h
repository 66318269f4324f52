#pragma once
// Icon files (.ico) and the icon groups of Windows images.
#include "platform/pe/peimage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace vrl::pe {

struct IconImage {
    uint8_t width = 0, height = 0, colorCount = 0, reserved = 0;
    uint16_t planes = 0, bitCount = 0;
    QByteArray data;   // a BMP image without file header, or a PNG file
};

struct IconFile {
    QList<IconImage> images;
};

// Throws EInvalidIcon with the reason when the bytes are no icon file with at least one image.
IconFile parseIco(const QByteArray &bytes);
// As parseIco, with the file named in the message.
IconFile parseIcoFile(const QByteArray &bytes, const QString &path);
// EFOpenError when unreadable; EInvalidIcon naming the file when it is no icon file.
IconFile loadIco(const QString &path);
// The .ico file: directory, then the images in order.
QByteArray icoBytes(const IconFile &icon);
// A group icon resource (GRPICONDIR) naming the images by the given RT_ICON ids.
QByteArray groupIconBytes(const IconFile &icon, const QList<uint16_t> &ids);

// The resources with every MAINICON group (any language) replaced by one group under language 0
// holding the icon's images; the old groups' images are dropped unless another group uses them.
QList<ResourceEntry> withMainIcon(const QList<ResourceEntry> &resources, const IconFile &icon);

// The first icon group of the resources as an .ico file; EInvalidImage when there is none or
// its images are missing.
QByteArray firstIconGroupAsIco(const QList<ResourceEntry> &resources);

// Replaces the MAINICON group of the program file with the icons of the icon file and writes
// the program atomically. Any failure raises (EFOpenError, EInvalidIcon, EInvalidImage,
// EFCreateError) and leaves the program as it was.
void replaceExeIcon(const QString &programFile, const QString &iconFile);

// The first icon of a file as .ico bytes: a file whose extension is exactly ".ico" is checked
// and returned as it is; from any other file the first icon group of a Windows image is
// extracted (an icon file under another extension is taken as it is, as the system does).
QByteArray firstIconOfFile(const QString &path);

// A 32-bit colour icon image of size x size pixels from ARGB values (0xAARRGGBB) per pixel.
IconImage makeIconImage(int size, const std::function<uint32_t(int x, int y)> &pixel);

} // namespace vrl::pe
