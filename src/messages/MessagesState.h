#pragma once

#include "messages/c_MessageCollection.h"

#include <functional>

// The messages, newest first, and when the server was last asked for new ones.
struct MessagesState {
    c_MessageCollection MessageStore;
    // The message section's MenRefresh, set where the section is made (null: no section to
    // redraw).
    std::function<void()> MenRefresh;
    // The archive could not be read at start, so the close must not write over it.
    bool MessageListUnreadable = false;
    float MessagesCheckTime = 0;
};
