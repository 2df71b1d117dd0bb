#include "protocol/RequestChannel.h"

#include "base/Clock.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "components/ComponentSet.h"
#include "components/Transport.h"
#include "components/WindowFace.h"
#include "protocol/ConnectionLog.h"
#include "protocol/SessionState.h"

#include <QUrl>

#include <exception>

using namespace Qt::Literals::StringLiterals;

QString ProxyText(const ClientSettings &settings) {
    return settings.ProxyAddress + u':' + QString::number(settings.ProxyPort);
}

qint16 ProxyMode(const ClientSettings &settings) {
    if (!settings.UseProxy)
        return 0;
    return settings.UseBrowserProxy ? 1 : 2;
}

namespace {

struct Outcome {
    QString Answer;
    QString Failure; // empty: the request succeeded (its answer may still be empty)
};

Outcome CallTransport(RequestChannel &channel, const QString &url) {
    const ClientSettings &settings = channel.settings;
    const QString proxyText = ProxyText(settings);
    TransportComponent *transport = channel.components.Transport(settings.UseWinHttp);
    if (!transport)
        return {{}, u"нет компонента связи"_s};
    try {
        Outcome out;
        if (settings.UseWinHttp)
            out.Answer =
                transport->FetchText(url, proxyText, ProxyMode(settings), settings.ProxyNeedsAuth,
                                     settings.ProxyUser, settings.ProxyPassword);
        else
            out.Answer = transport->FetchText(url, proxyText, settings.UseProxy);
        if (out.Answer.isEmpty())
            out.Failure = transport->LastFailure();
        return out;
    } catch (const std::exception &) {
    } catch (...) {
    }
    return {{}, u"ошибка компонента связи"_s};
}

// The host as the user knows it; the rest of a URL may hold a password or a session key.
QString HostOf(const QString &url) {
    const QUrl parsed(url);
    if (parsed.host().isEmpty())
        return u"-"_s;
    return parsed.port() > 0 ? parsed.host() + u':' + QString::number(parsed.port())
                             : parsed.host();
}

void NoteOutcome(RequestChannel &channel, const QString &url, QString failure,
                 RequestTarget target) {
    if (target == RequestTarget::OtherSite)
        return;
    if (target == RequestTarget::SessionServer) {
        if (failure.isEmpty())
            channel.session.SessionServerAnswered = true;
        else if (!channel.session.SessionServerAnswered)
            failure += u" — проверьте «Домен серверов» в настройках"_s;
    }
    ConnectionStatus &c = channel.session.Connection;
    if (failure.isEmpty()) {
        if (c.Connected && c.Known)
            return;
        c.Connected = true;
    } else {
        ++channel.session.FailedRequests;
        const QDateTime now = channel.services.clock.LocalDateTime();
        if (c.Connected)
            c.DownSince = now;
        c.Connected = false;
        c.LastFailureAt = now;
        c.LastHost = HostOf(url);
        c.LastFailure = failure;
    }
    c.Known = true;
    if (WindowFaceComponent *face = channel.components.WindowFace.get()) {
        face->SetConnectionStatus(c);
        if (!failure.isEmpty())
            face->ShowNotice(u"Запрос не выполнен: "_s + failure);
    }
}

} // namespace

QString FetchUrl(RequestChannel &channel, const QString &url, RequestTarget target) {
    if (channel.session.Closing)
        return {};
    if (WindowFaceComponent *face = channel.components.WindowFace.get())
        face->SetStatusText(u"Клиент занят. Выполнение запроса... "_s);

    Outcome out;
    {
        BusyGuard busy(channel.session);
        out = CallTransport(channel, url);
        if (channel.settings.KeepConnectionLog) {
            WriteConnectionLog(channel, ConnectionLogEntry(url, out.Answer));
            if (!out.Failure.isEmpty())
                WriteConnectionLog(channel, u"Ошибка запроса: "_s + out.Failure);
        }
    }
    NoteOutcome(channel, url, out.Failure, target);
    return out.Answer;
}
