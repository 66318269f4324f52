#pragma once
// The back end of QtMultimedia that the designer's players use.
namespace vrl {

// Debian's GStreamer back end of QtMultimedia crashes building its pipeline when plugins are
// missing; the FFmpeg back end needs nothing further. A back end the user chose is kept. Call
// before the first player is made.
void PreferFfmpegMediaBackend();

} // namespace vrl
