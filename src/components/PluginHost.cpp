#include "components/PluginHost.h"

#include "components/BackCallbacks.h"

NullPluginHost::NullPluginHost() = default;

NullPluginHost::~NullPluginHost() = default;

void NullPluginHost::SetCallbackObject(std::unique_ptr<BackCallbacks> back) {
    m_back = std::move(back);
}
