// The script-speed suite: every workload of workloads.cpp through `vrltool run` and through
// lua5.4 (Debian) in the same run. Each side is repeated until one run takes at least 0.2 s;
// its time per repetition is the best of three such runs less the side's start-up (an empty
// script), divided by the repetitions. The outputs of the two sides must be the same (a mismatch
// fails the suite). Prints one table with both times, their ratio and the peak memory of
// `vrltool run` (one repetition), then the geometric mean of the ratios.
// Usage: bench_scriptrun [workload ...]; the environment variable VRLTOOL names another vrltool
// (an earlier build, for a before-and-after table).
#include "workloads.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr double kMinSeconds = 0.2;

struct ProcessRun {
    bool ok = false;
    double seconds = 0;
    QByteArray out;
    long peakKb = 0;
};

double monotonicSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Runs a program with its standard output in a pipe; wall time and peak resident memory.
ProcessRun runProcess(const QStringList &args)
{
    ProcessRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<QByteArray> storage;
    for (const QString &a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const double start = monotonicSeconds();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return run;
    }
    char buffer[65536];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0)
            break;
        run.out.append(buffer, n);
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = monotonicSeconds() - start;
    run.peakKb = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

bool writeCp1251(const QString &path, const QString &text)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString withCrLf(QString text)
{
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// One side of a workload: its program, how it is started for a number of repetitions, and
// how its output is read.
struct Side {
    QString name;
    std::function<QStringList(int reps)> command;
    std::function<QString(const QByteArray &)> decode;
};

struct Measurement {
    bool ok = false;
    double perRep = 0;   // seconds
    int reps = 0;
    QString out;
    long peakKb = 0;     // of the run with one repetition
};

double startupSeconds(const Side &side)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const ProcessRun run = runProcess(side.command(0));
        if (run.ok)
            best = std::min(best, run.seconds);
    }
    return best < 1e9 ? best : 0;
}

Measurement measure(const Side &side, double startup)
{
    Measurement m;
    for (int reps = 1;;) {
        const ProcessRun run = runProcess(side.command(reps));
        if (!run.ok) {
            std::fprintf(stderr, "%s failed\n", qPrintable(side.name));
            return m;
        }
        const QString out = side.decode(run.out);
        if (reps == 1) {
            m.out = out;
            m.peakKb = run.peakKb;
        } else if (out != m.out) {
            std::fprintf(stderr, "%s printed other lines with %d repetitions\n", qPrintable(side.name), reps);
            return m;
        }
        if (run.seconds >= kMinSeconds) {
            // The best of three runs: other work on the machine only ever adds time.
            double best = run.seconds;
            for (int again = 0; again < 2; ++again) {
                const ProcessRun more = runProcess(side.command(reps));
                if (more.ok)
                    best = std::min(best, more.seconds);
            }
            m.ok = true;
            m.reps = reps;
            m.perRep = std::max(best - startup, 1e-9) / reps;
            return m;
        }
        const double work = std::max(run.seconds - startup, 1e-3);
        reps = std::max(reps * 2, int(std::ceil(reps * 1.5 * kMinSeconds / work)));
    }
}

QString oneLine(QString text)
{
    text = text.trimmed();
    if (text.size() > 60)
        text = text.left(57) + QStringLiteral("...");
    return text.replace(u'\n', QStringLiteral(" | "));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList only = app.arguments().mid(1);
    const QString vrltool = qEnvironmentVariable("VRLTOOL", QStringLiteral(VRLTOOL_PATH));
    const QString luaPath = QStandardPaths::findExecutable(QStringLiteral("lua5.4"));
    if (luaPath.isEmpty()) {
        std::fprintf(stderr, "lua5.4 not found\n");
        return 1;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const auto utf8 = [](const QByteArray &b) { return QString::fromUtf8(b); };
    const auto cp1251 = [](const QByteArray &b) {
        QStringDecoder decoder("windows-1251");
        return QString(decoder.decode(b));
    };

    std::printf("%-10s %12s %12s %8s %12s  %s\n", "workload", "vrltool s", "lua5.4 s", "ratio", "peak KB", "output");
    double logSum = 0;
    int counted = 0;
    bool allSame = true;
    for (const bench::Workload &w : bench::workloads()) {
        if (!only.isEmpty() && !only.contains(QLatin1String(w.name)))
            continue;
        const QString base = dir.filePath(QLatin1String(w.name));
        // Zero repetitions: the empty script of the side, for its start-up time.
        const Side ours{QStringLiteral("vrltool"),
                        [&](int reps) {
                            const QString path = base + QStringLiteral("-%1.vrl").arg(reps);
                            const QString text = reps == 0 ? QString() : QString::fromUtf8(w.script);
                            writeCp1251(path, withCrLf(QString(text).replace(QLatin1String("@REPS@"), QString::number(reps))));
                            QStringList args{vrltool, QStringLiteral("run")};
                            if (w.runsPerRep > 0 && reps > 0)
                                args << QStringLiteral("--repeat") << QString::number(w.runsPerRep * reps);
                            return args << path;
                        },
                        utf8};
        const Side peer{QStringLiteral("lua5.4"),
                        [&](int reps) {
                            const QString path = base + QStringLiteral("-%1.lua").arg(reps);
                            QString text = reps == 0 ? QString() : QString::fromUtf8(w.lua);
                            text.replace(QLatin1String("@REPS@"), QString::number(reps));
                            text.replace(QLatin1String("@RUNS@"), QString::number(w.runsPerRep * reps));
                            writeCp1251(path, text);
                            return QStringList{luaPath, path};
                        },
                        cp1251};
        const Measurement a = measure(ours, startupSeconds(ours));
        const Measurement b = measure(peer, startupSeconds(peer));
        if (!a.ok || !b.ok)
            return 1;
        const bool same = a.out == b.out;
        allSame = allSame && same;
        const double ratio = a.perRep / b.perRep;
        logSum += std::log(ratio);
        ++counted;
        std::printf("%-10s %12.4f %12.4f %8.1f %12ld  %s\n", w.name, a.perRep, b.perRep, ratio, a.peakKb,
                    qPrintable(same ? oneLine(a.out) : QStringLiteral("MISMATCH")));
        if (!same)
            std::fprintf(stderr, "%s: vrltool printed\n%s\nlua5.4 printed\n%s\n", w.name, qPrintable(a.out),
                         qPrintable(b.out));
        std::fflush(stdout);
    }
    if (counted > 0)
        std::printf("geometric mean of the ratios: %.1f\n", std::exp(logSum / counted));
    return allSame ? 0 : 2;
}
