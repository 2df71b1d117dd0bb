#pragma once

#include <QString>
#include <QtGlobal>

class AppState;

// Every HTTP request of the client goes through here. Never fails to its caller: a failed
// request returns an empty text, and so does every request once the client is closing.
QString FetchUrl(AppState &state, const QString &url);

// The proxy text handed to the transports: ProxyAddress + ":" + ProxyPort, built for every
// request, also when no proxy is used.
QString ProxyText(const AppState &state);

// The WinHTTP list's proxy mode: 0 no proxy, 1 the system's settings, 2 the proxy text.
qint16 ProxyMode(const AppState &state);
