/*
 * Runs the video object: a media player with its own audio output, a placeholder painted while no
 * video plays, and a video surface created by Play. The surface is dropped whenever playback
 * stops, when the object is destroyed, and on Clear and Stop. The player's stopped state triggers
 * the drop, so a stop from any source frees the surface. Volume is stored in hundredths of a
 * decibel and mapped to the player's linear scale. Setting the file clears the player and loads a
 * source only when the local file exists.
 */
#include "objects/vlnvideo.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVideoWidget>

#include <cmath>

#include "objects/mediabackend.h"
#include "objects/vlnmemo.h"

namespace vrl {

namespace {

// Runs as the QWidget base's argument, before the members in the initialiser list are built, so
// the backend preference is set before the player is created; the parent passes through unchanged.
QWidget *preferFfmpegBackend(QWidget *parent)
{
    PreferFfmpegMediaBackend();
    return parent;
}

} // namespace

TVLNVideo::TVLNVideo(QWidget *parent)
    : QWidget(preferFfmpegBackend(parent)), DesignObject(this),
      m_player(new QMediaPlayer(this)), m_audio(AttachAudioOutput(m_player))
{
    // The surface goes when the video stops, whoever stops it.
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        if (state == QMediaPlayer::StoppedState)
            dropVideoSurface();
    });
    // The placeholder draws the object's name, so a rename repaints it.
    connect(this, &QObject::objectNameChanged, this, [this] { update(); });
    putColor(clBlack);
    // Goes through putVolume so the audio output receives its linear level from the start: 10000
    // maps to 0 dB, which is 1.0.
    putVolume(10000);
}

TVLNVideo::~TVLNVideo()
{
    m_player->stop();
    dropVideoSurface();
}

QVideoWidget *TVLNVideo::videoSurface() const
{
    return m_surface.data();
}

void TVLNVideo::showVideoSurface()
{
    // One surface at a time; a second Play keeps the existing one.
    if (m_surface)
        return;
    m_surface = new QVideoWidget(this);
    m_surface->setGeometry(rect());
    m_player->setVideoOutput(m_surface.data());
    m_surface->show();
}

void TVLNVideo::dropVideoSurface()
{
    m_player->setVideoOutput(nullptr);
    // m_surface is a QPointer, so after the delete it reads null, which is what showVideoSurface
    // and videoSurface test; a second call deletes a null pointer, which does nothing.
    delete m_surface.data();
}

void TVLNVideo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_surface)
        m_surface->setGeometry(rect());
}

// The placeholder: a strip of film and the object's name, in a colour that stands out from the
// background.
void TVLNVideo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor back = toQColor(getColor());
    p.fillRect(rect(), back);
    // Light grey ink on a dark background, dark grey on a light one.
    const QColor ink = back.lightnessF() < 0.5 ? QColor(0xD0, 0xD0, 0xD0) : QColor(0x40, 0x40, 0x40);
    p.setRenderHint(QPainter::Antialiasing);

    const QString name = objectName();
    const int textHeight = name.isEmpty() ? 0 : fontMetrics().height();
    // The square side left after a 4-pixel border on each side and room for the name; for example,
    // 100 x 80 with 16-pixel text gives min(92, 56) = 56.
    const int side = qMin(width() - 8, height() - 8 - textHeight);
    // Below 12 pixels the film symbol is skipped and only the name is drawn.
    if (side >= 12) {
        const QRectF strip(0, 0, side, side * 0.7);
        QRectF frame = strip;
        frame.moveCenter(QPointF(width() / 2.0, (height() - textHeight) / 2.0));
        QPainterPath film;
        film.addRoundedRect(frame, side * 0.06, side * 0.06);
        // Sprocket holes along both edges.
        const double hole = side * 0.09, margin = side * 0.05;
        for (int i = 0; i < 5; ++i) {
            // Five holes spread evenly: the first starts at the left margin and the last ends at
            // the right margin.
            const double x = frame.left() + margin + i * (frame.width() - 2 * margin - hole) / 4;
            film.addRect(QRectF(x, frame.top() + margin, hole, hole));
            film.addRect(QRectF(x, frame.bottom() - margin - hole, hole, hole));
        }
        // The picture window between them.
        film.addRect(frame.adjusted(margin * 2, margin * 2 + hole, -margin * 2, -(margin * 2 + hole)));
        // Odd-even filling cuts the holes and the picture window out of the film rectangle, so the
        // background shows through them.
        film.setFillRule(Qt::OddEvenFill);
        p.fillPath(film, ink);
    }
    if (textHeight > 0) {
        p.setPen(ink);
        p.drawText(rect().adjusted(2, 0, -2, -2), Qt::AlignHCenter | Qt::AlignBottom,
                   fontMetrics().elidedText(name, Qt::ElideRight, width() - 4));
    }
}

void TVLNVideo::colorsChanged()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(getColor()));
    setPalette(pal);
    setAutoFillBackground(true);
}

float TVLNVideo::linearVolume(int volume)
{
    if (volume <= 0)
        return 0.0f;
    // 10000 is 0 dB (1.0) and 8000 is -20 dB (0.1); 1 gives about -100 dB (about 0.00001). Values
    // above 10000 count as 10000.
    const double decibels = (qMin(volume, 10000) - 10000) / 100.0;
    return float(std::pow(10.0, decibels / 20.0));
}

void TVLNVideo::putVolume(int v)
{
    // Stored clamped even when there is no audio output, so getVolume stays within 0..10000.
    m_volume = qBound(0, v, 10000);
    if (m_audio)
        m_audio->setVolume(linearVolume(m_volume));
}

int TVLNVideo::getLength() const
{
    // The player's duration clamped into int range; a negative value gives 0.
    return int(qBound<qint64>(0LL, m_player->duration(), qint64(INT_MAX)));
}

double TVLNVideo::getRate() const
{
    return m_player->playbackRate();
}

void TVLNVideo::putActive(bool v)
{
    m_active = v;
    if (!v)
        m_player->stop();
}

void TVLNVideo::putResFile(const QString &path)
{
    Clear();
    putActive(false);
    // Clear has already emptied the player; the false-then-true pair leaves Active set, whatever
    // it was before.
    putActive(true);
    const QString local = objectFilePath(path);
    // Whatever the rendering gives, the path is kept.
    if (!path.isEmpty() && QFileInfo(local).isFile())
        m_player->setSource(QUrl::fromLocalFile(QFileInfo(local).absoluteFilePath()));
    m_resFile = path;
}

void TVLNVideo::putDVDName(const QString &)
{
    Clear();
    putActive(false);
}

void TVLNVideo::Play()
{
    // The surface is created before play starts, so the player has an output for the first frames.
    putActive(true);
    showVideoSurface();
    m_player->play();
}

void TVLNVideo::Pause()
{
    m_player->pause();
}

void TVLNVideo::Stop()
{
    m_player->stop();
    // The stopped-state handler may also drop the surface; a second drop finds the QPointer null.
    dropVideoSurface();
}

void TVLNVideo::Clear()
{
    m_player->stop();
    m_player->setSource(QUrl());
    dropVideoSurface();
}

} // namespace vrl
