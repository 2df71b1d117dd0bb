#include "components/ComponentSet.h"

#include "components/DrawingSurface.h"
#include "components/PluginHost.h"
#include "components/Transport.h"
#include "components/WindowFace.h"

ComponentSet::ComponentSet() = default;
ComponentSet::~ComponentSet() = default;
