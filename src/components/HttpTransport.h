#pragma once

#include "components/Transport.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkProxy;

// The client's one HTTP transport, for both argument lists, on QNetworkAccessManager. A fetch
// waits in a local event loop, so paints, timers and input go on meanwhile (and a second fetch
// may run nested inside the first). Every transfer has three limits, each of which ends the
// request with an empty answer and a reason in LastFailure(): an inactivity timeout (a server
// that sends nothing for that long), a deadline for the whole request (a server that trickles
// a byte now and then), and a maximum answer size (checked against Content-Length up front and
// while the body arrives, so an endless body costs no more memory than the limit).
class HttpTransport : public TransportComponent {
public:
    static constexpr int DefaultTimeoutSeconds = 30;
    static constexpr int DefaultDeadlineSeconds = 180;
    static constexpr qint64 DefaultMaxAnswerBytes = qint64(64) << 20;

    HttpTransport();
    ~HttpTransport() override;

    // Where the timeout in seconds comes from; asked at every request, so a changed setting
    // holds for the next one. A value of 0 or less means the default.
    void SetTimeoutSource(std::function<int()> seconds);
    void SetTimeoutSeconds(int seconds);
    // The whole request's deadline in seconds and the largest answer in bytes, asked at every
    // request like the timeout; 0 or less means the default.
    void SetDeadlineSource(std::function<int()> seconds);
    void SetDeadlineSeconds(int seconds);
    void SetMaxAnswerSource(std::function<qint64()> bytes);
    void SetMaxAnswerBytes(qint64 bytes);

    QString FetchText(const QString &url, const QString &proxyText, bool useProxy) override;
    QString FetchText(const QString &url, const QString &proxyText, qint16 proxyMode,
                      bool proxyNeedsAuth, const QString &proxyUser,
                      const QString &proxyPassword) override;
    qint32 ReceivedKB() override;
    QString LastFailure() const override { return m_lastFailure; }
    void AbortAll() override;

private:
    QString Fetch(const QString &url, const std::optional<QNetworkProxy> &proxy,
                  const QString &proxyUser, const QString &proxyPassword);
    QString Failed(const QString &reason);
    int TimeoutMs() const;
    int DeadlineMs() const;
    qint64 MaxAnswerBytes() const;

    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::function<int()> m_timeoutSeconds;
    std::function<int()> m_deadlineSeconds;
    std::function<qint64()> m_maxAnswerBytes;
    QString m_lastFailure;
    qint64 m_receivedBytes = 0;
    int m_depth = 0;
    QString m_abortedBy; // why AbortAll ended the requests still waiting
};
