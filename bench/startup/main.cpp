// Start-up of the designer to its shown main window, against Qt's own form designer measured
// in the same run (both offscreen, both reporting through the same preloaded hook).
// Usage: bench_startup [runs] [path of Qt's designer] [--language DIR]
// --language runs the designer in the language of DIR (a language folder with its .lng files),
// copied into the program folder and chosen in config.ini.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// Milliseconds from starting the process to its shown main window; negative on failure.
double measure(const QString &program, const QString &workDir, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.setProgram(program);
    const long long start = monotonicNs();
    p.start();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("SHOWN "))
            return double(line.mid(6).toLongLong() - start) / 1e6;
    return -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QString language;
    if (const qsizetype at = args.indexOf(QStringLiteral("--language")); at > 0) {
        if (at + 1 >= args.size()) {
            std::fprintf(stderr, "--language needs a language folder.\n");
            return 2;
        }
        language = QDir(args[at + 1]).absolutePath();
        args.remove(at, 2);
    }
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 7;
    QString peer = args.size() > 2 ? args[2] : QStringLiteral("/usr/lib/qt6/bin/designer");
    if (!QFileInfo::exists(peer))
        peer = QStandardPaths::findExecutable(QStringLiteral("designer"));
    if (peer.isEmpty()) {
        std::fprintf(stderr, "Qt's designer was not found (Debian package designer-qt6).\n");
        return 1;
    }

    // The designer writes its folder: it runs from a copy of the program folder.
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("dist"));
    const QFileInfo ours(QStringLiteral(VRL_DESIGNER_PATH));
    if (!copyFolder(ours.absolutePath(), folder)) {
        std::fprintf(stderr, "Cannot copy the program folder.\n");
        return 1;
    }
    const QString program = QDir(folder).filePath(ours.fileName());
    QByteArray settings = "[main]\r\ntemples=0\r\ntips=0\r\n";
    if (!language.isEmpty()) {
        const QString name = QFileInfo(language).fileName();
        if (!copyFolder(language, QDir(folder).filePath(QStringLiteral("Language/") + name))) {
            std::fprintf(stderr, "Cannot copy the language folder.\n");
            return 1;
        }
        settings += "lng=" + name.toUtf8() + "\r\n";
    }
    QFile config(QDir(folder).filePath(QStringLiteral("config.ini")));
    if (config.open(QIODevice::WriteOnly))
        config.write(settings);
    config.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VRL_SHOWHOOK_PATH));
    env.insert(QStringLiteral("VRL_REGISTRY_FILE"), tmp.filePath(QStringLiteral("registry.json")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp.path());

    std::vector<double> oursMs, peerMs;
    // One unmeasured start of each warms the file cache.
    measure(program, folder, env);
    measure(peer, tmp.path(), env);
    for (int i = 0; i < runs; ++i) {
        // Every start is a clean one (the hook ends the process before an orderly exit).
        QFile::remove(QDir(folder).filePath(QStringLiteral("Close.sys")));
        oursMs.push_back(measure(program, folder, env));
        peerMs.push_back(measure(peer, tmp.path(), env));
    }
    const double a = median(oursMs), b = median(peerMs);
    if (a < 0 || b < 0) {
        std::fprintf(stderr, "A program did not show its main window (ours %.1f ms, designer %.1f ms).\n", a, b);
        return 1;
    }
    std::printf("start-up to shown main window, median of %d runs (offscreen)%s\n", runs,
                language.isEmpty() ? "" : qPrintable(QStringLiteral(", language ") + QFileInfo(language).fileName()));
    std::printf("  Vorlane VRL:        %8.1f ms\n", a);
    std::printf("  Qt designer:        %8.1f ms  (%s)\n", b, qPrintable(peer));
    std::printf("  ratio ours/peer:    %8.2f\n", a / b);
    return 0;
}
