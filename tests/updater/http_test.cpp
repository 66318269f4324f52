/*
 * Checks HttpClient against HttpTestServer, a local server whose routes are set per path with a
 * body, a status, headers, and options to cut the body, send it endlessly or leave out its length;
 * the server also records each request it receives. The tests cover which addresses are allowed,
 * GET and HEAD with the headers the client sends, redirects, downloads with progress, removal of
 * the local file after a failed or aborted download, and size limits. Each test reuses one client
 * across its calls.
 */
#include "updater/http.h"
#include "httpserver_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl::updater;
using vrl::test::HttpRoute;
using vrl::test::HttpTestServer;

namespace {

// i>>9 changes every 512 bytes, so the 512-byte blocks differ: byte 1 is 131 while byte 513 is
// 130, and a misplaced chunk shows up in a comparison.
QByteArray pattern(qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char((i * 131) ^ (i >> 9));
    return b;
}

} // namespace

// https is allowed for any host. http is allowed only for loopback: any 127.x.y.z address,
// localhost in any case, and [::1]. A host that merely begins with localhost, a missing host, and
// any other scheme are refused.
TEST(HttpUrls, OnlyHttpsOrLoopbackHttp)
{
    struct Case { const char *url; bool allowed; } cases[] = {
        {"https://updates.example.org/", true}, {"http://127.0.0.1:8080/", true}, {"http://127.8.9.10/", true},
        {"http://localhost/x", true}, {"http://LOCALHOST/x", true}, {"http://[::1]:99/", true},
        {"http://updates.example.org/", false}, {"http://128.0.0.1/", false}, {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false}, {"http:///nohost", false}, {"http://localhost.example.org/", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isAllowedUrl(QUrl(c.url)), c.allowed) << c.url;
}

TEST(Http, GetHeadAndTheRequestWeSend)
{
    HttpTestServer server;
    HttpRoute route;
    route.body = "hello";
    // A compressed answer must reach us as the server sent it.
    route.headers = {{"Content-Encoding", "gzip"}};
    server.setRoute("/a.txt", route);
    HttpClient client;

    const HttpResult got = client.get(QUrl(server.baseUrl() + "a.txt"), "Agent/1.0");
    EXPECT_TRUE(got.ok) << got.error.toStdString();
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "hello");
    // value(0) yields an empty request when none was recorded, so the checks fail instead of
    // reading past the list. Header names are looked up in lower case.
    const auto req = server.requests().value(0);
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.headers.value("user-agent"), "Agent/1.0");
    EXPECT_EQ(req.headers.value("accept-encoding"), "identity");
    EXPECT_EQ(req.headers.value("cache-control"), "no-cache");
    EXPECT_EQ(req.peer, "127.0.0.1");

    const HttpResult head = client.head(QUrl(server.baseUrl() + "a.txt"), "InetURL:/1.0");
    EXPECT_TRUE(head.ok);
    // HEAD still reports the length of the 5-byte body.
    EXPECT_EQ(head.contentLength, 5);

    const HttpResult missing = client.head(QUrl(server.baseUrl() + "none"), "x");
    // A 404 is not ok but keeps its status, for HEAD and GET alike.
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    const HttpResult missingBody = client.get(QUrl(server.baseUrl() + "none"), "x");
    EXPECT_FALSE(missingBody.ok);
    EXPECT_EQ(missingBody.status, 404);
}

// A redirect to the same loopback server is followed. A redirect to an outside host is refused
// even over https, which that host would be allowed on directly, and the error names the redirect.
TEST(Http, RedirectsStayWithTheSameKindOfAddress)
{
    HttpTestServer server;
    server.setBody("/target", "moved here");
    HttpRoute local;
    local.status = 302;
    local.headers = {{"Location", (server.baseUrl() + "target").toUtf8()}};
    server.setRoute("/local", local);
    HttpRoute away;
    away.status = 302;
    away.headers = {{"Location", "http://updates.example.org/evil"}};
    server.setRoute("/away", away);
    HttpRoute awayTls = away;
    awayTls.headers = {{"Location", "https://updates.example.org/evil"}};
    server.setRoute("/away-tls", awayTls);

    HttpClient client;
    const HttpResult followed = client.get(QUrl(server.baseUrl() + "local"), "x");
    EXPECT_TRUE(followed.ok);
    EXPECT_EQ(followed.body, "moved here");
    for (const char *path : {"away", "away-tls"}) {
        const HttpResult refused = client.get(QUrl(server.baseUrl() + path), "x");
        EXPECT_FALSE(refused.ok) << path;
        EXPECT_TRUE(refused.error.contains("redirect")) << refused.error.toStdString();
    }
    // A refused address is never contacted at all.
    const HttpResult plain = client.get(QUrl("http://updates.example.org/list"), "x");
    EXPECT_FALSE(plain.ok);
    EXPECT_TRUE(plain.error.contains("https")) << plain.error.toStdString();
}

TEST(Http, DownloadWritesTheBodyAndReportsProgress)
{
    HttpTestServer server;
    // 3 MiB plus 17 bytes, 3145745 in all, so the final piece of the transfer is not a round size.
    const QByteArray body = pattern(3 * 1024 * 1024 + 17);
    server.setBody("/big.bin", body);
    QTemporaryDir tmp;
    HttpClient client;
    qint64 last = 0;
    bool monotonic = true;
    const HttpResult r = client.download(QUrl(server.baseUrl() + "big.bin"), "vrlUpdate", tmp.filePath("big.bin"),
                                         [&](qint64 received, qint64 total) {
                                             // No call may report fewer bytes than the call before
                                             // it, and each call must give the full size as its
                                             // total.
                                             monotonic = monotonic && received >= last && total == body.size();
                                             last = received;
                                         });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(last, body.size());
    QFile f(tmp.filePath("big.bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), body);
}

// Error pages, cut-off bodies and aborted transfers never leave a file behind.
TEST(Http, FailedDownloadsDeleteThePartialFile)
{
    HttpTestServer server;
    HttpRoute cut;
    cut.body = pattern(2 * 1024 * 1024);
    cut.cutAfter = 1024 * 1024;
    server.setRoute("/cut.bin", cut);
    server.setBody("/error.bin", "<html>oops</html>", 500);
    server.setBody("/ok.bin", pattern(2 * 1024 * 1024));

    QTemporaryDir tmp;
    HttpClient client;
    // Each path first holds a stale file, so each case proves that whatever was at that path is
    // removed: a body cut at 1 MiB of 2, a 500 page, and a route the server lacks.
    for (const char *name : {"cut.bin", "error.bin", "missing.bin"}) {
        const QString local = tmp.filePath(name);
        QFile old(local);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stale");
        old.close();
        const HttpResult r = client.download(QUrl(server.baseUrl() + name), "vrlUpdate", local);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_FALSE(r.error.isEmpty()) << name;
        EXPECT_FALSE(QFile::exists(local)) << name;
    }

    bool aborted = false;
    const HttpResult r = client.download(QUrl(server.baseUrl() + "ok.bin"), "vrlUpdate", tmp.filePath("ok.bin"),
                                         [&](qint64 received, qint64) {
                                             // The callback aborts once, from inside the transfer.
                                             // The result must be marked aborted, the file must be
                                             // gone, and the client must be idle again.
                                             if (received > 0 && !aborted) {
                                                 aborted = true;
                                                 client.abort();
                                             }
                                         });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.aborted);
    EXPECT_FALSE(QFile::exists(tmp.filePath("ok.bin")));
    EXPECT_FALSE(client.busy());
}

// A body past its limit ends the transfer at once: nothing piles up in memory or on disk,
// a body of exactly the limit still arrives, and an announced length past it is refused
// before a byte is read.
TEST(Http, AnswersStopAtTheirLimit)
{
    HttpTestServer server;
    HttpRoute endless;
    endless.body = pattern(4096);
    endless.endless = true;
    // This route repeats its 4096-byte body with no announced length, so only the client's limit
    // of 1048576 bytes can end it.
    endless.announceLength = false;
    server.setRoute("/endless", endless);
    const qint64 limit = 1024 * 1024;
    server.setBody("/exact", pattern(limit));
    server.setBody("/announced", pattern(3 * limit));

    QTemporaryDir tmp;
    HttpClient client;
    const HttpResult text = client.get(QUrl(server.baseUrl() + "endless"), "x", limit);
    EXPECT_FALSE(text.ok);
    EXPECT_TRUE(text.tooLarge);
    EXPECT_LE(text.body.size(), limit);
    EXPECT_TRUE(text.error.contains(QString::number(limit))) << text.error.toStdString();

    const QString local = tmp.filePath("endless.bin");
    const HttpResult file = client.download(QUrl(server.baseUrl() + "endless"), "x", local, {}, limit);
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.tooLarge);
    EXPECT_LE(file.received, limit);
    EXPECT_FALSE(QFile::exists(local));
    // Hidden entries are listed too, so no dot-named partial file may remain either.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    const HttpResult exact = client.download(QUrl(server.baseUrl() + "exact"), "x", tmp.filePath("exact.bin"), {}, limit);
    EXPECT_TRUE(exact.ok) << exact.error.toStdString();
    EXPECT_EQ(QFileInfo(tmp.filePath("exact.bin")).size(), limit);
    // GET also accepts a body of exactly the limit.
    EXPECT_TRUE(client.get(QUrl(server.baseUrl() + "exact"), "x", limit).ok);

    const HttpResult announced = client.get(QUrl(server.baseUrl() + "announced"), "x", limit);
    EXPECT_TRUE(announced.tooLarge);
    EXPECT_TRUE(announced.body.isEmpty());
    EXPECT_FALSE(client.busy());
}
