#pragma once
// Runs the built vrltool for the tests of its subcommands.
#include <QByteArray>
#include <QStringList>

struct VrltoolResult {
    int exitCode = -1;
    QByteArray out, err;
};

// `input` is written to its standard input, which is then closed.
VrltoolResult runVrltool(const QStringList &args, const QByteArray &input = {});
