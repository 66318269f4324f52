#pragma once
// Writing images: a rebuilt resource section for an existing image, and a minimal PE32 image.
#include "platform/pe/peimage.h"

namespace vrl::pe {

// The image with its resources replaced by `entries`. The resource section is grown in place
// when it is the last section, else written as a new last section (EInvalidImage when the
// headers have no room for its entry). The data directory, section sizes, size of image and
// checksum are updated; a security directory is cleared (the signature no longer matches)
// and its certificate dropped when it ends the file; appended data after the sections is kept.
QByteArray replaceResources(const PeImage &image, const QList<ResourceEntry> &entries);

// A minimal 32-bit Windows program (GUI subsystem, no imports) whose entry point returns at
// once, with the given resources.
QByteArray writeMinimalPe32(const QList<ResourceEntry> &resources);

} // namespace vrl::pe
