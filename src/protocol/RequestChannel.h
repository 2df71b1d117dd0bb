#pragma once

#include <QString>
#include <QtGlobal>

struct ClientSettings;
struct ComponentSet;
struct Services;
struct SessionState;

// What every request needs: the settings that choose the transport, the proxy, the hosts and
// the limits; the session; the transports; and the clock, the prompts and the main window.
struct RequestChannel {
    const ClientSettings &settings;
    SessionState &session;
    ComponentSet &components;
    const Services &services;
};

// Whom a request goes to. The connection indicator and the count of failed requests are about
// the game server only; a failure of another site (the news) leaves them as they were. A
// session server that has not answered yet is most likely a wrong "Домен серверов", and its
// failure says so.
enum class RequestTarget { GameServer, SessionServer, OtherSite };

// Every HTTP request of the client goes through here. Never fails to its caller: a failed
// request returns an empty text, and so does every request once the client is closing.
QString FetchUrl(RequestChannel &channel, const QString &url,
                 RequestTarget target = RequestTarget::GameServer);

// The proxy text handed to the transports: ProxyAddress + ":" + ProxyPort, built for every
// request, also when no proxy is used.
QString ProxyText(const ClientSettings &settings);

// The WinHTTP list's proxy mode: 0 no proxy, 1 the system's settings, 2 the proxy text.
qint16 ProxyMode(const ClientSettings &settings);
