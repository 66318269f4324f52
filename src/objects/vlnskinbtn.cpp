#include "objects/vlnskinbtn.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include "objects/picture.h"
#include "objects/vlnmemo.h"

namespace vrl {

QImage greyCopy(const QImage &image)
{
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            const int g = roundHalfEven(0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c));
            line[x] = qRgb(g, g, g);
        }
    }
    return out;
}

TVLNSkinBtn::TVLNSkinBtn(QWidget *parent)
    : QWidget(parent), DesignObject(this)
{
    setGeometry(20, 20, 153, 30);
}

void TVLNSkinBtn::putSkinImageNum(int v)
{
    if (v < 1 || v > 4)
        throw Exception(QStringLiteral("SkinImageNum is 1..4 number!"));
    m_skinNum = v;
    cut();
}

void TVLNSkinBtn::putPictureNormal(const QPixmap &v)
{
    m_normal = v;
    if (m_autoSize && !v.isNull())
        resize(v.size());
    update();
}

void TVLNSkinBtn::cut()
{
    if (m_skin.isNull())
        return;
    const QImage strip = m_skin.toImage().convertToFormat(QImage::Format_RGB888);
    const int n = m_skinNum;
    const bool vertical = m_skinType == vcl::sitVertical;
    const QSize frame = vertical ? QSize(strip.width(), strip.height() / n)
                                 : QSize(strip.width() / n, strip.height());
    auto frameAt = [&](int k) {
        const QPoint at = vertical ? QPoint(0, k * frame.height()) : QPoint(k * frame.width(), 0);
        return strip.copy(QRect(at, frame));
    };
    const QImage normal = frameAt(0);
    QImage disabled = greyCopy(normal), focused = normal, pressed = normal;
    if (n == 2) {
        pressed = frameAt(1);
    } else if (n == 3) {
        focused = frameAt(1);
        pressed = frameAt(2);
    } else if (n == 4) {
        disabled = frameAt(1);
        focused = frameAt(2);
        pressed = frameAt(3);
    }
    m_focused = QPixmap::fromImage(focused);
    m_pressed = QPixmap::fromImage(pressed);
    m_disabled = QPixmap::fromImage(disabled);
    // The normal picture is transparent in the colour of its bottom-left pixel.
    QImage masked = normal.convertToFormat(QImage::Format_ARGB32);
    if (!masked.isNull()) {
        const QRgb key = masked.pixel(0, masked.height() - 1);
        for (int y = 0; y < masked.height(); ++y)
            for (int x = 0; x < masked.width(); ++x)
                if (masked.pixel(x, y) == key)
                    masked.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    putPictureNormal(QPixmap::fromImage(masked));
}

void TVLNSkinBtn::LoadFromFile(const QString &path)
{
    const QImage image = loadPicture(objectFilePath(path));
    m_skin = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB888));
    cut();
    m_picFile = QFileInfo(objectFilePath(path)).fileName();
}

void TVLNSkinBtn::putResFile(const QString &path)
{
    QString v = path;
    v.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    m_resFile = v;
    const QString local = objectFilePath(v);
    if (v.isEmpty() || !QFileInfo(local).isFile()) {
        m_skin = m_normal = m_focused = m_pressed = m_disabled = QPixmap();
        update();
        return;
    }
    const QImage image = loadPicture(local);
    m_skin = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB888));
    cut();
    m_picFile = QStringLiteral("DKSJHKJHSD8976876.Bmp");
}

void TVLNSkinBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QPixmap pic = m_normal;
    if (!isEnabled())
        pic = m_disabled;
    else if (m_hot && m_down)
        pic = m_pressed;
    else if (m_hot)
        pic = m_focused;
    if (pic.width() == 0 || pic.height() == 0)
        pic = m_normal;
    if (!pic.isNull())
        p.drawPixmap(rect(), pic);
    if (m_caption.isEmpty())
        return;
    QFont f = font();
    TColor color = fontColor();
    QRect r = rect().adjusted(14, 0, -14, 0);
    if (m_down) {
        r.translate(1, 1);
        if (m_downColor != clNone)
            color = m_downColor;
    } else if (m_hot) {
        if (m_hotColor != clNone)
            color = m_hotColor;
        if (m_urlStyle)
            f.setUnderline(true);
        if (m_boldStyle)
            f.setBold(true);
    }
    p.setFont(f);
    p.setPen(toQColor(color));
    const int align = m_alignment == vcl::taCenter ? Qt::AlignHCenter
                      : m_alignment == vcl::taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    p.drawText(r, align | Qt::AlignVCenter | Qt::TextWordWrap, m_caption);
}

void TVLNSkinBtn::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (isEnabled()) {
        m_hot = true;
        update();
    }
}

void TVLNSkinBtn::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (isEnabled()) {
        m_hot = false;
        update();
    }
}

void TVLNSkinBtn::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (isEnabled() && event->button() == Qt::LeftButton) {
        event->accept();
        m_down = m_hot = true;
        update();
    }
}

void TVLNSkinBtn::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isEnabled())
        return;
    if (event->button() == Qt::LeftButton) {
        m_down = false;
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace vrl
