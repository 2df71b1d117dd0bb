#pragma once

#include "base/Clock.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <map>
#include <optional>

struct CataloguesState;
struct ClientSettings;
struct FleetsState;
struct PlayerState;
struct Services;
struct SessionState;

// What the alerts watch: their switches, the clock, the busy flag, the planets and the
// summary, the own fleets and the names of what the queues build.
struct AlertSources {
    const ClientSettings &settings;
    const Services &services;
    const SessionState &session;
    const PlayerState &player;
    const FleetsState &fleets;
    const CataloguesState &catalogues;
};

enum class AlertKind { Fleet, Queue, Messages, Chat };

// One desktop notification: what happened and the section that shows it.
struct Alert {
    AlertKind Kind = AlertKind::Fleet;
    QString Title;
    QString Text;
    int Section = 0;

    // Title and text on one line, where there is room for one line only.
    QString Line() const { return Title + QStringLiteral(": ") + Text; }
};

// "H:MM:SS" with the minutes and seconds in two digits, days in front ("1д 2:03:04"); "-"
// for a time that has run out.
QString AlertDurationText(float seconds);

// Whether a chat text names the nick as a word of its own (letter case ignored): "Bob," and
// "@bob" name Bob, "Bobby" does not.
bool NamesNick(const QString &text, const QString &nick);

// Watches the state once a second and tells when an own fleet arrives, a planet's queue
// finishes, new messages arrive or the chat names the player. Each event is raised once,
// when its time left crosses zero in the client's own count; a fleet load that confirms it
// raises nothing more, and events already past when first seen are never raised. The
// switches in the settings (AlertFleets, ...) decide what reaches Raise; events of a kind
// switched off are still remembered, so switching it on raises nothing old.
class AlertWatcher {
public:
    // Chat alerts come at most once in this many seconds, however busy the channel.
    static constexpr double ChatAlertInterval = 10.0;
    // A fleet shown as arrived by a load this many seconds before the client's own count
    // reaches zero has arrived (the server's clock runs a little ahead).
    static constexpr double ConfirmSlack = 30.0;
    // A new time for an announced event within this many seconds is the same event.
    static constexpr double SameEventSlack = 120.0;

    explicit AlertWatcher(const AlertSources &sources) : m_sources(sources) {}

    // One tick of the main window's one-second timer; nothing while a request runs.
    void Tick();
    // A line said in the chat, private or to a channel: raises a chat alert when it is
    // private to the player or names the player's nick.
    void NoteChatMessage(const QString &sender, const QString &target, const QString &text,
                         const QString &ownNick);
    // The nearest event to come of a kind switched on, for the tray tip; empty when none.
    QString NextEventText() const;

    std::function<void(const Alert &)> Raise;

private:
    struct Event {
        QString Key;
        AlertKind Kind = AlertKind::Fleet;
        double Due = 0; // on the watcher's own time line
        QString Title;
        QString Text;
        QString Upcoming; // the tip's text before the time left
        qint32 FleetNumber = 0;
    };
    struct Tracked {
        Event Last;
        bool Announced = false;
    };

    void Advance();
    std::map<QString, Event> CurrentEvents() const;
    void WatchMessages();
    void Announce(const Event &event);
    bool Enabled(AlertKind kind) const;
    bool HasStandingFleet(qint32 number) const;

    AlertSources m_sources;
    std::optional<ClockStamp> m_last; // the clock at the last tick
    double m_time = 0; // seconds the watcher has counted since it was made
    std::map<QString, Tracked> m_tracked;
    std::optional<qint32> m_messageCount; // unset until the first player summary
    std::optional<double> m_lastChatAlert;
};
