#pragma once
// The update program's HTTP layer: GET requests on QtNetwork, each driven by a local event
// loop so the window keeps running. No cache, no transparent decompression, the system's
// proxy (never for loopback). Only https:// is spoken, plain http:// only to loopback, and
// a redirect must stay with the same kind of address.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkReply;

namespace vrl {
class SafeFileWriter;
}

namespace vrl::updater {

bool isLoopbackHost(const QString &host);
// https://, or http:// to 127.0.0.0/8, ::1 or localhost.
bool isAllowedUrl(const QUrl &url);

struct HttpResult {
    bool ok = false;            // a 2xx answer that arrived whole
    bool aborted = false;       // ended by abort()
    int status = 0;             // the final HTTP status; 0 when none came
    qint64 contentLength = -1;  // announced length; -1 when none
    qint64 received = 0;
    QByteArray body;            // get() only
    QString error;              // why it failed
    bool tooLarge = false;      // stopped at its limit of bytes
};

// A text answer (the update list, an item's notes) longer than this is refused: no real one
// comes near it, and a server that never ends would otherwise fill the memory.
inline constexpr qint64 kTextAnswerLimit = 8LL * 1024 * 1024;
// Where a download stops when its list row gives no size, so the disk never fills.
inline constexpr qint64 kDownloadLimit = 1024LL * 1024 * 1024;

class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr);

    // The final status and announced length of a GET; the body is not read.
    HttpResult head(const QUrl &url, const QString &agent);
    // The body, refused (tooLarge) once it runs past `limit` bytes.
    HttpResult get(const QUrl &url, const QString &agent, qint64 limit = kTextAnswerLimit);

    // Writes the body into `localPath`; a failed download deletes what it wrote. A body that
    // runs past `limit` bytes fails (tooLarge) as soon as it does.
    using Progress = std::function<void(qint64 received, qint64 total)>;
    HttpResult download(const QUrl &url, const QString &agent, const QString &localPath, const Progress &progress = {},
                        qint64 limit = kDownloadLimit);

    // Ends the running request (from a handler called inside its event loop).
    void abort();
    bool busy() const { return !m_reply.isNull(); }

    // Gives up on a server that sends nothing for this long (milliseconds).
    void setTransferTimeout(int ms) { m_timeoutMs = ms; }

private:
    enum class Mode { Headers, Body, File };
    HttpResult run(const QUrl &url, const QString &agent, Mode mode, SafeFileWriter *sink, const Progress &progress,
                   qint64 limit);

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    bool m_abortRequested = false;
    int m_timeoutMs = 60000;
};

} // namespace vrl::updater
