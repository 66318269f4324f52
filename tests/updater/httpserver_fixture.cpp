/*
 * Runs a real HTTP/1.1 server for tests on its own thread. ServerThread owns a QTcpServer on an
 * ephemeral loopback port and gives each accepted socket to a Connection, which parses one
 * request, logs it and streams back the matching route. Routes and the request log sit in the
 * Shared block behind its mutex. HttpTestServer edits that block from the test thread while
 * connections read it from the server thread. The constructor blocks until the port is known, so
 * baseUrl() works as soon as construction returns.
 */
#include "httpserver_fixture.h"

#include <QFile>
#include <QHostAddress>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <stdexcept>

namespace vrl::test {

namespace {

// Any status not listed still gets a well-formed line, e.g. 418 gives "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// One connection: reads a request, answers it, then closes (Connection: close).
class Connection : public QObject {
public:
    // Reparenting ties the socket's lifetime to the Connection. A disconnect deletes the
    // Connection later, an error aborts the socket first, and every bytesWritten re-enters pump()
    // to top up the send queue.
    Connection(QTcpSocket *socket, std::shared_ptr<HttpTestServer::Shared> shared, QObject *parent)
        : QObject(parent), m_socket(socket), m_shared(std::move(shared))
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this] { onRead(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { pump(); });
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        connect(socket, &QTcpSocket::errorOccurred, this, [this] { m_socket->abort(); deleteLater(); });
    }

private:
    void onRead()
    {
        // Only one request is served per connection, so bytes arriving after the headers,
        // including any request body, are read and dropped.
        if (m_answering) {
            m_socket->readAll();
            return;
        }
        m_input += m_socket->readAll();
        const qsizetype end = m_input.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting on '\n' leaves a '\r' on each line, which trimmed() removes. A line with no
        // colon, or a leading colon, is skipped, and a repeated header keeps its last value
        // because QMap::insert overwrites.
        const QList<QByteArray> lines = m_input.left(end).split('\n');
        HttpRequestRecord record;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        record.method = first.value(0);
        record.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                record.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        record.peer = m_socket->peerAddress().toString();
        HttpRoute route;
        bool found = false;
        {
            QMutexLocker lock(&m_shared->mutex);
            m_shared->requests.append(record);
            // Routes are looked up without the query, so "/a.zip?x=1" finds "/a.zip", while the
            // logged record keeps the full path.
            const QByteArray path = record.path.left(record.path.indexOf('?') < 0 ? record.path.size() : record.path.indexOf('?'));
            if (m_shared->routes.contains(path)) {
                route = m_shared->routes.value(path);
                // The stored route loses firstLength while the local copy keeps it, so only the
                // first request to a route gets the short answer and later ones get the real body.
                m_shared->routes[path].firstLength = -1;
                found = true;
            }
        }
        if (!found) {
            route.status = 404;
            route.body = "<html><body>404 Not Found</body></html>";
        }
        answer(route, record.method == "HEAD");
    }

    void answer(const HttpRoute &route, bool headOnly)
    {
        m_answering = true;
        qint64 length = route.body.size();
        // bodyFile takes precedence over body. If the file cannot be opened, the client gets a 500
        // naming it, and that fallback route has no file, so the recursion ends after one step.
        if (!route.bodyFile.isEmpty()) {
            m_file.setFileName(route.bodyFile);
            if (m_file.open(QIODevice::ReadOnly)) {
                length = m_file.size();
            } else {
                HttpRoute failed;
                failed.status = 500;
                failed.body = "cannot open " + route.bodyFile.toUtf8();
                answer(failed, headOnly);
                return;
            }
        } else {
            m_body = route.body;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status) + "\r\n";
        // The length is announced even for HEAD and even with cutAfter: a 1000-byte body with
        // cutAfter 300 announces 1000 and delivers 300, which the client sees as a truncated
        // download.
        if (route.firstLength >= 0)
            head += "Content-Length: " + QByteArray::number(route.firstLength) + "\r\n";
        else if (route.announceLength)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        for (const auto &h : route.headers)
            head += h.first + ": " + h.second + "\r\n";
        head += "Connection: close\r\n\r\n";
        m_socket->write(head);
        m_remaining = headOnly ? 0 : (route.cutAfter >= 0 ? qMin(route.cutAfter, length) : length);
        // The short-length answer sends headers only; m_done disables pump() and m_holdOpen keeps
        // the socket open until the client closes it.
        if (route.firstLength >= 0) {
            m_remaining = 0;
            m_holdOpen = true;
            m_done = true;
            return;
        }
        // The repeated unit is doubled to at least 64 KiB so each write is large; a 10-byte body
        // grows to 81920 bytes. An empty body is excluded because doubling it would never end, and
        // a file route leaves m_body empty, so it is never endless.
        if (route.endless && !headOnly && !m_body.isEmpty()) {
            while (m_body.size() < (1 << 16))
                m_body += m_body;
            m_endless = true;
        }
        m_holdOpen = route.holdOpen && !headOnly;
        pump();
    }

    // Keeps a few megabytes queued so large bodies stream without piling up in memory.
    void pump()
    {
        if (!m_answering || m_done)
            return;
        // Up to four of these 1 MiB chunks, 4 MiB in all, may wait in the socket's write buffer
        // before pump() stops until the next bytesWritten.
        const qint64 chunk = 1 << 20;
        while (m_endless && m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesToWrite() < 4 * chunk)
            if (m_socket->write(m_body) <= 0)
                break;
        if (m_endless)
            return; // until the client goes
        while (m_remaining > 0 && m_socket->bytesToWrite() < 4 * chunk) {
            const qint64 n = qMin(chunk, m_remaining);
            // m_offset only moves through m_body, while a file is read sequentially. An empty
            // read, such as a file shorter than its size at open, ends the body early.
            QByteArray data = m_file.isOpen() ? m_file.read(n) : m_body.mid(m_offset, n);
            if (data.isEmpty()) {
                m_remaining = 0;
                break;
            }
            m_offset += data.size();
            m_remaining -= data.size();
            m_socket->write(data);
        }
        if (m_remaining == 0) {
            m_done = true;
            if (!m_holdOpen)
                m_socket->disconnectFromHost(); // after what is queued has gone out
        }
    }

    QTcpSocket *m_socket;
    std::shared_ptr<HttpTestServer::Shared> m_shared;
    QByteArray m_input;
    QByteArray m_body;
    QFile m_file;
    qint64 m_offset = 0;
    qint64 m_remaining = 0;
    bool m_answering = false;
    bool m_done = false;
    bool m_holdOpen = false;
    bool m_endless = false;
};

class ServerThread : public QThread {
public:
    ServerThread(std::shared_ptr<HttpTestServer::Shared> shared) : m_shared(std::move(shared)) {}
    QSemaphore ready;
    quint16 port = 0;

protected:
    // Creating the server here puts it and every Connection in this thread's event loop. A failed
    // listen leaves serverPort() at 0, which the constructor turns into an exception. Connections
    // are parented to the server, so they are destroyed with it when exec() returns.
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket *s = server.nextPendingConnection())
                new Connection(s, m_shared, &server);
        });
        // Released only after the port is read and newConnection is connected, so the test cannot
        // connect before the server accepts.
        ready.release();
        exec();
    }

private:
    std::shared_ptr<HttpTestServer::Shared> m_shared;
};

} // namespace

HttpTestServer::HttpTestServer() : m_shared(std::make_shared<Shared>())
{
    auto *thread = new ServerThread(m_shared);
    thread->start();
    thread->ready.acquire();
    m_port = thread->port;
    m_thread = thread;
    if (m_port == 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
}

HttpTestServer::~HttpTestServer()
{
    // quit() ends exec(), and run() then destroys the server and any open connections on the
    // server thread before wait() returns.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

QString HttpTestServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

// Replaces any route with the same path; it applies to every request whose headers are read
// afterwards.
void HttpTestServer::setRoute(const QByteArray &path, const HttpRoute &route)
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->routes.insert(path, route);
}

void HttpTestServer::setBody(const QByteArray &path, const QByteArray &body, int status)
{
    HttpRoute route;
    route.status = status;
    route.body = body;
    setRoute(path, route);
}

void HttpTestServer::removeRoute(const QByteArray &path)
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->routes.remove(path);
}

// Returns a copy made under the lock, so the caller can iterate while the server keeps appending.
QList<HttpRequestRecord> HttpTestServer::requests() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->requests;
}

QList<QByteArray> HttpTestServer::requestedPaths() const
{
    QList<QByteArray> out;
    for (const HttpRequestRecord &r : requests())
        out.append(r.path);
    return out;
}

void HttpTestServer::clearRequests()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->requests.clear();
}

} // namespace vrl::test
