#include "components/Component.h"

std::unique_ptr<Component> ComponentFactory::Create(const QString &progId) const {
    auto it = m_creators.find(progId);
    if (it == m_creators.end() || !it->second)
        return nullptr;
    try {
        return it->second();
    } catch (...) {
        return nullptr;
    }
}
