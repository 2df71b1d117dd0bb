#pragma once

#include "components/Component.h"

#include <QString>
#include <QtGlobal>

// An HTTP transport. The original had two components with different argument lists; one
// transport honours both. FetchText returns only when the request is complete, keeps the
// window's events flowing meanwhile, and returns the decoded body or an empty text on failure.
class TransportComponent : public Component {
public:
    // The WinINet list.
    virtual QString FetchText(const QString &url, const QString &proxyText, bool useProxy) = 0;
    // The WinHTTP list; proxyMode 0 none, 1 the system's settings, 2 the proxy text.
    virtual QString FetchText(const QString &url, const QString &proxyText, qint16 proxyMode,
                              bool proxyNeedsAuth, const QString &proxyUser,
                              const QString &proxyPassword) = 0;
    // Kilobytes received so far.
    virtual qint32 ReceivedKB() = 0;
    // Why the last request that ended gave an empty answer, for the user and the connection
    // log; empty when it succeeded (or the transport cannot tell).
    virtual QString LastFailure() const { return {}; }
    // Ends every request still waiting, each with an empty answer (the client is closing).
    virtual void AbortAll() {}
};

// The MD5 component: the digest of the text as hexadecimal text.
class Md5Component : public Component {
public:
    virtual QString MD5_string(const QString &text) = 0;
};
