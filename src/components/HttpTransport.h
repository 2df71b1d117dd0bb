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
// may run nested inside the first). Every transfer has a timeout: a server that sends nothing
// for that long ends the request with an empty answer.
class HttpTransport : public TransportComponent {
public:
    static constexpr int DefaultTimeoutSeconds = 30;

    HttpTransport();
    ~HttpTransport() override;

    // Where the timeout in seconds comes from; asked at every request, so a changed setting
    // holds for the next one. A value of 0 or less means the default.
    void SetTimeoutSource(std::function<int()> seconds);
    void SetTimeoutSeconds(int seconds);

    QString FetchText(const QString &url, const QString &proxyText, bool useProxy) override;
    QString FetchText(const QString &url, const QString &proxyText, qint16 proxyMode,
                      bool proxyNeedsAuth, const QString &proxyUser,
                      const QString &proxyPassword) override;
    qint32 ReceivedKB() override;
    void AbortAll() override;

private:
    QString Fetch(const QString &url, const std::optional<QNetworkProxy> &proxy,
                  const QString &proxyUser, const QString &proxyPassword);
    int TimeoutMs() const;

    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::function<int()> m_timeoutSeconds;
    qint64 m_receivedBytes = 0;
    int m_depth = 0;
};
