#include "components/HttpTransport.h"

#include "app/Cp1251.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// "host:port" as the settings build it. An empty host or a port that is no port cannot be
// used; the request then fails instead of going out without the proxy the user asked for.
std::optional<QNetworkProxy> HttpProxyFrom(const QString &proxyText) {
    const qsizetype colon = proxyText.lastIndexOf(u':');
    const QString host = (colon < 0 ? proxyText : proxyText.left(colon)).trimmed();
    bool ok = colon >= 0;
    const uint port = ok ? proxyText.mid(colon + 1).trimmed().toUInt(&ok) : 0;
    if (host.isEmpty() || !ok || port == 0 || port > 65535)
        return std::nullopt;
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port));
}

QString CharsetOf(const QString &contentType) {
    for (const QString &part : contentType.split(u';')) {
        const QString p = part.trimmed();
        if (p.startsWith(u"charset="_s, Qt::CaseInsensitive)) {
            QString name = p.mid(8).trimmed();
            if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
                name = name.mid(1, name.size() - 2);
            return name;
        }
    }
    return {};
}

// The server's answers are Windows-1251 unless the response names another charset.
QString DecodeBody(const QByteArray &body, const QString &contentType) {
    const QString charset = CharsetOf(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return DecodeCp1251(body);
}

// The URL's bytes as the server's code page has them; a byte outside printable ASCII is
// percent-encoded from its Windows-1251 code, everything else goes out as the caller wrote it.
QUrl WireUrl(const QString &url) {
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray bytes;
    for (const char c : EncodeCp1251(url)) {
        const auto code = static_cast<unsigned char>(c);
        if (code > 0x20 && code < 0x7F) {
            bytes += c;
        } else {
            bytes += '%';
            bytes += hex[code >> 4];
            bytes += hex[code & 0xF];
        }
    }
    return QUrl::fromEncoded(bytes, QUrl::TolerantMode);
}

} // namespace

HttpTransport::HttpTransport() = default;

HttpTransport::~HttpTransport() = default;

void HttpTransport::SetTimeoutSource(std::function<int()> seconds) {
    m_timeoutSeconds = std::move(seconds);
}

void HttpTransport::SetTimeoutSeconds(int seconds) {
    m_timeoutSeconds = [seconds] {
        return seconds;
    };
}

int HttpTransport::TimeoutMs() const {
    int seconds = m_timeoutSeconds ? m_timeoutSeconds() : DefaultTimeoutSeconds;
    if (seconds <= 0)
        seconds = DefaultTimeoutSeconds;
    return qMin(seconds, 24 * 3600) * 1000;
}

QString HttpTransport::FetchText(const QString &url, const QString &proxyText, bool useProxy) {
    if (!useProxy)
        return Fetch(url, QNetworkProxy(QNetworkProxy::NoProxy), {}, {});
    const std::optional<QNetworkProxy> proxy = HttpProxyFrom(proxyText);
    if (!proxy)
        return {};
    return Fetch(url, proxy, {}, {});
}

QString HttpTransport::FetchText(const QString &url, const QString &proxyText, qint16 proxyMode,
                                 bool proxyNeedsAuth, const QString &proxyUser,
                                 const QString &proxyPassword) {
    std::optional<QNetworkProxy> proxy;
    switch (proxyMode) {
    case 0:
        proxy = QNetworkProxy(QNetworkProxy::NoProxy);
        break;
    case 1: {
        const QList<QNetworkProxy> found =
            QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(WireUrl(url)));
        proxy = found.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : found.first();
        break;
    }
    case 2:
        proxy = HttpProxyFrom(proxyText);
        break;
    default:
        break;
    }
    if (!proxy)
        return {};
    if (proxyNeedsAuth)
        return Fetch(url, proxy, proxyUser, proxyPassword);
    return Fetch(url, proxy, {}, {});
}

qint32 HttpTransport::ReceivedKB() {
    return qint32(qMin<qint64>(m_receivedBytes / 1024, std::numeric_limits<qint32>::max()));
}

void HttpTransport::AbortAll() {
    // The manager owns its replies; aborting one finishes it, which ends the wait of its fetch.
    if (m_manager) {
        for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>())
            reply->abort();
    }
}

QString HttpTransport::Fetch(const QString &url, const std::optional<QNetworkProxy> &proxy,
                             const QString &proxyUser, const QString &proxyPassword) {
    const QUrl target = WireUrl(url);
    if (!target.isValid() || target.host().isEmpty())
        return {};

    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();
    QNetworkProxy chosen = proxy.value_or(QNetworkProxy(QNetworkProxy::NoProxy));
    if (!proxyUser.isEmpty() || !proxyPassword.isEmpty()) {
        chosen.setUser(proxyUser);
        chosen.setPassword(proxyPassword);
    }
    m_manager->setProxy(chosen);

    // The count shows one request's progress; a nested request adds to the outer one's.
    if (m_depth == 0)
        m_receivedBytes = 0;
    ++m_depth;

    QNetworkRequest request(target);
    request.setTransferTimeout(TimeoutMs());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);

    QPointer<QNetworkReply> reply = m_manager->get(request);
    qint64 seen = 0;
    const QMetaObject::Connection progress = QObject::connect(
        reply, &QNetworkReply::downloadProgress, reply, [this, &seen](qint64 received, qint64) {
            if (received > seen) {
                m_receivedBytes += received - seen;
                seen = received;
            }
        });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    --m_depth;
    QObject::disconnect(progress);

    QString body;
    if (reply && reply->error() == QNetworkReply::NoError)
        body = DecodeBody(reply->readAll(),
                          reply->header(QNetworkRequest::ContentTypeHeader).toString());
    if (reply)
        reply->deleteLater();
    return body;
}
