#include "app/AppState.h"

#include "app/AppFolder.h"
#include "components/DrawingSurface.h"
#include "components/PluginHost.h"
#include "components/Transport.h"
#include "components/WindowFace.h"

AppState::AppState(Clock &clock_, UserPrompts &prompts_) : clock(clock_), prompts(prompts_) {}

AppState::~AppState() = default;

TransportComponent *AppState::ActiveTransport() const {
    return UseWinHttp ? WinHttpTransport.get() : WinInetTransport.get();
}

bool IsStale(float time, float now) {
    return time == 0.0f || now <= time || now - time > 600.0f;
}
