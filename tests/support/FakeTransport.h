#pragma once

#include "app/AppState.h"
#include "components/Transport.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A transport that records every URL and answers by URL pattern: the first route whose
// regular expression matches the URL answers, otherwise Answer does (empty by default, as
// a failed request).
class FakeTransport : public TransportComponent {
public:
    struct Call {
        QString Url;
        QString ProxyText;
        bool UseProxy = false;
        qint16 ProxyMode = -1; // -1: the WinINet list was used
        bool ProxyNeedsAuth = false;
        QString ProxyUser;
        QString ProxyPassword;
    };
    using Responder = std::function<QString(const QString &url)>;

    Responder Answer = [](const QString &) {
        return QString();
    };
    std::vector<Call> Calls;
    // What LastFailure() tells after an empty answer (empty: an empty answer is a success).
    QString Failure;

    void Route(const QString &pattern, const QString &answer) {
        Route(pattern, [answer](const QString &) { return answer; });
    }
    void Route(const QString &pattern, Responder responder) {
        m_routes.emplace_back(QRegularExpression(pattern), std::move(responder));
    }

    QString FetchText(const QString &url, const QString &proxyText, bool useProxy) override {
        Calls.push_back({url, proxyText, useProxy, -1, false, {}, {}});
        return Respond(url);
    }
    QString FetchText(const QString &url, const QString &proxyText, qint16 proxyMode,
                      bool proxyNeedsAuth, const QString &proxyUser,
                      const QString &proxyPassword) override {
        Calls.push_back(
            {url, proxyText, false, proxyMode, proxyNeedsAuth, proxyUser, proxyPassword});
        return Respond(url);
    }
    qint32 ReceivedKB() override { return 0; }
    QString LastFailure() const override { return m_lastEmpty ? Failure : QString(); }

    // Forgets the routes and the calls.
    void Reset() {
        m_routes.clear();
        Calls.clear();
        Answer = [](const QString &) {
            return QString();
        };
    }

    QStringList Urls() const {
        QStringList out;
        for (const Call &c : Calls)
            out << c.Url;
        return out;
    }
    // The parameters of each game request (what follows "a=<key>&"); login calls are left
    // out.
    QStringList GameParameters() const {
        static const QRegularExpression game(QStringLiteral("[?&]a=[^&]*&(.*)$"));
        QStringList out;
        for (const Call &c : Calls) {
            const QRegularExpressionMatch m = game.match(c.Url);
            if (m.hasMatch())
                out << m.captured(1);
        }
        return out;
    }

private:
    QString Respond(const QString &url) {
        const QString answer = Routed(url);
        m_lastEmpty = answer.isEmpty();
        return answer;
    }
    QString Routed(const QString &url) {
        for (const auto &[pattern, responder] : m_routes) {
            if (pattern.match(url).hasMatch())
                return responder(url);
        }
        return Answer(url);
    }

    std::vector<std::pair<QRegularExpression, Responder>> m_routes;
    bool m_lastEmpty = false;
};

// Installs a fake transport as the WinINet one with a session already open, so game
// requests go straight out without a login.
inline FakeTransport &InstallFakeTransport(AppState &state) {
    auto transport = std::make_unique<FakeTransport>();
    FakeTransport &ref = *transport;
    state.WinInetTransport = std::move(transport);
    state.UseWinHttp = false;
    state.SessionKey = QStringLiteral("KEY");
    state.ServerPrefix = QStringLiteral("s1");
    state.GameDomain = QStringLiteral("game.test");
    return ref;
}
