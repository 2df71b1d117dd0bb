#pragma once

#include "components/Component.h"

#include <QtGlobal>

#include <memory>

class QObject;
class BackCallbacks;
class DrawingSurfaceComponent;
class WindowFaceComponent;

// The plug-in host gets these calls at the moments named and returns nothing the client uses.
class PluginHostComponent : public Component {
public:
    virtual void SetFaceComponent(WindowFaceComponent *face) = 0;
    virtual void SetSurfaceComponent(DrawingSurfaceComponent *surface) = 0;
    virtual void SetCallbackObject(std::unique_ptr<BackCallbacks> back) = 0;
    virtual void ClientStarted() = 0;
    virtual void PluginTick() = 0;
    virtual void SettingsDialogOpened(QObject *dialog) = 0;
    virtual void SettingsAccepted() = 0;
    virtual void PluginListClicked(qint16 row) = 0;
    virtual void PluginMenuClicked(qint16 index) = 0;
    virtual void ClientClosing() = 0;
};

// A host without plug-ins: it takes every call and does nothing with it.
class NullPluginHost : public PluginHostComponent {
public:
    NullPluginHost();
    ~NullPluginHost() override;
    void SetFaceComponent(WindowFaceComponent *) override {}
    void SetSurfaceComponent(DrawingSurfaceComponent *) override {}
    void SetCallbackObject(std::unique_ptr<BackCallbacks> back) override;
    void ClientStarted() override {}
    void PluginTick() override {}
    void SettingsDialogOpened(QObject *) override {}
    void SettingsAccepted() override {}
    void PluginListClicked(qint16) override {}
    void PluginMenuClicked(qint16) override {}
    void ClientClosing() override {}

private:
    std::unique_ptr<BackCallbacks> m_back;
};
