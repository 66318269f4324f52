#pragma once
// The stand-in runtime module of the program folder: a valid Windows program carrying a version
// resource and a MAINICON group, that does nothing when run. Built programs need the real
// runtime module, which this system does not include.
#include <QByteArray>
#include <QString>

namespace vrl::pe {

// The module for the version text "a.b.c.d" (missing or non-numeric parts count 0).
QByteArray makeRuntimeModule(const QString &versionText);

// The icon the stand-in module carries, as an .ico file.
QByteArray runtimeModuleIcon();

} // namespace vrl::pe
