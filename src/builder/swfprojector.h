#pragma once
// The SWF-to-EXE joiner: a Flash player program followed by an SWF movie and an eight-byte
// trailer (the marker 0xFA123456 and the movie's size, both 32-bit little-endian), from
// which the player finds its movie. The bytes of both inputs are copied unread.
#include <QString>

namespace vrl {

inline constexpr quint32 kSwfProjectorMarker = 0xFA123456u;

// Writes OutputFile; empty on success, "e" on failure. The output is written beside its
// target and renamed over it at the end, so a failure leaves no half-written file. Refused
// (nothing written): an input that cannot be read, an output that is one of the inputs
// (also through links), an SWF of 4 GiB or more (its size does not fit the trailer).
QString BuildSwfProjector(const QString &SwfFile, const QString &OutputFile, const QString &PlayerFile);

} // namespace vrl
