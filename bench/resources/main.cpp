// The resource routines in one run, offscreen:
//   (a) FindResourceByContent of a file whose only identical twin is listed last in a
//       resource folder of 2,000 files (about 500 MB; 30 of them near-twins of the same size),
//       against `fdupes -r` and `md5sum` over every file, warm cache, one run each; target:
//       not slower than fdupes.
//   (b) the resource editor's tree of 20,000 entries built (listing and nodes), best of three,
//       against `find` over the same folder; target: under 0.5 s.
//   (c) "is this file still used?" (ResourceUse::places of one file, as the resource editor's
//       delete question asks it) for 50 and 500 forms of 20 values each and 1,000 and 100,000
//       files in Res, the forms read from their files and given as the designer holds them;
//       best of three. The cost must grow with forms plus files, not their product: the time
//       for 500 forms and 100,000 files at most 1.5 times the sum of the times for 500 forms
//       with 1,000 files and 50 forms with 100,000 files.
// The folders are made in a temporary folder and removed at the end. Exit 0 when every
// target holds; with the argument "use" only (c) runs.
#include "builder/resourceuse.h"
#include "common/runstate.h"
#include "designer/resources/reseditor.h"
#include "designer/resources/resourcefiles.h"
#include "projectfiles/inibox.h"
#include "projectfiles/virtualinifile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A file of `size` bytes whose content depends on `seed`; `last` is its final byte.
void writeFile(const QString &path, qint64 size, quint32 seed, char last)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QByteArray block(64 * 1024, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
    for (qint64 left = size; left > 0;) {
        const qint64 n = std::min<qint64>(left, block.size());
        f.write(block.constData(), n - (left == n ? 1 : 0));
        if (left == n)
            f.write(&last, 1);
        left -= n;
    }
}

// Runs a program to its end; its time in milliseconds, -1 when it cannot run.
double timeProgram(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        return -1;
    return msSince(timer);
}

// (c): a project of `forms` forms of 20 values (each naming a file of Res or a script line)
// and `files` empty files in Res, in folders of 1,000.
struct UseProject {
    QString dir;
    QStringList formNames;
    vrl::TIniBox stores;
};

void makeUseProject(UseProject &p, const QString &dir, int forms, int files)
{
    p.dir = dir;
    QDir().mkpath(dir + QStringLiteral("Temp"));
    for (int folder = 0; folder * 1000 < files; ++folder) {
        const QString sub = dir + QStringLiteral("Res/f%1/").arg(folder, 3, 10, QChar(u'0'));
        QDir().mkpath(sub);
        for (int n = 0; n < 1000 && folder * 1000 + n < files; ++n)
            QFile(sub + QStringLiteral("pic%1.png").arg(n, 4, 10, QChar(u'0'))).open(QIODevice::WriteOnly);
    }
    QFile cfg(dir + QStringLiteral("Temp/Project.cfg"));
    if (cfg.open(QIODevice::WriteOnly))
        cfg.write("[Loading]\r\nImage=\"f000\\pic0001.png\"\r\n");
    for (int f = 0; f < forms; ++f) {
        const QString name = QStringLiteral("Form%1").arg(f);
        p.formNames << name;
        vrl::TVirtualIniFile &store = p.stores.put(name);
        for (int o = 0; o < 20; ++o) {
            const QString section = QStringLiteral("obj_%1").arg(o + 1);
            const int file = (f * 20 + o) * 7 % files;
            store.writeString(section, QStringLiteral("ResFile"),
                              QStringLiteral("f%1\\pic%2.png").arg(file / 1000, 3, 10, QChar(u'0')).arg(file % 1000, 4, 10, QChar(u'0')));
            store.writeString(section, QStringLiteral("Caption"), QStringLiteral("Object %1 of form %2").arg(o).arg(f));
            store.writeString(section, QStringLiteral("CodeList1"), QStringLiteral("MESSAGE(\"Step %1\";\"Title\")").arg(o));
        }
        store.saveToFile(dir + name + QStringLiteral(".vnf"));
    }
}

// The best of three of one question about one file, in milliseconds.
double timeUse(const UseProject &p, bool held)
{
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        vrl::ResourceUse use(p.dir, p.formNames);
        if (held)
            use.setFormStores(&p.stores);
        const auto places = use.places({QStringLiteral("f000\\pic0001.png")});
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
        if (places.size() != 1 || places.front().isEmpty()) {
            std::printf("the asked file was found unused\n");
            return -1;
        }
    }
    return best;
}

bool measureUse(const QString &work)
{
    struct Size {
        int forms, files;
    };
    const Size sizes[] = {{50, 1000}, {500, 1000}, {50, 100000}, {500, 100000}};
    double disk[4], held[4];
    for (int i = 0; i < 4; ++i) {
        UseProject p;
        makeUseProject(p, work + QStringLiteral("/use%1/").arg(i), sizes[i].forms, sizes[i].files);
        disk[i] = timeUse(p, false);
        held[i] = timeUse(p, true);
        std::printf("still used? %3d forms, %6d files: forms from disk %9.2f ms, held %9.2f ms\n", sizes[i].forms,
                    sizes[i].files, disk[i], held[i]);
        QDir(p.dir).removeRecursively();
    }
    bool ok = true;
    for (const auto &[what, t] : {std::pair{"from disk", disk}, std::pair{"held", held}}) {
        const double sum = t[1] + t[2];
        const double ratio = t[3] / sum;
        std::printf("still used? (%s): 500 forms x 100,000 files / (500 x 1,000 + 50 x 100,000) = %.2f "
                    "(target at most 1.5)\n",
                    what, ratio);
        ok = ok && t[3] >= 0 && ratio <= 1.5;
    }
    return ok;
}

void readAll(const QStringList &files)
{
    for (const QString &path : files) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            while (!f.read(1 << 20).isEmpty()) {
            }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        std::printf("no temporary folder\n");
        return 1;
    }
    bool ok = true;
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("use"))
        return measureUse(work.path()) ? 0 : 1;

    // (a) 40 folders of 50 files, sizes 50 to 450 KB; 30 near-twins of the searched size; the
    // twin in the folder listed last.
    const QString project = work.filePath(QStringLiteral("content/Project/"));
    const QString res = project + QStringLiteral("Res/");
    const QString picked = work.filePath(QStringLiteral("content/picked/picture.bin"));
    constexpr qint64 kTwinSize = 262144 + 7;
    QRandomGenerator sizes(2024);
    QStringList files;
    qint64 total = 0;
    for (int folder = 0; folder < 40; ++folder)
        for (int n = 0; n < 50; ++n) {
            const bool nearTwin = n == 0 && folder < 30;
            const qint64 size = nearTwin ? kTwinSize : 50 * 1024 + qint64(sizes.bounded(400 * 1024));
            const QString path = res + QStringLiteral("f%1/file%2.bin").arg(folder, 3, 10, QChar(u'0')).arg(n, 2, 10, QChar(u'0'));
            // Near-twins share the searched content but for the last byte.
            writeFile(path, size, nearTwin ? 7u : quint32(folder * 100 + n), nearTwin ? char(folder) : 'x');
            files << path;
            total += size;
        }
    writeFile(res + QStringLiteral("zz_last/twin.bin"), kTwinSize, 7u, 'T');
    writeFile(picked, kTwinSize, 7u, 'T');
    files << res + QStringLiteral("zz_last/twin.bin");
    total += kTwinSize;
    readAll(files);   // warm cache
    readAll({picked});

    vrl::ProjectDir = project;
    QElapsedTimer timer;
    timer.start();
    const QString found = vrl::FindResourceByContent(picked);
    const double ours = msSince(timer);
    if (found != QLatin1String("zz_last\\twin.bin")) {
        std::printf("FindResourceByContent gave \"%s\", not the twin\n", qPrintable(found));
        ok = false;
    }
    const double md5 = timeProgram(QStringLiteral("md5sum"), files);
    const QString fdupesProgram = QStandardPaths::findExecutable(QStringLiteral("fdupes"));
    const double fdupes = fdupesProgram.isEmpty()
        ? -1
        : timeProgram(fdupesProgram, {QStringLiteral("-r"), res, QFileInfo(picked).absolutePath()});
    std::printf("resource folder: %lld files, %.1f MB\n", qlonglong(files.size()), double(total) / 1e6);
    std::printf("FindResourceByContent:       %9.2f ms\n", ours);
    if (md5 >= 0)
        std::printf("md5sum over every file:      %9.2f ms   ratio ours/md5sum %6.3f\n", md5, ours / md5);
    else
        std::printf("md5sum: not found\n");
    if (fdupes >= 0) {
        std::printf("fdupes -r:                   %9.2f ms   ratio ours/fdupes %6.3f (target at most 1)\n", fdupes,
                    ours / fdupes);
        ok = ok && ours <= fdupes;
    } else {
        std::printf("fdupes is not installed (scripts/setup installs it): no ratio to it\n");
    }
    QDir(work.filePath(QStringLiteral("content"))).removeRecursively();

    // (b) 200 folders of 99 empty files: 20,000 entries.
    const QString treeProject = work.filePath(QStringLiteral("tree/Project/"));
    const QString treeRes = treeProject + QStringLiteral("Res/");
    for (int folder = 0; folder < 200; ++folder) {
        const QString dir = treeRes + QStringLiteral("folder%1/").arg(folder, 3, 10, QChar(u'0'));
        QDir().mkpath(dir);
        for (int n = 0; n < 99; ++n)
            QFile(dir + QStringLiteral("entry%1.png").arg(n, 2, 10, QChar(u'0'))).open(QIODevice::WriteOnly);
    }
    vrl::ProjectDir = treeProject;
    vrl::Tm_ResEdit editor;
    double build = 1e300, find = 1e300;
    for (int run = 0; run < 3; ++run) {
        timer.restart();
        editor.RebuildAndSelect(QString());
        build = std::min(build, msSince(timer));
        const double f = timeProgram(QStringLiteral("find"), {treeRes});
        if (f >= 0)
            find = std::min(find, f);
    }
    if (editor.ResourceNodes.size() != 20000) {
        std::printf("the tree has %lld nodes, not 20000\n", qlonglong(editor.ResourceNodes.size()));
        ok = false;
    }
    std::printf("tree of %lld entries:        %9.2f ms (target under 500 ms)\n", qlonglong(editor.ResourceNodes.size()), build);
    if (find < 1e300)
        std::printf("find over the same folder:   %9.2f ms   ratio tree/find %6.2f\n", find, build / find);
    ok = ok && build < 500;
    QDir(work.filePath(QStringLiteral("tree"))).removeRecursively();

    ok = measureUse(work.path()) && ok;
    return ok ? 0 : 1;
}
