#pragma once

#include "components/Component.h"
#include "components/ConnectionStatus.h"

#include <QString>
#include <QtGlobal>

class Clock;
class QObject;
class DrawingSurfaceComponent;

// The window face dresses the main window: frame, left menu, planet and player values,
// new-message count and status line. It lays out the main window's section area "fWinFace"
// and planet selector "cmbPlanetList" and reports a menu choice by invoking the main
// window's public SendEvent(int) slot.
class WindowFaceComponent : public Component {
public:
    virtual void SetMainForm(QObject *mainForm) = 0;
    virtual void SetSurfaceComponent(DrawingSurfaceComponent *surface) = 0;
    virtual void SetFaceValue1(qint32 v) = 0;
    virtual void SetFaceValue2(qint32 v) = 0;
    virtual void SetFaceValue3(qint32 v) = 0;
    virtual void SetFaceValue4(qint32 v) = 0;
    virtual void SetFaceValue5(qint32 v) = 0;
    virtual void SetFaceValue6(qint32 v) = 0;
    virtual void SetFaceValue7(qint32 v) = 0;
    virtual void SetFaceValue8(qint32 v) = 0;
    virtual void SetNewMessageCount(qint32 count) = 0;
    virtual void RepaintFace() = 0;
    virtual void ResizeFace() = 0;
    virtual void FaceMouseMove(float x, float y) = 0;
    virtual void FaceMouseUp(float x, float y) = 0;
    virtual void FaceMouseDown(float x, float y) = 0;
    virtual void FaceTick() = 0;
    virtual void SetStatusText(const QString &text) = 0;

    // Not in the original's table. The connection indicator beside the clock, after every
    // request; and a notice of a failure that the status line shows for a while, where the
    // status text itself is overwritten every second.
    virtual void SetConnectionStatus(const ConnectionStatus &) {}
    virtual void ShowNotice(const QString &) {}
    // The clock the status strip shows and times its notices by; without one, the system's.
    virtual void SetClock(const Clock *) {}
};
