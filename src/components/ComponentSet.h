#pragma once

#include "components/Component.h"

#include <memory>

class DrawingSurfaceComponent;
class WindowFaceComponent;
class TransportComponent;
class PluginHostComponent;

// The outside components the client creates at start; one that could not be created stays
// null and every user of it copes.
struct ComponentSet {
    ComponentSet();
    ~ComponentSet();
    ComponentSet(const ComponentSet &) = delete;
    ComponentSet &operator=(const ComponentSet &) = delete;

    ComponentFactory Factory;
    std::unique_ptr<DrawingSurfaceComponent> DrawingSurface;
    std::unique_ptr<WindowFaceComponent> WindowFace;
    std::unique_ptr<TransportComponent> WinInetTransport;
    std::unique_ptr<TransportComponent> WinHttpTransport;
    std::unique_ptr<PluginHostComponent> PluginHost;

    // The transport of the chosen kind (may be null).
    TransportComponent *Transport(bool useWinHttp) const {
        return useWinHttp ? WinHttpTransport.get() : WinInetTransport.get();
    }
};
