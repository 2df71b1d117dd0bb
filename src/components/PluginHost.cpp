#include "components/PluginHost.h"

#include "app/c_BackClass.h"

NullPluginHost::NullPluginHost() = default;

NullPluginHost::~NullPluginHost() = default;

void NullPluginHost::SetCallbackObject(std::unique_ptr<c_BackClass> back) {
    m_back = std::move(back);
}
