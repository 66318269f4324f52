// The same loop-heavy script through `vrltool run` and through lua5.4 (Debian) in one run:
// a counting loop of one million passes with arithmetic and a string concatenation. Prints
// both times, both outputs and the ratio. Usage: bench_scriptrun [passes]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Timing {
    double seconds = -1;
    QByteArray out;
};

Timing timeRun(const QString &program, const QStringList &args)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return {timer.nsecsElapsed() / 1e9, process.readAllStandardOutput().trimmed()};
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int passes = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QByteArray n = QByteArray::number(passes);
    const QString vrl = dir.filePath(QStringLiteral("loop.vrl"));
    const QString lua = dir.filePath(QStringLiteral("loop.lua"));
    writeFile(vrl, "$SUM = 0\r\n"
                   "$S = \"\"\r\n"
                   "FOR($I=1," + n + "){\r\n"
                   "  $SUM = $SUM + $I % 7 * 2\r\n"
                   "  $S = \"item\" . $I\r\n"
                   "}\r\n"
                   "MESSAGE($SUM)\r\n"
                   "MESSAGE($S)\r\n");
    writeFile(lua, "local sum = 0\n"
                   "local s = \"\"\n"
                   "for i = 1, " + n + " do\n"
                   "  sum = sum + i % 7 * 2\n"
                   "  s = \"item\" .. i\n"
                   "end\n"
                   "print(sum)\n"
                   "print(s)\n");
    const QString luaPath = QStandardPaths::findExecutable(QStringLiteral("lua5.4"));
    if (luaPath.isEmpty()) {
        std::fprintf(stderr, "lua5.4 not found\n");
        return 1;
    }
    const Timing ours = timeRun(QStringLiteral(VRLTOOL_PATH), {QStringLiteral("run"), vrl});
    const Timing peer = timeRun(luaPath, {lua});
    if (ours.seconds < 0 || peer.seconds < 0)
        return 1;
    std::printf("passes:        %d\n", passes);
    std::printf("vrltool run:   %.3f s  (output %s)\n", ours.seconds, QByteArray(ours.out).replace('\n', ' ').constData());
    std::printf("lua5.4:        %.3f s  (output %s)\n", peer.seconds, QByteArray(peer.out).replace('\n', ' ').constData());
    std::printf("ratio vrl/lua: %.1f\n", ours.seconds / peer.seconds);
    return ours.out == peer.out ? 0 : 2;
}
