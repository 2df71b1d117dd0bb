#include "protocol/RequestChannel.h"

#include "app/AppState.h"
#include "components/Transport.h"
#include "components/WindowFace.h"
#include "protocol/ConnectionLog.h"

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

QString CallTransport(AppState &state, const QString &url) {
    const QString proxyText = ProxyText(state);
    try {
        if (state.UseWinHttp) {
            if (!state.WinHttpTransport)
                return {};
            return state.WinHttpTransport->FetchText(url, proxyText, ProxyMode(state),
                                                     state.ProxyNeedsAuth, state.ProxyUser,
                                                     state.ProxyPassword);
        }
        if (!state.WinInetTransport)
            return {};
        return state.WinInetTransport->FetchText(url, proxyText, state.UseProxy);
    } catch (const std::exception &) {
        return {};
    } catch (...) {
        return {};
    }
}

} // namespace

QString FetchUrl(AppState &state, const QString &url) {
    if (state.Closing)
        return {};
    if (state.WindowFace)
        state.WindowFace->SetStatusText(u"Клиент занят. Выполнение запроса... "_s);

    QString answer;
    {
        BusyGuard busy(state);
        answer = CallTransport(state, url);
        if (state.KeepConnectionLog)
            WriteConnectionLog(state, ConnectionLogEntry(url, answer));
    }
    return answer;
}
