/*
 * Fetches over HTTP for the updater, one request at a time, blocking in a local event loop until
 * the reply finishes. head, get and download all go through run, which refuses any address except
 * https or loopback http and checks every redirect target. run also enforces a byte limit, first
 * from the announced length and again as data arrives, and folds status, network error, short body
 * and abort into one HttpResult. download streams into a SafeFileWriter that is committed only on
 * success.
 */
#include "updater/http.h"

#include "platform/files.h"
#include "text/exceptions.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vrl::updater {

namespace {

// The system's proxy, except for loopback addresses, which are always reached directly.
class ProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        if (isLoopbackHost(query.peerHostName()))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

bool isLoopbackUrl(const QUrl &url)
{
    return isLoopbackHost(url.host());
}

} // namespace

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isAllowedUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackUrl(url);
}

HttpClient::HttpClient(QObject *parent) : QObject(parent)
{
    // The manager owns the factory. The user-verified policy holds each redirect until run's
    // handler emits redirectAllowed.
    m_manager.setProxyFactory(new ProxyFactory);
    m_manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

void HttpClient::abort()
{
    m_abortRequested = true;
    if (m_reply)
        m_reply->abort();
}

HttpResult HttpClient::head(const QUrl &url, const QString &agent)
{
    return run(url, agent, Mode::Headers, nullptr, {}, -1);
}

HttpResult HttpClient::get(const QUrl &url, const QString &agent, qint64 limit)
{
    return run(url, agent, Mode::Body, nullptr, {}, limit);
}

HttpResult HttpClient::download(const QUrl &url, const QString &agent, const QString &localPath, const Progress &progress,
                                qint64 limit)
{
    HttpResult r;
    try {
        // Built inside the try so that a file which cannot be opened becomes an error result; the
        // file is committed only for an ok result.
        SafeFileWriter file(localPath);
        r = run(url, agent, Mode::File, &file, progress, limit);
        if (r.ok)
            file.commit();
    } catch (const Exception &e) {
        r.ok = false;
        r.error = e.message();
    }
    // An error page or a cut-off file is never left to be installed.
    if (!r.ok)
        QFile::remove(localPath);
    return r;
}

namespace {

// A chunk written to the file: the failure's message, empty when it was written. Nothing is
// thrown out of the network's handlers.
QString writeChunk(SafeFileWriter &sink, const char *data, qint64 size)
{
    try {
        sink.write(data, size);
        return {};
    } catch (const Exception &e) {
        return e.message();
    }
}

} // namespace

HttpResult HttpClient::run(const QUrl &url, const QString &agent, Mode mode, SafeFileWriter *sink, const Progress &progress,
                           qint64 limit)
{
    HttpResult result;
    if (!isAllowedUrl(url)) {
        result.error = QStringLiteral("Refused address %1: only https:// is allowed").arg(url.toDisplayString());
        return result;
    }
    // A non-null m_reply means a request is under way, e.g. a second call made from a progress
    // callback inside the loop is refused.
    if (m_reply) {
        result.error = QStringLiteral("Another request is running");
        return result;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, agent);
    // Setting the encoding ourselves keeps Qt from decompressing behind our back.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // Together with the no-cache headers, this makes every answer come from the server and keeps
    // any answer from being stored.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setTransferTimeout(m_timeoutMs);

    m_abortRequested = false;
    QNetworkReply *reply = m_manager.get(request);
    m_reply = reply;
    QEventLoop loop;
    QString refusal;
    // True when `more` bytes would run past the limit; the transfer then ends at once.
    const auto overLimit = [&](qint64 more, QNetworkReply *r) {
        // A negative limit means none. With limit 1000, 900 received and 200 more, 1100 exceeds
        // it, so tooLarge is set and the reply aborted.
        if (limit < 0 || result.received + more <= limit)
            return false;
        result.tooLarge = true;
        refusal = QStringLiteral("The answer is longer than %1 bytes").arg(limit);
        r->abort();
        return true;
    };

    connect(reply, &QNetworkReply::redirected, reply, [&, reply](const QUrl &target) {
        if (isAllowedUrl(target) && isLoopbackUrl(target) == isLoopbackUrl(url)) {
            emit reply->redirectAllowed();
        } else {
            refusal = QStringLiteral("Refused redirect to %1").arg(target.toDisplayString());
            reply->abort();
        }
    });
    if (mode == Mode::Headers) {
        connect(reply, &QNetworkReply::metaDataChanged, reply, [&, reply] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A redirect's headers are passed over; the first final status ends the loop without
            // waiting for a body.
            if (status >= 300 && status < 400 && reply->hasRawHeader("Location"))
                return; // a redirect on its way
            result.status = status;
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            result.contentLength = length.isValid() ? length.toLongLong() : -1;
            loop.quit();
        });
    } else {
        connect(reply, &QNetworkReply::metaDataChanged, reply, [&, reply] {
            // An announced length past the limit is refused before a byte of it is read.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            // Only a success status is measured, so a long error page is not reported as too
            // large.
            if (status >= 200 && status < 300 && length.isValid())
                overLimit(length.toLongLong(), reply);
        });
        connect(reply, &QNetworkReply::readyRead, reply, [&, reply] {
            if (result.tooLarge)
                return;
            if (mode == Mode::Body) {
                // Checked before reading, so an answer past the limit adds nothing to body.
                if (overLimit(reply->bytesAvailable(), reply))
                    return;
                const QByteArray chunk = reply->readAll();
                result.received += chunk.size();
                result.body += chunk;
            } else {
                char buffer[256 * 1024];
                while (true) {
                    const qint64 n = reply->read(buffer, sizeof buffer);
                    if (n <= 0)
                        break;
                    // Each chunk is checked before it is written, so the file never holds more
                    // than limit bytes.
                    if (overLimit(n, reply))
                        return;
                    // A failed write ends the transfer, and its message becomes the result's
                    // error.
                    refusal = writeChunk(*sink, buffer, n);
                    if (!refusal.isEmpty()) {
                        reply->abort();
                        return;
                    }
                    result.received += n;
                }
            }
            if (progress) {
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                progress(result.received, length.isValid() ? length.toLongLong() : -1);
            }
        });
    }
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();

    // A status of 0 means no headers arrived, e.g. a refused connection, and is judged as the
    // other modes are. Otherwise the reply is aborted so that no body is read.
    if (mode == Mode::Headers && result.status != 0) {
        reply->abort();
        result.ok = result.status >= 200 && result.status < 300;
        if (!result.ok)
            result.error = QStringLiteral("HTTP status %1").arg(result.status);
    } else {
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        result.contentLength = length.isValid() ? length.toLongLong() : -1;
        // Bytes still unread when the reply finished are taken here under the same limit; for a
        // file they are written only if nothing was refused before.
        if (mode != Mode::Headers && !result.tooLarge && reply->bytesAvailable() > 0
            && !overLimit(reply->bytesAvailable(), reply)) {
            const QByteArray rest = reply->readAll();
            result.received += rest.size();
            if (mode == Mode::Body)
                result.body += rest;
            else if (refusal.isEmpty())
                refusal = writeChunk(*sink, rest.constData(), rest.size());
        }
        // Order matters: abort, then a refusal, then a network error without a status, a non-2xx
        // status, a network error after a 2xx, and a short body, e.g. Content-Length 5000 with
        // 4000 received gives Received 4000 of 5000 bytes.
        if (m_abortRequested) {
            result.aborted = true;
            result.error = QStringLiteral("Aborted");
        } else if (!refusal.isEmpty()) {
            result.error = refusal;
        } else if (reply->error() != QNetworkReply::NoError && result.status == 0) {
            result.error = reply->errorString();
        } else if (result.status < 200 || result.status >= 300) {
            result.error = QStringLiteral("HTTP status %1").arg(result.status);
        } else if (reply->error() != QNetworkReply::NoError) {
            result.error = reply->errorString();
        } else if (result.contentLength >= 0 && result.received != result.contentLength) {
            result.error = QStringLiteral("Received %1 of %2 bytes").arg(result.received).arg(result.contentLength);
        } else {
            result.ok = true;
        }
    }
    // Only the headers path can reach here unflagged, since the other path checks m_abortRequested
    // first.
    if (m_abortRequested && !result.aborted) {
        result.ok = false;
        result.aborted = true;
        result.error = QStringLiteral("Aborted");
    }
    // Cleared before returning so the client accepts a new request; the reply itself is deleted
    // later by the event loop.
    m_reply = nullptr;
    reply->deleteLater();
    // A connection dropped in the middle of a body (a look at the headers only, a refused or
    // aborted transfer) would hold up or fail the next request.
    if (mode == Mode::Headers || result.tooLarge || result.aborted)
        m_manager.clearConnectionCache();
    return result;
}

} // namespace vrl::updater
