#pragma once
// A program folder and a project folder for build tests: two forms with scripts, resources
// named and not, a package, environment folders and a two-image icon.
#include "waits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vrl::test {

struct BuildFixture {
    BuildFixture();

    QTemporaryDir tmp;
    QString programDir;   // ends with "/"
    QString projectDir;   // ends with "/"
    QString sourceDir;    // the environment folder's source ("Pics")
    QByteArray icon;      // Temp/Project.ico

    QString program(const QString &relative) const { return programDir + relative; }
    QString project(const QString &relative) const { return projectDir + relative; }
    // Writes bytes, making the folders.
    static void put(const QString &path, const QByteArray &bytes);
    // Writes Temp/Project.cfg with these Compil values over the fixture's defaults.
    void writeConfig(bool upx, int upxLevel, bool filter = true) const;
    // A stand-in packer that records its arguments, sleeps and appends "UPXMARK" to its third
    // argument.
    void installPacker() const;
};

// The file's bytes; empty when it cannot be read.
QByteArray readBytes(const QString &path);
// "SO!#" NAME 0xB6 data "EO!#" NAME, NAME with a..z raised (built here, apart from the code
// under test).
QByteArray record(const QByteArray &name, const QByteArray &data);
// Every line followed by CR LF.
QByteArray crlfLines(const QStringList &lines);

struct ProcessResult {
    int exitCode = -1;
    QByteArray out, err;
};
ProcessResult runProgram(const QString &program, const QStringList &args, int timeoutMs = vrl::test::kProgramDeadlineMs);

} // namespace vrl::test
