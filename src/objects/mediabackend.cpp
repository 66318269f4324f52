/*
 * Sets the environment variable that chooses QtMultimedia's back end unless it already has a
 * value, and gives a player a sound output only when the system lists an output device.
 */
#include "objects/mediabackend.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QByteArray>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QtGlobal>

namespace vrl {

void PreferFfmpegMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("ffmpeg"));
}

QAudioOutput *AttachAudioOutput(QMediaPlayer *player)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return nullptr;
    auto *audio = new QAudioOutput(player);
    player->setAudioOutput(audio);
    return audio;
}

} // namespace vrl
