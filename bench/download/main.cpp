// 200 MB from a loopback HTTP server: the update program's HTTP layer against curl, measured
// in the same run against the same server. Prints both times and the ratio (ours / curl).
#include "httpserver_fixture.h"
#include "updater/http.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace vrl;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // 200 MiB, that is 209,715,200 bytes, a whole number of the 1 MiB blocks written below, so the
    // file comes out at exactly this size and both downloads are checked against it.
    const qint64 size = 200LL * 1024 * 1024;
    const int rounds = 3;

    QTemporaryDir tmp;
    const QString source = tmp.filePath("source.bin");
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 done = 0; done < size; done += block.size()) {
            for (qsizetype i = 0; i < block.size(); ++i)
                block[i] = char((done + i) * 2654435761u >> 13);
            f.write(block);
        }
    }
    test::HttpTestServer server;
    test::HttpRoute route;
    route.bodyFile = source;
    server.setRoute("/updates/big.bin", route);
    const QString url = server.baseUrl() + "updates/big.bin";

    // One client serves all rounds; each round writes to the same output path, which is removed
    // again once checked.
    updater::HttpClient client;
    qint64 ourBest = -1, curlBest = -1;
    for (int round = 0; round < rounds; ++round) {
        const QString ours = tmp.filePath("ours.bin");
        QElapsedTimer t;
        t.start();
        // The progress callback ignores both counts, so reporting costs nothing in the timing.
        const updater::HttpResult r = client.download(QUrl(url), "vrlUpdate", ours, [](qint64, qint64) {});
        const qint64 ourMs = t.elapsed();
        if (!r.ok || QFileInfo(ours).size() != size) {
            std::fprintf(stderr, "our download failed: %s\n", qPrintable(r.error));
            return 1;
        }
        QFile::remove(ours);

        const QString theirs = tmp.filePath("curl.bin");
        t.restart();
        QProcess curl;
        curl.start("curl", {"--silent", "--show-error", "--fail", "--noproxy", "*", "--output", theirs, url});
        // The limit is 600,000 ms (ten minutes). A 404 or other HTTP error fails here because
        // --fail makes curl exit nonzero, and --noproxy "*" keeps it off any proxy set in the
        // environment.
        if (!curl.waitForFinished(600000) || curl.exitCode() != 0 || QFileInfo(theirs).size() != size) {
            std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
            return 1;
        }
        // Read after the process ends, so curl's time includes starting the process.
        const qint64 curlMs = t.elapsed();
        QFile::remove(theirs);
        std::printf("round %d: ours %lld ms, curl %lld ms\n", round + 1, (long long)ourMs, (long long)curlMs);
        // -1 marks that no round has finished yet; the first round's time is taken as it is.
        ourBest = ourBest < 0 ? ourMs : std::min(ourBest, ourMs);
        curlBest = curlBest < 0 ? curlMs : std::min(curlBest, curlMs);
    }
    // Both bests are clamped to at least 1 ms so a 0 ms result cannot divide by zero: ours 0 and
    // curl 400 gives 1 / 400 = 0.0025.
    const double ratio = double(std::max<qint64>(ourBest, 1)) / double(std::max<qint64>(curlBest, 1));
    std::printf("download 200 MB over loopback (best of %d): vrlUpdate HTTP %lld ms, curl %lld ms, ratio %.2f\n",
                rounds, (long long)ourBest, (long long)curlBest, ratio);
    // Only a failed download returns 1; the ratio is printed and never checked.
    return 0;
}
