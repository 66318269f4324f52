#pragma once
// A sound player without buttons, as the sound dialog uses it: a file name, open (from the
// beginning), play, pause and close. The QtMultimedia player behind it is made at the first
// open, so a dialog that never plays costs none.
#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

namespace vrl {

class TSoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit TSoundPlayer(QObject *parent = nullptr);
    ~TSoundPlayer() override;

    QString FileName;
    bool IsOpen() const { return m_open; }

    // Opens FileName at its beginning; a failure of the player is swallowed.
    void Open();
    void Play();
    void Pause();
    void Close();

    // The player, nullptr before the first open.
    QMediaPlayer *player() const { return m_player; }

private:
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;   // stays nullptr without an audio device
    bool m_open = false;
};

} // namespace vrl
