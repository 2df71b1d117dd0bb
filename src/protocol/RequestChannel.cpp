#include "protocol/RequestChannel.h"

#include "app/AppState.h"
#include "app/Clock.h"
#include "components/Transport.h"
#include "components/WindowFace.h"
#include "protocol/ConnectionLog.h"

#include <QUrl>

#include <exception>

using namespace Qt::Literals::StringLiterals;

QString ProxyText(const AppState &state) {
    return state.ProxyAddress + u':' + QString::number(state.ProxyPort);
}

qint16 ProxyMode(const AppState &state) {
    if (!state.UseProxy)
        return 0;
    return state.UseBrowserProxy ? 1 : 2;
}

namespace {

struct Outcome {
    QString Answer;
    QString Failure; // empty: the request succeeded (its answer may still be empty)
};

Outcome CallTransport(AppState &state, const QString &url) {
    const QString proxyText = ProxyText(state);
    TransportComponent *transport =
        state.UseWinHttp ? state.WinHttpTransport.get() : state.WinInetTransport.get();
    if (!transport)
        return {{}, u"нет компонента связи"_s};
    try {
        Outcome out;
        if (state.UseWinHttp)
            out.Answer =
                transport->FetchText(url, proxyText, ProxyMode(state), state.ProxyNeedsAuth,
                                     state.ProxyUser, state.ProxyPassword);
        else
            out.Answer = transport->FetchText(url, proxyText, state.UseProxy);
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

void NoteOutcome(AppState &state, const QString &url, const QString &failure) {
    ConnectionStatus &c = state.Connection;
    if (failure.isEmpty()) {
        if (c.Connected && c.Known)
            return;
        c.Connected = true;
    } else {
        ++state.FailedRequests;
        const QDateTime now = state.clock.LocalDateTime();
        if (c.Connected)
            c.DownSince = now;
        c.Connected = false;
        c.LastFailureAt = now;
        c.LastHost = HostOf(url);
        c.LastFailure = failure;
    }
    c.Known = true;
    if (state.WindowFace) {
        state.WindowFace->SetConnectionStatus(c);
        if (!failure.isEmpty())
            state.WindowFace->ShowNotice(u"Запрос не выполнен: "_s + failure);
    }
}

} // namespace

QString FetchUrl(AppState &state, const QString &url) {
    if (state.Closing)
        return {};
    if (state.WindowFace)
        state.WindowFace->SetStatusText(u"Клиент занят. Выполнение запроса... "_s);

    Outcome out;
    {
        BusyGuard busy(state);
        out = CallTransport(state, url);
        if (state.KeepConnectionLog) {
            WriteConnectionLog(state, ConnectionLogEntry(url, out.Answer));
            if (!out.Failure.isEmpty())
                WriteConnectionLog(state, u"Ошибка запроса: "_s + out.Failure);
        }
    }
    NoteOutcome(state, url, out.Failure);
    return out.Answer;
}
