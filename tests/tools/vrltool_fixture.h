#pragma once
// Runs the built vrltool for the tests of its subcommands.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct VrltoolResult {
    int exitCode = -1;
    QByteArray out, err;
};

// Relative paths among the arguments are taken from the working folder when one is given.
VrltoolResult runVrltool(const QStringList &args, const QString &workingFolder = QString());
