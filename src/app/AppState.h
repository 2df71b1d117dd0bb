#pragma once

#include "base/Services.h"
#include "base/Settings.h"
#include "catalogues/CataloguesState.h"
#include "chat/ChatState.h"
#include "components/ComponentSet.h"
#include "fleets/FleetsState.h"
#include "messages/MessagesState.h"
#include "player/PlayerState.h"
#include "protocol/RequestChannel.h"
#include "protocol/SessionState.h"
#include "shell/ShellState.h"
#include "starmap/StarMapState.h"

class SettingsStore;

// The process-wide state, the aggregate of every subsystem's own state. Main makes one and
// passes it by reference; there are no globals. Each subsystem's functions take their own part
// (a FleetsState &, a StarMapState & …), which an AppState is, and the services they use: the
// request channel, the clock, the prompts. Field names are the game client's own.
class AppState : public Services,
                 public ComponentSet,
                 public ClientSettings,
                 public SessionState,
                 public ShellState,
                 public PlayerState,
                 public CataloguesState,
                 public StarMapState,
                 public FleetsState,
                 public MessagesState,
                 public ChatState {
public:
    AppState(Clock &clock, UserPrompts &prompts);
    ~AppState();
    AppState(const AppState &) = delete;
    AppState &operator=(const AppState &) = delete;

    SettingsStore *Store = nullptr; // the per-user settings store; absent in some tests

    // Every request goes through here: the settings, the session, the transports and the
    // services it needs.
    RequestChannel Channel;

    // Each subsystem's part, by name, for the composition root to hand out.
    const Services &services() const { return *this; }
    ComponentSet &components() { return *this; }
    ClientSettings &settings() { return *this; }
    SessionState &session() { return *this; }
    ShellState &shell() { return *this; }
    PlayerState &player() { return *this; }
    CataloguesState &catalogues() { return *this; }
    StarMapState &starMap() { return *this; }
    FleetsState &fleets() { return *this; }
    MessagesState &messages() { return *this; }
    ChatState &chat() { return *this; }

    // The transport that UseWinHttp chooses (may be null).
    TransportComponent *ActiveTransport() const { return Transport(UseWinHttp); }
};
