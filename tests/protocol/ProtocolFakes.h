#pragma once

#include "components/Transport.h"
#include "components/WindowFace.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A transport that records each call and answers from a function of the URL.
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

    std::function<QString(const QString &url)> Answer = [](const QString &) {
        return QString();
    };
    std::vector<Call> Calls;

    QString FetchText(const QString &url, const QString &proxyText, bool useProxy) override {
        Calls.push_back({url, proxyText, useProxy, -1, false, {}, {}});
        return Answer(url);
    }
    QString FetchText(const QString &url, const QString &proxyText, qint16 proxyMode,
                      bool proxyNeedsAuth, const QString &proxyUser,
                      const QString &proxyPassword) override {
        Calls.push_back(
            {url, proxyText, false, proxyMode, proxyNeedsAuth, proxyUser, proxyPassword});
        return Answer(url);
    }
    qint32 ReceivedKB() override { return 0; }

    QStringList Urls() const {
        QStringList out;
        for (const Call &c : Calls)
            out << c.Url;
        return out;
    }
};

// A window face that only keeps its status texts.
class StatusOnlyFace : public WindowFaceComponent {
public:
    QStringList StatusTexts;

    void SetMainForm(QObject *) override {}
    void SetSurfaceComponent(DrawingSurfaceComponent *) override {}
    void SetFaceValue1(qint32) override {}
    void SetFaceValue2(qint32) override {}
    void SetFaceValue3(qint32) override {}
    void SetFaceValue4(qint32) override {}
    void SetFaceValue5(qint32) override {}
    void SetFaceValue6(qint32) override {}
    void SetFaceValue7(qint32) override {}
    void SetFaceValue8(qint32) override {}
    void SetNewMessageCount(qint32) override {}
    void RepaintFace() override {}
    void ResizeFace() override {}
    void FaceMouseMove(float, float) override {}
    void FaceMouseUp(float, float) override {}
    void FaceMouseDown(float, float) override {}
    void FaceTick() override {}
    void SetStatusText(const QString &text) override { StatusTexts << text; }
};
