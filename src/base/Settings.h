#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <vector>

class SaveProblems;
class SettingsStore;
struct Services;

// The player's preferences and credentials as the settings store keeps them (keys and
// defaults in the settings table), and the data folder they are read against. Initial values
// are the blank ones: a stored value that fails to convert leaves these, not the defaults.
struct ClientSettings {
    QString DataFolder; // AppFolder(), with a trailing "/"; not stored
    // Told of each data file that could not be saved; null: nobody is (tests). Not stored.
    SaveProblems *SaveReport = nullptr;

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
    // "LASTSECTION": the section on show when the client last closed, opened at the next start.
    qint32 LastSection = 1;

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
};

// True for the number of a section of the main window's left menu (1 to 6, 8, 11).
bool IsMenuSection(qint32 section);

// The scrambler's key when the store has no "SCRAMBLEKEY" of its own: 64 printable ASCII
// characters, the same for every store the client must read back.
extern const QString BuiltInScrambleKey;

// True for a usable scrambler key: exactly 64 printable ASCII characters.
bool IsValidScrambleKey(QStringView key);

// The reversible scrambler of stored passwords. Characters count by their Windows-1251 codes;
// the result holds codes 1 to 255. A text longer than the key (64 characters) fails.
std::optional<QString> ScramblePassword(QStringView text, QStringView key = BuiltInScrambleKey);
std::optional<QString> UnscramblePassword(QStringView text, QStringView key = BuiltInScrambleKey);

// Reads every setting from the store (none: every default), value by value: a missing value
// gives its default, a value that does not convert leaves the initial value. Passwords come
// from the store's keyring when it holds them.
void LoadSettings(ClientSettings &settings, SettingsStore *store);

// Writes every setting back, then checks that the game password survives the scrambler and
// shows the password report when it does not.
void SaveSettings(const ClientSettings &settings, SettingsStore *store, const Services &services);

// One row of the settings table: its key and its places in the load and save orders.
struct SettingPlace {
    QString Key;
    int LoadPosition = 0;
    int SavePosition = 0;
};
std::vector<SettingPlace> SettingsTablePlaces();
