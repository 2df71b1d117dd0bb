#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"
