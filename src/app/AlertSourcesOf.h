#pragma once

#include "alerts/AlertWatcher.h"

class AppState;

// The parts of the client the alerts watch.
AlertSources AlertSourcesOf(AppState &state);
