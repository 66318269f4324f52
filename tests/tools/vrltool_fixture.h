#pragma once
// Runs the built vrltool for the tests of its subcommands.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct VrltoolResult {
    int exitCode = -1;
    QByteArray out, err;
};

// `input` is written to its standard input, which is then closed. Relative paths among the
// arguments are taken from the working folder when one is given; `environment` adds NAME=VALUE
// entries to the test's own. A run that does not end in time fails the test and is killed.
VrltoolResult runVrltool(const QStringList &args, const QByteArray &input = {}, const QString &workingFolder = {},
                         const QStringList &environment = {});

// Whole contents of a file; empty when it cannot be read.
QByteArray bytesOf(const QString &path);
// Writes a file, making its folders; a failed write fails the test.
void put(const QString &path, const QByteArray &bytes);
