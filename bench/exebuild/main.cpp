// bench_exebuild [MEGABYTES]: builds a project whose Res folder holds MEGABYTES (200) of
// files into Menu.exe, and times it against "cp run.dll out.exe" followed by
// "cat <the same files> >> out.exe", measured in the same run (best of five each). Then builds
// a project of 3,000 photos four folders deep and a form of 3,000 script lines, half of which
// name a photo, with the unused-resource filter and without it (best of five each).
#include "builder/exebuilder.h"
#include "platform/pe/icons.h"
#include "platform/pe/runtimemodule.h"
#include "projectfiles/virtualinifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Creates the parent folders first; a failed open or a short write stops the program.
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// With appendTo set, the child's standard output is appended to that file, which is how cat
// reproduces ">>". True only on a normal exit with code 0; the wait has no time limit.
bool run(const QString &program, const QStringList &args, const QString &appendTo = QString())
{
    QProcess p;
    if (!appendTo.isEmpty())
        p.setStandardOutputFile(appendTo, QIODevice::Append);
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument reads as 0, and then the loop below writes no resource files.
    const int megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    QTemporaryDir tmp;
    const QString prog = tmp.filePath("prog/"), project = tmp.filePath("project/");
    // The runtime module both sides start from: the builder reads it as runtimeModulePath and cp
    // copies it.
    put(prog + "Run.dll", vrl::pe::makeRuntimeModule("4.0.0.0"));
    put(project + "Project.vlnpr", "MainForm\r\n");
    put(project + "MainForm.vnb", "[main]\r\nCaption=\"MainForm\"\r\n");
    put(project + "Temp/Project.cfg", "[Compil]\r\nNotAddNoFixResource=\"0\"\r\n");
    vrl::pe::IconFile icon;
    // A 32-pixel icon: every pixel is opaque, with green from x and blue from y; x * 8 stays at
    // most 248, so it fits its byte.
    icon.images.append(vrl::pe::makeIconImage(32, [](int x, int y) { return 0xFF000000u | uint32_t(x * 8) << 8 | uint32_t(y * 8); }));
    const QByteArray ico = vrl::pe::icoBytes(icon);

    // Files of 1 to 8 MB with random bytes until the total is reached.
    QStringList files;
    qint64 total = 0;
    const qint64 wanted = qint64(megabytes) << 20;
    QRandomGenerator random(42);
    for (int i = 0; total < wanted; ++i) {
        // Sizes cycle through 1 to 8 MB, and the last file is cut to what remains. At 200 MB, five
        // cycles give 180 MB in 40 files. Then 1, 2, 3, 4 and 5 MB reach 195, and the 6 MB file is
        // cut to 5, for 46 files.
        const qint64 size = qMin<qint64>(wanted - total, qint64(1 + i % 8) << 20);
        QByteArray data(size, Qt::Uninitialized);
        // The sizes are whole megabytes, so size / 4 words fill the buffer. The fixed seed gives
        // the same bytes on every run.
        random.fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
        // Files are spread over set0 to set3, with numbers padded to three digits, e.g.
        // Res/set2/file006.bin.
        const QString name = QStringLiteral("Res/set%1/file%2.bin").arg(i % 4).arg(i, 3, 10, QLatin1Char('0'));
        put(project + name, data);
        files.append(project + name);
        total += size;
    }

    auto buildOnce = [&] {
        vrl::ExeBuilder b;
        b.settings.notAddNoFixResource = false;
        b.projectIcon = ico;
        b.context.programDir = prog;
        b.context.projectDir = project;
        b.context.runtimeModulePath = prog + "Run.dll";
        b.context.formNames = {"MainForm"};
        // The global counter is reset before each build so that every timed build starts from the
        // same value.
        vrl::BuildAttempts = 0;
        // Both sides start without the output of the round before.
        QFile::remove(project + "Menu.exe");
        QElapsedTimer t;
        t.start();
        b.Compil(QString());
        return t.nsecsElapsed() / 1e6;
    };
    const QString out = tmp.filePath("out.exe");
    auto copyOnce = [&] {
        QFile::remove(out);
        QElapsedTimer t;
        t.start();
        // Both process starts count in the peer's time, as the builder's own work counts in its
        // time.
        if (!run("cp", {prog + "Run.dll", out}) || !run("cat", files, out))
            qFatal("cp or cat failed");
        return t.nsecsElapsed() / 1e6;
    };

    double bestBuild = 1e18, bestCopy = 1e18;
    // One untimed run of each side comes first; only the five rounds after it are kept.
    buildOnce();
    copyOnce();
    for (int round = 0; round < 5; ++round) {
        bestBuild = qMin(bestBuild, buildOnce());
        bestCopy = qMin(bestCopy, copyOnce());
    }
    std::printf("resources: %lld bytes in %lld files\n", static_cast<long long>(total), static_cast<long long>(files.size()));
    std::printf("build Menu.exe:      %9.1f ms (%lld bytes)\n", bestBuild,
                static_cast<long long>(QFileInfo(project + "Menu.exe").size()));
    std::printf("cp + cat (peer):     %9.1f ms (%lld bytes)\n", bestCopy, static_cast<long long>(QFileInfo(out).size()));
    // The limit is only printed; the program returns 0 whatever the ratio.
    std::printf("ratio build / peer:  %9.2f (limit 1.50)\n", bestBuild / bestCopy);

    // The photo project: the filter reads the form's text once and looks every file and
    // folder up in it.
    const QString photos = tmp.filePath("photos/");
    put(photos + "Project.vlnpr", "MainForm\r\n");
    put(photos + "MainForm.vnb", "[main]\r\nCaption=\"MainForm\"\r\n");
    // The config turns the filter on, while each build below also sets
    // settings.notAddNoFixResource from its argument.
    put(photos + "Temp/Project.cfg", "[Compil]\r\nNotAddNoFixResource=\"1\"\r\n");
    QStringList lines;
    for (int i = 0; i < 3000; ++i) {
        // For i = 5 this gives Photos\2019\06\day06\img0005.jpg, and on disk
        // Res/Photos/2019/06/day06/img0005.jpg.
        const QString photo = QStringLiteral("Photos\\%1\\%2\\day%3\\img%4.jpg")
                                  .arg(2018 + i % 4)
                                  .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                  .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                  .arg(i, 4, 10, QLatin1Char('0'));
        QByteArray data(4096, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
        put(photos + "Res/" + QString(photo).replace(u'\\', u'/'), data);
        // Even lines name their photo through $ResDir$; odd lines, e.g. for i = 3 "$n3 = $n2 .
        // `a`", name no file. So 1,500 photos are used and 1,500 are not.
        lines << (i % 2 == 0 ? QStringLiteral("Image1.PicFile=`$ResDir$\\%1`").arg(photo)
                             : QStringLiteral("$n%1 = $n%2 . `a`").arg(i).arg(i - 1));
    }
    vrl::TVirtualIniFile form;
    form.writeString(QStringLiteral("main"), QStringLiteral("Caption"), QStringLiteral("MainForm"));
    // The 3,000 lines go into the form text as a list under section obj_1 with the key prefix r.
    vrl::WriteIniList(form, QStringLiteral("obj_1"), QStringLiteral("r"), lines);
    put(photos + "MainForm.vnf", form.saveToBytes());
    auto buildPhotos = [&](bool filter) {
        vrl::ExeBuilder b;
        b.settings.notAddNoFixResource = filter;
        b.projectIcon = ico;
        b.context.programDir = prog;
        b.context.projectDir = photos;
        b.context.runtimeModulePath = prog + "Run.dll";
        b.context.formNames = {"MainForm"};
        vrl::BuildAttempts = 0;
        QFile::remove(photos + "Menu.exe");
        QElapsedTimer t;
        t.start();
        b.Compil(QString());
        return t.nsecsElapsed() / 1e6;
    };
    double bestOn = 1e18, bestOff = 1e18;
    buildPhotos(true);
    buildPhotos(false);
    for (int round = 0; round < 5; ++round) {
        bestOn = qMin(bestOn, buildPhotos(true));
        bestOff = qMin(bestOff, buildPhotos(false));
    }
    std::printf("photos: 3000 files four folders deep, a form of 3000 script lines\n");
    std::printf("build, filter on:    %9.1f ms\n", bestOn);
    std::printf("build, filter off:   %9.1f ms\n", bestOff);
    std::printf("ratio on / off:      %9.2f (limit 2.00)\n", bestOn / bestOff);
    // Both ratio limits are only printed; the exit code is always 0.
    return 0;
}
