#include "components/HttpTransport.h"

#include "base/Cp1251.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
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

QString SizeText(qint64 bytes) {
    if (bytes >= (qint64(1) << 20) && bytes % (qint64(1) << 20) == 0)
        return u"%1 МБ"_s.arg(bytes >> 20);
    return u"%1 байт"_s.arg(bytes);
}

// Why a reply that Qt ended with an error gave no answer, in the user's words.
QString FailureText(const QNetworkReply &reply, int timeoutSeconds) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300)
        return u"ответ сервера HTTP %1"_s.arg(status);
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return u"сервер не принимает соединение"_s;
    case QNetworkReply::HostNotFoundError:
        return u"сервер не найден"_s;
    case QNetworkReply::RemoteHostClosedError:
        return u"сервер закрыл соединение"_s;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        // Nothing of ours aborted it, so the transfer timeout did.
        return u"сервер молчал дольше %1 с"_s.arg(timeoutSeconds);
    default:
        return u"ошибка сети: "_s + reply.errorString();
    }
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

void HttpTransport::SetDeadlineSource(std::function<int()> seconds) {
    m_deadlineSeconds = std::move(seconds);
}

void HttpTransport::SetDeadlineSeconds(int seconds) {
    m_deadlineSeconds = [seconds] {
        return seconds;
    };
}

void HttpTransport::SetMaxAnswerSource(std::function<qint64()> bytes) {
    m_maxAnswerBytes = std::move(bytes);
}

void HttpTransport::SetMaxAnswerBytes(qint64 bytes) {
    m_maxAnswerBytes = [bytes] {
        return bytes;
    };
}

namespace {

int SecondsOr(const std::function<int()> &source, int fallback) {
    const int seconds = source ? source() : fallback;
    return qMin(seconds > 0 ? seconds : fallback, 24 * 3600);
}

} // namespace

int HttpTransport::TimeoutMs() const {
    return SecondsOr(m_timeoutSeconds, DefaultTimeoutSeconds) * 1000;
}

int HttpTransport::DeadlineMs() const {
    return SecondsOr(m_deadlineSeconds, DefaultDeadlineSeconds) * 1000;
}

qint64 HttpTransport::MaxAnswerBytes() const {
    const qint64 bytes = m_maxAnswerBytes ? m_maxAnswerBytes() : DefaultMaxAnswerBytes;
    return bytes > 0 ? bytes : DefaultMaxAnswerBytes;
}

QString HttpTransport::Failed(const QString &reason) {
    m_lastFailure = reason;
    return {};
}

QString HttpTransport::FetchText(const QString &url, const QString &proxyText, bool useProxy) {
    if (!useProxy)
        return Fetch(url, QNetworkProxy(QNetworkProxy::NoProxy), {}, {});
    const std::optional<QNetworkProxy> proxy = HttpProxyFrom(proxyText);
    if (!proxy)
        return Failed(u"неверный адрес прокси"_s);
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
        return Failed(u"неверный адрес прокси"_s);
    if (proxyNeedsAuth)
        return Fetch(url, proxy, proxyUser, proxyPassword);
    return Fetch(url, proxy, {}, {});
}

qint32 HttpTransport::ReceivedKB() {
    return qint32(qMin<qint64>(m_receivedBytes / 1024, std::numeric_limits<qint32>::max()));
}

void HttpTransport::AbortAll() {
    // The manager owns its replies; aborting one finishes it, which ends the wait of its fetch.
    if (m_depth > 0)
        m_abortedBy = u"клиент закрывается"_s;
    if (m_manager) {
        for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>())
            reply->abort();
    }
}

QString HttpTransport::Fetch(const QString &url, const std::optional<QNetworkProxy> &proxy,
                             const QString &proxyUser, const QString &proxyPassword) {
    const QUrl target = WireUrl(url);
    if (!target.isValid() || target.host().isEmpty())
        return Failed(u"неверный адрес"_s);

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

    const int timeoutMs = TimeoutMs();
    const int deadlineMs = DeadlineMs();
    const qint64 maxBytes = MaxAnswerBytes();
    QNetworkRequest request(target);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);

    QPointer<QNetworkReply> reply = m_manager->get(request);
    // The body is taken out of the reply as it arrives, so the reply buffers little and the
    // limit is checked on what is really held.
    reply->setReadBufferSize(qint64(256) << 10);
    QByteArray body;
    QString reason;
    // Owns the connections below: they refer to this frame and end with it.
    QObject frame;
    const auto abortFor = [&reply, &reason](const QString &why) {
        if (reason.isEmpty())
            reason = why;
        if (reply && reply->isRunning())
            reply->abort();
    };
    const QString tooLarge = u"ответ больше "_s + SizeText(maxBytes);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &frame, [&] {
        bool known = false;
        const qint64 announced =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > maxBytes)
            abortFor(tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &frame, [&] {
        if (!reason.isEmpty())
            return;
        body += reply->read(maxBytes - body.size() + 1);
        if (body.size() > maxBytes) {
            body.clear();
            abortFor(tooLarge);
        }
    });
    qint64 seen = 0;
    QObject::connect(reply, &QNetworkReply::downloadProgress, &frame,
                     [this, &seen](qint64 received, qint64) {
                         if (received > seen) {
                             m_receivedBytes += received - seen;
                             seen = received;
                         }
                     });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &frame,
                     [&] { abortFor(u"запрос длился дольше %1 с"_s.arg(deadlineMs / 1000)); });
    deadline.start(deadlineMs);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    if (reason.isEmpty())
        reason = m_abortedBy;
    if (--m_depth == 0)
        m_abortedBy.clear();

    if (!reply)
        return Failed(reason.isEmpty() ? u"запрос прерван"_s : reason);
    QObject::disconnect(reply, nullptr, &frame, nullptr);
    if (reason.isEmpty() && reply->error() == QNetworkReply::NoError) {
        body += reply->read(maxBytes - body.size() + 1);
        if (body.size() > maxBytes)
            reason = tooLarge;
    }
    if (reason.isEmpty() && reply->error() != QNetworkReply::NoError)
        reason = FailureText(*reply, timeoutMs / 1000);
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    reply->deleteLater();
    if (!reason.isEmpty())
        return Failed(reason);
    m_lastFailure.clear();
    return DecodeBody(body, contentType);
}
