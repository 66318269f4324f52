// Unpacks a packed project of 1,000 and of 10,000 small pictures into a new folder, as opening
// one does (everything written into a staging folder, made durable once, then swapped in), and
// writes the same files one by one, each flushed to the disk before it takes its place (how
// every file was written before). Prints both times per file and their ratio, measured in this
// one run. The folders go below the current folder (or the one given): /tmp is often in memory,
// where nothing waits on a disk.
#include "designer/project/loadproject.h"
#include "platform/files.h"
#include "projectfiles/streamdirector.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace vrl;

namespace {

TStreamDirector project(int files)
{
    TStreamDirector d;
    d.AddBytes(QStringLiteral("Project.vlnpr"), "Main\r\n");
    d.AddBytes(QStringLiteral("Main.vnf"), "[main]\r\n");
    d.AddBytes(QStringLiteral("Main.vnb"), "[main]\r\n");
    for (int i = 0; i < files; ++i)
        d.AddBytes(QStringLiteral("$R\\Pics\\pic%1.bmp").arg(i), QByteArray(600 + i % 400, char('a' + i % 26)));
    return d;
}

double unpackMs(const TStreamDirector &d, const QString &folder)
{
    QElapsedTimer t;
    t.start();
    UnpackProject(d, folder, {}, UnpackRules{true, false, {}});
    return double(t.nsecsElapsed()) / 1e6;
}

double oneByOneMs(const TStreamDirector &d, const QString &folder)
{
    QElapsedTimer t;
    t.start();
    for (const TStreamItem &item : d.Items()) {
        QString name = item.Name;
        name.replace(QStringLiteral("$R\\"), QStringLiteral("Res/")).replace(u'\\', u'/');
        const QString path = QDir(folder).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFileAtomically(path, item.Stream.value_or(QByteArray()));
    }
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir root(QDir(base).filePath(QStringLiteral("bench-unpack-XXXXXX")));
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot make a folder below %s\n", qPrintable(base));
        return 1;
    }
    std::printf("%8s %16s %16s %8s\n", "files", "staged ms/file", "one-by-one ms/f", "ratio");
    for (const int files : {1000, 10000}) {
        const TStreamDirector d = project(files);
        const double staged = unpackMs(d, root.filePath(QStringLiteral("staged%1").arg(files)));
        const double single = oneByOneMs(d, root.filePath(QStringLiteral("single%1").arg(files)));
        const double n = double(d.Items().size());
        std::printf("%8d %16.4f %16.4f %8.2f\n", files, staged / n, single / n, single / staged);
    }
    return 0;
}
