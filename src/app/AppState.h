#pragma once

#include "app/AppInfo.h"
#include "app/RefreshBackoff.h"
#include "components/Component.h"
#include "components/ConnectionStatus.h"
#include "fleets/FleetData.h"
#include "fleets/ProjectCache.h"
#include "messages/c_MessageCollection.h"
#include "player/PlanetRecord.h"
#include "production/Catalogues.h"
#include "starmap/StarCatalogue.h"
#include "starmap/StarInfo.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class Clock;
class UserPrompts;
class MainFormApi;
class SettingsStore;
class DrawingSurfaceComponent;
class WindowFaceComponent;
class TransportComponent;
class PluginHostComponent;
class LoadSaveProgress;

// The process-wide state every Part reads. Main makes one and passes it by reference; there
// are no globals. Field names are the game client's own.
class AppState {
public:
    AppState(Clock &clock, UserPrompts &prompts);
    ~AppState();
    AppState(const AppState &) = delete;
    AppState &operator=(const AppState &) = delete;

    // Services.
    Clock &clock;
    UserPrompts &prompts;
    ComponentFactory Factory;
    SettingsStore *Store = nullptr; // the per-user settings store; absent in some tests
    QString DataFolder;             // AppFolder(), with a trailing "/"

    // Components and windows; a component that could not be created stays null.
    MainFormApi *MainForm = nullptr;
    std::unique_ptr<DrawingSurfaceComponent> DrawingSurface;
    std::unique_ptr<WindowFaceComponent> WindowFace;
    std::unique_ptr<TransportComponent> WinInetTransport;
    std::unique_ptr<TransportComponent> WinHttpTransport;
    std::unique_ptr<PluginHostComponent> PluginHost;

    // Settings (keys and defaults in the settings table). Initial values are the blank ones:
    // a stored value that fails to convert leaves these, not the table's defaults.
    bool UseMd5Login = false;
    bool UseWinHttp = false;
    QString UserName;
    QString Password;
    QString ProxyAddress;
    qint32 ProxyPort = 0;
    QString ProxyUser;
    QString ProxyPassword;
    bool ProxyNeedsAuth = false;
    bool UseProxy = false;
    bool UseBrowserProxy = false;
    bool SavePassword = false;
    float MapUpdateStamp = 0;
    bool ShowFleetNumbers = false;
    qint32 StarLabelMode = 0;
    QString PicturesPath;
    qint32 MapX = 0;
    qint32 MapY = 0;
    qint32 MapZoom = 0;
    float LabelTop = 0;
    qint32 LastDayMessageNumber = 0;
    bool CheckDayMessage = false;
    bool UseTray = false;
    bool HideWhenMinimized = false;
    bool AutoConnect = false;
    bool TransparentWindow = false;
    quint8 Transparency = 0;
    bool NoSaveMap = false;
    bool NoDailyMapUpdate = false;
    bool NoStarInfoUpdate = false;
    QString ChatNick;
    QString ChatPassword;
    bool KeepConnectionLog = false; // set only in the settings dialog, never stored
    // Desktop alerts, each kind on its own switch, and a short sound with them.
    bool AlertFleets = false;
    bool AlertQueues = false;
    bool AlertMessages = false;
    bool AlertChat = false;
    bool AlertSound = false;

    // Addresses and limits the original had built in; settings here.
    QString LoginHost;          // "LOGINHOST"
    QString GameDomain;         // "GAMEDOMAIN": suffix of the session hosts
    QString SiteUrl;            // "SITEURL": the client's web site
    QString IrcServer;          // "IRCSERVER": default chat server
    qint32 RequestTimeout = 30; // "REQUESTTIMEOUT", seconds without a byte
    // "REQUESTDEADLINE", seconds for a whole request, however busy the server.
    qint32 RequestDeadline = 180;
    // "MAXANSWERMB", the largest answer in MiB; the largest real one (a full map) is a few.
    qint32 MaxAnswerMB = 64;
    QString ScrambleKey; // "SCRAMBLEKEY"; empty = the built-in key

    // Session.
    QString SessionKey;
    QString ServerPrefix;
    QString ChatServer;
    QString ChatChannel;

    // Player summary.
    QString PlayerNick;
    qint32 AllianceNumber = 0;
    qint32 PlayerCr = 0;
    qint32 PlayerIc = 0;
    qint32 NewMessageCount = 0;
    qint32 PlayerRating = 0;
    qint32 BattleRating = 0;
    QString PlayerRace;
    QString PlanetListText;
    qint32 SelectedPlanet = 0;

    // Player data lists: planets, ship projects and the two catalogues.
    PlanetList Planets;
    ::ProjectList ProjectList;
    CatalogueTable ComponentCatalogue;
    CatalogueTable BuildingCatalogue;

    // Star map and fleets: the catalogue, the three fleet lists, and the "Карта" progress
    // window (set by the UI; null: no progress shown).
    StarCatalogue StarList;
    // The start-up load of "Maplist.txt" was ended before its end; cleared when a refresh or an
    // import replaces the catalogue, so the close never writes a part over the whole file.
    bool MapListPartial = false;
    StarInfoCache StarInfoList;
    OwnFleets OwnFleetList;
    ForeignFleets ForeignFleetList;
    DriftingFleets DriftingFleetList;
    LoadSaveProgress *frmLoadSave = nullptr;

    // Messages, newest first; the message section's MenRefresh, set where the section is made
    // (null: no section to redraw); and whether the archive could not be read at start.
    c_MessageCollection MessageStore;
    std::function<void()> MenRefresh;
    bool MessageListUnreadable = false;

    // Called after each successful player summary (the history keeps a snapshot); null: none.
    std::function<void()> SummaryLoaded;

    // Times of last refresh, seconds since midnight; 0 = never.
    float SummaryLoadTime = 0;
    float FleetLoadTime = 0;
    float MessagesCheckTime = 0;
    float DayMessageCheckTime = 0;

    // Failed refreshes wait longer each time instead of asking again every second.
    RefreshBackoff SummaryBackoff;
    RefreshBackoff FleetBackoff;

    // The connection as the last requests found it, and how many requests failed in all, lost
    // or refused by the game server (a loader compares the count to learn that one of its
    // requests failed).
    ConnectionStatus Connection;
    qint64 FailedRequests = 0;

    // Shell.
    quint8 CurrentSection = 0;
    float LastProgressTime = 0;

    // The busy flag sCancelTrue: true while any request runs. A depth count underneath, so a
    // nested request that ends cannot clear it under the outer one.
    int BusyDepth = 0;
    bool sCancelTrue() const { return BusyDepth > 0; }
    // Set when the system asks the client to end: no new request starts from then on.
    bool Closing = false;

    // The transport that UseWinHttp chooses (may be null).
    TransportComponent *ActiveTransport() const;
};

// Marks the client busy for its lifetime.
class BusyGuard {
public:
    explicit BusyGuard(AppState &state) : m_state(state) { ++m_state.BusyDepth; }
    ~BusyGuard() { --m_state.BusyDepth; }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    AppState &m_state;
};

// A refresh time is stale when more than 600 seconds old, from the future or past midnight,
// or never set.
bool IsStale(float time, float now);
