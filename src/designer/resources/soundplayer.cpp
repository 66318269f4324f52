/*
 * Wraps a lazily created QMediaPlayer that plays the local file named by FileName. Open must come
 * before Play or Pause, which do nothing until a non-empty file has been opened. Close stops
 * playback and drops the source.
 */
#include "designer/resources/soundplayer.h"

#include "objects/mediabackend.h"

#include <QMediaPlayer>
#include <QUrl>

namespace vrl {

TSoundPlayer::TSoundPlayer(QObject *parent) : QObject(parent) {}

TSoundPlayer::~TSoundPlayer() = default;

void TSoundPlayer::Open()
{
    // The player and its audio output are created on the first Open only, after the preferred
    // media backend has been set.
    if (!m_player) {
        PreferFfmpegMediaBackend();
        m_player = new QMediaPlayer(this);
        m_audio = AttachAudioOutput(m_player);
    }
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(FileName));
    m_player->setPosition(0);
    // An empty FileName leaves the player marked closed, so later Play and Pause calls do nothing.
    m_open = !FileName.isEmpty();
}

void TSoundPlayer::Play()
{
    if (m_player && m_open)
        m_player->play();
}

void TSoundPlayer::Pause()
{
    if (m_player && m_open)
        m_player->pause();
}

void TSoundPlayer::Close()
{
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
    m_open = false;
}

} // namespace vrl
