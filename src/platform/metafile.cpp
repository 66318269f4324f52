/*
 * Turns a WMF or EMF metafile into a QImage. The bytes are classified and every record is checked
 * to lie inside the data. A placeable WMF gets its picture size from its header. libwmf or
 * libemf2svg then converts the file to SVG inside runIsolated's child. Back in the program,
 * QSvgRenderer reads the SVG. An EMF's layout is worked out from the frame in its header and the
 * SVG's view box. The size is checked against QPainter's side limit and QImageReader's allocation
 * limit. Finally the SVG is painted onto a transparent ARGB32 image. Any failure returns a null
 * image, with a message for the user in *error.
 */
#include "platform/metafile.h"

#include "platform/isolatedcall.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>
#include <QtEndian>

#include <cmath>

#include <libwmf/api.h>
#include <libwmf/svg.h>
extern "C" {
#include <emf2svg.h>
}

namespace vrl {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kWmfHeaderSize = 18;
constexpr quint16 kWmfEof = 0x0000;
constexpr quint32 kEmfHeader = 1;
constexpr quint32 kEmfEof = 14;
constexpr qsizetype kEmfHeaderSize = 88;
constexpr quint32 kEmfSignature = 0x464D4520;   // " EMF"
// Pixels per inch of the picture that is made. Sizes given in inches or hundredths of a millimetre
// are scaled by it.
constexpr double kScreenDpi = 96.0;
constexpr int kMostSide = 32767;   // what QPainter draws on

// Little-endian reads at a byte offset. Each caller checks the data's length before calling these.
quint16 u16(const QByteArray &d, qsizetype at) { return qFromLittleEndian<quint16>(d.constData() + at); }
qint16 i16(const QByteArray &d, qsizetype at) { return qFromLittleEndian<qint16>(d.constData() + at); }
quint32 u32(const QByteArray &d, qsizetype at) { return qFromLittleEndian<quint32>(d.constData() + at); }
qint32 i32(const QByteArray &d, qsizetype at) { return qFromLittleEndian<qint32>(d.constData() + at); }

QString damaged() { return QStringLiteral("файл поврежден или не является метафайлом"); }
QString tooLarge() { return QStringLiteral("рисунок слишком большой"); }

// A placeable file starts with kPlaceableKey and must hold its whole 22-byte header.
bool isPlaceable(const QByteArray &d) { return d.size() >= kPlaceableSize && u32(d, 0) == kPlaceableKey; }

bool isWmfHeaderAt(const QByteArray &d, qsizetype at)
{
    if (d.size() < at + kWmfHeaderSize)
        return false;
    const quint16 type = u16(d, at), words = u16(d, at + 2), version = u16(d, at + 4);
    // The type is 1 or 2, the header-size field counts 16-bit words (9 for the 18-byte header),
    // and the version is 0x0100 or 0x0300.
    return (type == 1 || type == 2) && words == kWmfHeaderSize / 2 && (version == 0x0100 || version == 0x0300);
}

bool isEmf(const QByteArray &d)
{
    // An EMF starts with a record of type kEmfHeader and has kEmfSignature at offset 40.
    return d.size() >= kEmfHeaderSize && u32(d, 0) == kEmfHeader && u32(d, 40) == kEmfSignature;
}

// Every record lies inside the file (the libraries are not left to find out). A file may end
// without its end record, as the system's own player allows.
bool wmfRecordsFit(const QByteArray &d, qsizetype header)
{
    // Each record begins with a 32-bit size in 16-bit words and a 16-bit function at offset 4. A
    // size under 3 words cannot hold that much, and a size past the end is refused: with 10 bytes
    // left, 5 words is the most allowed.
    qsizetype at = header + kWmfHeaderSize;
    // Fewer than 6 bytes at the end cannot hold a record head, so they are not checked.
    while (d.size() - at >= 6) {
        const quint32 words = u32(d, at);
        if (words < 3 || words > quint64(d.size() - at) / 2)
            return false;
        if (u16(d, at + 4) == kWmfEof)
            return true;
        at += qsizetype(words) * 2;
    }
    return true;
}

bool emfRecordsFit(const QByteArray &d)
{
    // The header record must cover the fixed 88 bytes, be a multiple of 4 and lie within the data.
    const quint32 headerBytes = u32(d, 4);
    if (headerBytes < kEmfHeaderSize || headerBytes % 4 != 0 || headerBytes > quint64(d.size()))
        return false;
    qsizetype at = 0;
    while (d.size() - at >= 8) {
        // An EMF record gives its size in bytes at offset 4. The size must be at least 8, to cover
        // the type and size fields, and must be a multiple of 4.
        const quint32 bytes = u32(d, at + 4);
        if (bytes < 8 || bytes % 4 != 0 || bytes > quint64(d.size() - at))
            return false;
        if (u32(d, at) == kEmfEof)
            return true;
        at += bytes;
    }
    return true;
}

// Where the drawing goes: the picture's size and the rectangle the SVG is painted into.
struct Layout {
    QSize picture;
    // Where the SVG's view box is painted inside the picture, in picture pixels.
    QRectF target;
    bool sizeFromSvg = false;   // a metafile without a size of its own: the drawing's extent
};

// The page and pixel size given to libwmf's SVG device for a placeable file.
struct WmfBox {
    double left = 0, top = 0, right = 0, bottom = 0;   // in points, as libwmf's device
    unsigned width = 0, height = 0;                   // the picture, in pixels
};

// The picture of a placeable metafile has its bounding box's size at the header's units per
// inch. Its corner is the window's origin (logical 0, 0 unless a record moves it), as the
// system's player has it; libwmf's device counts from there too.
bool placeableLayout(const QByteArray &d, Layout &layout, WmfBox &box)
{
    // The bounding box is in logical units. An empty or inverted box, or zero units per inch,
    // counts as damage.
    const int left = i16(d, 6), top = i16(d, 8), right = i16(d, 10), bottom = i16(d, 12);
    const quint16 inch = u16(d, 14);
    if (right <= left || bottom <= top || inch == 0)
        return false;
    // Example: a box 2880 units wide at 1440 units per inch is 2 inches. That gives 144 points for
    // libwmf and 192 pixels for the picture. qMax keeps each side at least 1 pixel.
    const double toPoints = 72.0 / inch;
    box = {0, 0, (right - left) * toPoints, (bottom - top) * toPoints, 0, 0};
    layout.picture = QSize(qMax(1, qRound((right - left) * kScreenDpi / inch)), qMax(1, qRound((bottom - top) * kScreenDpi / inch)));
    layout.target = QRectF(QPointF(0, 0), QSizeF(layout.picture));
    box.width = unsigned(layout.picture.width());
    box.height = unsigned(layout.picture.height());
    return true;
}

struct EmfRect {
    qint32 left, top, right, bottom;
};

// Reads four little-endian 32-bit values from `at`, in the order left, top, right, bottom.
EmfRect emfRect(const QByteArray &d, qsizetype at) { return {i32(d, at), i32(d, at + 4), i32(d, at + 8), i32(d, at + 12)}; }

// An enhanced metafile's picture is its frame (hundredths of a millimetre) at screen
// resolution. libemf2svg draws only the bounds (the drawn part, in the reference device's
// pixels), so that drawing is placed where the bounds lie within the frame.
QString emfLayout(const QByteArray &d, Layout &layout, const QSizeF &drawing)
{
    // The bounds are at offset 8, in reference-device pixels, and the frame is at offset 24, in
    // hundredths of a millimetre. The device's size in pixels and in millimetres, at offsets 72 to
    // 84, gives pixels per millimetre. When either value is not positive, it falls back to 96 dpi,
    // about 3.78 pixels per millimetre.
    const EmfRect bounds = emfRect(d, 8), frame = emfRect(d, 24);
    const qint32 deviceX = i32(d, 72), deviceY = i32(d, 76), mmX = i32(d, 80), mmY = i32(d, 84);
    const double perMmX = deviceX > 0 && mmX > 0 ? double(deviceX) / mmX : kScreenDpi / 25.4;
    const double perMmY = deviceY > 0 && mmY > 0 ? double(deviceY) / mmY : kScreenDpi / 25.4;
    const double frameW = double(frame.right) - frame.left, frameH = double(frame.bottom) - frame.top;
    if (frameW > 0 && frameH > 0) {
        // A frame 2540 wide (25.4 mm) gives 96 pixels. Both sides are checked against kMostSide
        // before they are rounded into a QSize.
        const double w = frameW * kScreenDpi / 2540.0, h = frameH * kScreenDpi / 2540.0;
        if (w > kMostSide || h > kMostSide)
            return tooLarge();
        layout.picture = QSize(qMax(1, qRound(w)), qMax(1, qRound(h)));
        // sx is picture pixels per device pixel. Example: a picture 96 wide and a frame of 25.4 mm
        // at 4 pixels per millimetre (101.6 device pixels) give sx of about 0.945.
        const double sx = layout.picture.width() / (frameW / 100.0 * perMmX);
        const double sy = layout.picture.height() / (frameH / 100.0 * perMmY);
        const double frameLeft = frame.left / 100.0 * perMmX, frameTop = frame.top / 100.0 * perMmY;
        // The drawing starts where the bounds' corner lies relative to the frame's corner, in
        // device pixels, scaled into the picture. Its size is the SVG's view box, scaled the same
        // way.
        layout.target = QRectF((bounds.left - frameLeft) * sx, (bounds.top - frameTop) * sy, drawing.width() * sx, drawing.height() * sy);
        return QString();
    }
    // No frame: the bounds are the picture.
    const double w = double(bounds.right) - bounds.left + 1, h = double(bounds.bottom) - bounds.top + 1;
    if (w < 1 || h < 1)
        return damaged();
    if (w > kMostSide || h > kMostSide)
        return tooLarge();
    // w and h are whole numbers here (integer differences plus one), so int() loses nothing.
    layout.picture = QSize(int(w), int(h));
    layout.target = QRectF(QPointF(0, 0), drawing);
    return QString();
}

// In the child: libwmf's SVG device. `box` null: the size comes from the drawing's extent.
bool wmfToSvg(const QByteArray &data, const WmfBox *box, std::string &svg)
{
    // wmf_svg_function selects libwmf's SVG output device. The flags ask libwmf to go on past
    // nonfatal problems and to print no error or debug messages.
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    wmfAPI *api = nullptr;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None)
        return false;
    auto *bytes = reinterpret_cast<unsigned char *>(const_cast<char *>(data.constData()));
    // wmf_scan fills bbox with the drawing's extent. That extent is the page when there is no
    // placeable box, and wmf_play is given it as well.
    wmfD_Rect bbox{};
    if (wmf_mem_open(api, bytes, long(data.size())) != wmf_E_None || wmf_scan(api, 0, &bbox) != wmf_E_None)
        return false;
    wmf_svg_t *device = WMF_SVG_GetData(api);
    // The stream collects the SVG text, which wmf_stream_destroy hands back below.
    device->out = wmf_stream_create(api, nullptr);
    device->Description = const_cast<char *>("");
    device->flags |= WMF_SVG_INLINE_IMAGES;
    // A placeable box sets the page and the pixel size from the file's header. Otherwise libwmf's
    // display size at 96 dpi sets the pixels, and the scanned extent is the page.
    if (box) {
        device->bbox.TL.x = float(box->left);
        device->bbox.TL.y = float(box->top);
        device->bbox.BR.x = float(box->right);
        device->bbox.BR.y = float(box->bottom);
        device->width = box->width;
        device->height = box->height;
    } else {
        unsigned int width = 0, height = 0;
        if (wmf_display_size(api, &width, &height, kScreenDpi, kScreenDpi) != wmf_E_None || width == 0 || height == 0)
            return false;
        device->bbox = bbox;
        device->width = width;
        device->height = height;
    }
    if (!device->out || wmf_play(api, 0, &bbox) != wmf_E_None)
        return false;
    char *text = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, device->out, &text, &length);
    if (!text)
        return false;
    svg.assign(text, length);
    return true;   // the child ends here: no clean-up needed
}

// In the child: libemf2svg. The GDI records only: files with the newer records carry them as
// well, and that renderer's support of the newer ones is partial.
bool emfToSvg(const QByteArray &data, std::string &svg)
{
    generatorOptions options{};
    options.nameSpace = const_cast<char *>("");
    options.svgDelimiter = true;
    char *text = nullptr;
    size_t length = 0;
    // A false return or no text counts as a failure. Otherwise the text is copied into the output
    // the parent receives.
    if (!emf2svg(const_cast<char *>(data.constData()), size_t(data.size()), &text, &length, &options) || !text)
        return false;
    svg.assign(text, length);
    return true;
}

// Only TooLarge and TimedOut get messages of their own. Failed and Crashed are reported as a
// damaged file.
QString isolatedFailure(IsolatedResult::Status status)
{
    switch (status) {
    case IsolatedResult::TooLarge:
        return tooLarge();
    case IsolatedResult::TimedOut:
        return QStringLiteral("метафайл не прочитан за отведенное время");
    default:
        return damaged();
    }
}

bool fitsAllocationLimit(const QSize &size)
{
    if (size.width() > kMostSide || size.height() > kMostSide)
        return false;
    // QImageReader's limit is in megabytes, and 0 or less means no limit. At 4 bytes a pixel, a
    // limit of 256 allows at most 8192 × 8192.
    const int mb = QImageReader::allocationLimit();
    return mb <= 0 || qint64(size.width()) * size.height() * 4 <= qint64(mb) * 1024 * 1024;
}

} // namespace

MetafileKind metafileKind(const QByteArray &data)
{
    // A placeable header is tried before a bare WMF header. Data that is neither WMF nor EMF is
    // None.
    if (isPlaceable(data) || isWmfHeaderAt(data, 0))
        return MetafileKind::Wmf;
    if (isEmf(data))
        return MetafileKind::Emf;
    return MetafileKind::None;
}

QImage readMetafile(const QByteArray &data, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    // Painting is refused unless the application object is a QGuiApplication.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return fail(QStringLiteral("метафайл рисуется только в программе с окнами"));

    const MetafileKind kind = metafileKind(data);
    Layout layout;
    std::function<bool(std::string &)> work;
    WmfBox box;
    if (kind == MetafileKind::Wmf) {
        const bool placeable = isPlaceable(data);
        // The WMF header follows the placeable one at byte 22, or else starts the file.
        const qsizetype header = placeable ? kPlaceableSize : 0;
        if (!isWmfHeaderAt(data, header) || !wmfRecordsFit(data, header))
            return fail(damaged());
        if (placeable) {
            if (!placeableLayout(data, layout, box))
                return fail(damaged());
            // The size is checked before conversion, so a placeable picture that is too large
            // never starts the child.
            if (!fitsAllocationLimit(layout.picture))
                return fail(tooLarge());
        } else {
            // A plain WMF has no size of its own, so the picture takes the SVG's default size
            // after conversion.
            layout.sizeFromSvg = true;
        }
        // The work holds data and box by reference. runIsolated runs it and returns before
        // readMetafile does, so both are alive while it runs.
        work = [&data, &box, placeable](std::string &svg) { return wmfToSvg(data, placeable ? &box : nullptr, svg); };
    } else if (kind == MetafileKind::Emf) {
        if (!emfRecordsFit(data))
            return fail(damaged());
        work = [&data](std::string &svg) { return emfToSvg(data, svg); };
    } else {
        return fail(damaged());
    }

    const IsolatedResult converted = runIsolated(work);
    if (converted.status != IsolatedResult::Done)
        return fail(isolatedFailure(converted.status));
    QSvgRenderer renderer(converted.output);
    if (!renderer.isValid())
        return fail(damaged());
    // An EMF's view box is the size of its bounds, which emfLayout needs, so the EMF layout can be
    // made only now.
    const QSizeF drawing = renderer.viewBoxF().size();
    if (kind == MetafileKind::Emf) {
        if (const QString why = emfLayout(data, layout, drawing); !why.isEmpty())
            return fail(why);
    }
    if (layout.sizeFromSvg) {
        layout.picture = renderer.defaultSize();
        layout.target = QRectF(QPointF(0, 0), QSizeF(layout.picture));
    }
    // Checked again because a plain WMF or an EMF gets its size only after conversion.
    if (layout.picture.isEmpty())
        return fail(damaged());
    if (!fitsAllocationLimit(layout.picture))
        return fail(tooLarge());

    QImage picture(layout.picture, QImage::Format_ARGB32_Premultiplied);
    // A null image means the memory for the picture could not be allocated.
    if (picture.isNull())
        return fail(tooLarge());
    // Filled with transparent pixels so that parts the metafile does not draw stay clear.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter, layout.target);
    painter.end();
    return picture;
}

} // namespace vrl
