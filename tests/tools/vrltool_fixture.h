#pragma once
// Runs the built vrltool for the tests of its subcommands.
#include <QByteArray>
#include <QStringList>

struct VrltoolResult {
    int exitCode = -1;
    QByteArray out, err;
};

// `input` goes to the tool's standard input.
VrltoolResult runVrltool(const QStringList &args, const QByteArray &input = {});
