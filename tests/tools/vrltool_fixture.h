#pragma once
// Runs the built vrltool for the tests of its subcommands.
#include <QByteArray>
#include <QStringList>

struct VrltoolResult {
    int exitCode = -1;
    QByteArray out, err;
};

VrltoolResult runVrltool(const QStringList &args);
