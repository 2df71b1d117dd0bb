#pragma once

struct FormGeometry;

// What the main window leaves to the client above it: the refreshes its menus start, what
// entering a section fetches, the timer's schedule, the close, the chosen planet and the own
// star on the map. The main window knows a section only by its number and this interface.
class ClientOperations {
public:
    virtual ~ClientOperations() = default;

    virtual void LoadPlayerSummary() = 0;
    virtual void LoadFleets() = 0;
    // True when the refresh succeeded: a whole new catalogue replaced the old one and went to
    // the map section. After a failed one everything is as it was.
    virtual bool RefreshStarMap() = 0;
    virtual void MarkOwnStars() = 0;
    virtual void RequestNewMessages(int count, bool force) = 0;
    virtual void ShowDayMessage(bool force) = 0;
    virtual void CheckForUpdate() = 0;

    // What entering section n fetches; after the map section, its once-a-day fleet load.
    virtual void EnterSection(int section) = 0;
    virtual void AfterMapEntered() = 0;
    // The timer's refresh schedule.
    virtual void RunRefreshSchedule() = 0;
    // The close: false when it is refused (a request runs); otherwise everything is saved.
    virtual bool QueryUnload(const FormGeometry &geometry) = 0;
    // Refills the planet selector and shows the chosen planet.
    virtual void RefreshPlanetViews() = 0;
    // Centres the map on the star of the planet chosen in the selector.
    virtual void FocusOwnStar() = 0;
    // Logs in with the account of the settings; true when a session was had.
    virtual bool LogIn() = 0;
};
