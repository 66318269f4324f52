#include "objects/vlnvideo.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include <cmath>

#include "objects/vlnmemo.h"

namespace vrl {

namespace {

// Debian's GStreamer back end of QtMultimedia crashes building its pipeline when plugins are
// missing; the FFmpeg back end needs nothing further. A back end the user chose is kept.
QWidget *preferFfmpegBackend(QWidget *parent)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    return parent;
}

} // namespace

TVLNVideo::TVLNVideo(QWidget *parent)
    : QVideoWidget(preferFfmpegBackend(parent)), DesignObject(this),
      m_player(new QMediaPlayer(this)), m_audio(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_audio);
    m_player->setVideoOutput(this);
    putColor(clBlack);
    putVolume(10000);
}

TVLNVideo::~TVLNVideo()
{
    m_player->stop();
    m_player->setVideoOutput(nullptr);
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
    const double decibels = (qMin(volume, 10000) - 10000) / 100.0;
    return float(std::pow(10.0, decibels / 20.0));
}

void TVLNVideo::putVolume(int v)
{
    m_volume = qBound(0, v, 10000);
    m_audio->setVolume(linearVolume(m_volume));
}

int TVLNVideo::getLength() const
{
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
    putActive(true);
    m_player->play();
}

void TVLNVideo::Pause()
{
    m_player->pause();
}

void TVLNVideo::Stop()
{
    m_player->stop();
}

void TVLNVideo::Clear()
{
    m_player->stop();
    m_player->setSource(QUrl());
}

} // namespace vrl
