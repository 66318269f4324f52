/*
 * Runs the built vrltool under QProcess with a deadline and returns its exit code, standard output
 * and standard error; bytesOf and put read and write the files that the tool tests prepare and
 * check.
 */
#include "vrltool_fixture.h"
#include "waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

VrltoolResult runVrltool(const QStringList &args, const QByteArray &input, const QString &workingFolder,
                         const QStringList &environment)
{
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : environment)
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        process.setProcessEnvironment(env);
    }
    process.start(QStringLiteral(VRLTOOL_PATH), args);
    process.write(input);
    // Closing standard input gives the tool end of input even when nothing was written, so a
    // subcommand that reads it does not sit waiting until the deadline.
    process.closeWriteChannel();
    if (!process.waitForFinished(vrl::test::kProgramDeadlineMs)) {
        ADD_FAILURE() << "vrltool " << args.join(u' ').toStdString() << " did not end within "
                      << vrl::test::kProgramDeadlineMs << " ms";
        process.kill();
        process.waitForFinished();
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}
