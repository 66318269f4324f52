#pragma once
// The designer's windows made offscreen as start-up makes them, for the commands that read
// them: start-up runs in a scratch folder that reads PROGRAMDIR (its language, packages,
// runtime module and program file) and writes nothing there, nor to the user's registry.
// Message boxes go to standard error; modal windows are rejected.
#include <QString>

namespace vrl::tool {

enum class ReadingStart { Running, NoScratch, Stopped };

// `language` empty keeps the choice of PROGRAMDIR's config.ini. A running designer is ended
// by the caller with vrl::shutdownForms().
ReadingStart startReadingDesigner(const QString &programDir, const QString &scratch, const QString &language = {});

} // namespace vrl::tool
