#pragma once

#include "shell/ClientOperations.h"

#include <functional>

class AppState;
class ClientLifecycle;

// The client's own operations behind the main window: each runs the subsystem it names on
// the application state. Tests derive from it to record the refreshes instead.
class ClientActions : public ClientOperations {
public:
    explicit ClientActions(AppState &state) : m_state(state) {}

    void LoadPlayerSummary() override;
    void LoadFleets() override;
    bool RefreshStarMap() override;
    void MarkOwnStars() override;
    void RequestNewMessages(int count, bool force) override;
    void ShowDayMessage(bool force) override;
    void CheckForUpdate() override;

    void EnterSection(int section) override;
    void AfterMapEntered() override;
    void RunRefreshSchedule() override;
    bool QueryUnload(const FormGeometry &geometry) override;
    void RefreshPlanetViews() override;
    void FocusOwnStar() override;
    bool LogIn() override;

    // The shutdown steps the close runs; without them, the client's standard ones.
    void SetLifecycle(ClientLifecycle *lifecycle) { m_lifecycle = lifecycle; }
    // The planet views and the map focus live in the windows; the desktop build sets them.
    std::function<void()> PlanetViews;
    std::function<void()> OwnStarFocus;

    AppState &State() const { return m_state; }

private:
    AppState &m_state;
    ClientLifecycle *m_lifecycle = nullptr;
};
