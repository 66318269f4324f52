#pragma once
// A real HTTP/1.1 server on 127.0.0.1 with an ephemeral port, in its own thread, so tests and
// benchmarks can talk to it while they block or run child processes. Routes answer with a
// status, headers and a body; a route can cut the connection after some body bytes.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>

#include <memory>

class QThread;

namespace vrl::test {

struct HttpRoute {
    int status = 200;
    QByteArray body;
    QString bodyFile;                 // streamed from disk instead of `body`
    QList<QPair<QByteArray, QByteArray>> headers;
    qint64 cutAfter = -1;             // close the connection after this many body bytes
    bool holdOpen = false;            // ...or, with cutAfter, stall there with the connection open
    bool announceLength = true;       // send Content-Length
    bool endless = false;             // repeat `body` for ever (a server that never ends)
    // The first request of this route is told this Content-Length and gets no body (a file
    // that changed on the server between two requests).
    qint64 firstLength = -1;
};

struct HttpRequestRecord {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;   // names lower-cased
    QString peer;
};

class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();

    quint16 port() const { return m_port; }
    QString baseUrl() const;          // "http://127.0.0.1:<port>/"

    void setRoute(const QByteArray &path, const HttpRoute &route);
    void setBody(const QByteArray &path, const QByteArray &body, int status = 200);
    void removeRoute(const QByteArray &path);

    QList<HttpRequestRecord> requests() const;
    QList<QByteArray> requestedPaths() const;
    void clearRequests();

    // Internal: the server thread's view.
    struct Shared {
        mutable QMutex mutex;
        QMap<QByteArray, HttpRoute> routes;
        QList<HttpRequestRecord> requests;
    };

private:
    std::shared_ptr<Shared> m_shared;
    QThread *m_thread = nullptr;
    quint16 m_port = 0;
};

} // namespace vrl::test
