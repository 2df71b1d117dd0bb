#pragma once

#include "components/WindowFace.h"

#include <QString>
#include <QStringList>

#include <vector>

// A window face that keeps only its status texts, connection states and notices, and counts
// its ticks.
class StatusOnlyFace : public WindowFaceComponent {
public:
    QStringList StatusTexts;
    std::vector<ConnectionStatus> Connections;
    QStringList Notices;
    int Ticks = 0;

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
    void FaceTick() override { ++Ticks; }
    void SetStatusText(const QString &text) override { StatusTexts << text; }
    void SetConnectionStatus(const ConnectionStatus &status) override {
        Connections.push_back(status);
    }
    void ShowNotice(const QString &text) override { Notices << text; }
};
