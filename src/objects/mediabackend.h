#pragma once
// The back end of QtMultimedia that the designer's players use, and their sound output.
class QAudioOutput;
class QMediaPlayer;

namespace vrl {

// Debian's GStreamer back end of QtMultimedia crashes building its pipeline when plugins are
// missing; the FFmpeg back end needs nothing further. A back end the user chose is kept. Call
// before the first player is made.
void PreferFfmpegMediaBackend();

// A sound output (a child of the player) attached to the player when the system has an audio
// device; nullptr and the player left silent when it has none, whose output the back end
// would write to a device that is not there.
QAudioOutput *AttachAudioOutput(QMediaPlayer *player);

} // namespace vrl
