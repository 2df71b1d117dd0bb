#pragma once

class AppState;

// The operations the main window starts from its sections, menus and timer. The client's own
// implementation calls the data Parts; tests record the calls instead.
class ClientOperations {
public:
    virtual ~ClientOperations() = default;
    virtual void LoadPlayerSummary(AppState &state);
    virtual void LoadFleets(AppState &state);
    // True when the refresh succeeded: a whole new catalogue replaced the old one and went to
    // the map section. After a failed one everything is as it was.
    virtual bool RefreshStarMap(AppState &state);
    virtual void MarkOwnStars(AppState &state);
    virtual void RequestNewMessages(AppState &state, int count, bool force);
    virtual void ShowDayMessage(AppState &state, bool force);
    virtual void CheckForUpdate(AppState &state);
};
