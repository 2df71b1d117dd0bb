#include "alerts/AlertWatcher.h"

#include "base/Clock.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "fleets/FleetData.h"
#include "fleets/FleetsState.h"
#include "player/PlayerState.h"
#include "protocol/SessionState.h"
#include "timeline/ComingEvents.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Chat text can be anything a peer sends; an alert shows a line, not a page.
constexpr qsizetype MaxChatText = 200;

constexpr int FleetSection = 3;
constexpr int MessageSection = 4;
constexpr int MonitorSection = 8;
constexpr int ChatSection = 11;

QString TwoDigits(qint64 v) {
    return QString::number(v).rightJustified(2, u'0');
}

// How an alert tells of a queue's job: its title when done, the tip's text before.
struct QueueWords {
    QString Title;
    QString Upcoming;
};

const QueueWords &QueueWordsOf(ComingEventKind kind) {
    static const QueueWords construction{u"Строительство завершено"_s,
                                         u"строительство завершится через "_s};
    static const QueueWords research{u"Изучение завершено"_s, u"изучение завершится через "_s};
    static const QueueWords assembly{u"Сборка завершена"_s, u"сборка завершится через "_s};
    static const QueueWords ships{u"Корабли построены"_s, u"корабли будут готовы через "_s};
    switch (kind) {
    case ComingEventKind::Research:
        return research;
    case ComingEventKind::Assembly:
        return assembly;
    case ComingEventKind::Ships:
        return ships;
    default:
        return construction;
    }
}

} // namespace

QString AlertDurationText(float seconds) {
    if (!(seconds >= 0.0f) || std::isinf(seconds))
        return u"-"_s;
    const qint64 s = qint64(std::ceil(double(seconds)));
    const qint64 days = s / 86400;
    const QString clock =
        QString::number(s / 3600 % 24) + u':' + TwoDigits(s / 60 % 60) + u':' + TwoDigits(s % 60);
    return days > 0 ? QString::number(days) + u"д "_s + clock : clock;
}

bool NamesNick(const QString &text, const QString &nick) {
    if (nick.isEmpty())
        return false;
    const auto wordChar = [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'[' || c == u']' ||
               c == u'\\' || c == u'`' || c == u'^' || c == u'{' || c == u'}' || c == u'|';
    };
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(nick, from, Qt::CaseInsensitive);
        if (at < 0)
            return false;
        const qsizetype end = at + nick.size();
        if ((at == 0 || !wordChar(text[at - 1])) && (end >= text.size() || !wordChar(text[end])))
            return true;
        from = at + 1;
    }
}

bool AlertWatcher::Enabled(AlertKind kind) const {
    switch (kind) {
    case AlertKind::Fleet:
        return m_sources.settings.AlertFleets;
    case AlertKind::Queue:
        return m_sources.settings.AlertQueues;
    case AlertKind::Messages:
        return m_sources.settings.AlertMessages;
    case AlertKind::Chat:
        return m_sources.settings.AlertChat;
    }
    return false;
}

void AlertWatcher::Announce(const Event &event) {
    if (!Enabled(event.Kind) || !Raise)
        return;
    Alert a;
    a.Kind = event.Kind;
    a.Title = event.Title;
    a.Text = event.Text;
    a.Section = event.Kind == AlertKind::Fleet ? FleetSection : MonitorSection;
    Raise(a);
}

void AlertWatcher::Advance() {
    const Clock &clock = m_sources.services.clock;
    // On the machine's counter once the wall clock was set: an hour set forward is no hour
    // in which fleets arrived and queues finished.
    if (m_last)
        m_time += SecondsSince(clock, *m_last);
    m_last = ClockStamp::Take(clock);
}

std::map<QString, AlertWatcher::Event> AlertWatcher::CurrentEvents() const {
    std::map<QString, Event> events;
    for (const ComingEvent &c : ComingEvents(m_sources.player, m_sources.fleets,
                                             m_sources.catalogues, m_sources.services)) {
        // Only a flight ends in an arrival; a timed task has no destination to tell of.
        if (c.Kind == ComingEventKind::FleetTask)
            continue;
        Event e;
        e.Key = c.Key;
        e.Due = m_time + c.SecondsLeft;
        if (IsFleetEvent(c.Kind)) {
            e.Kind = AlertKind::Fleet;
            e.FleetNumber = c.FleetNumber;
            e.Title = u"Флот прибыл"_s;
            e.Text = u'«' + c.Place + u'»';
            if (!c.Item.isEmpty())
                e.Text += u", цель: "_s + c.Item;
            e.Upcoming = u"Флот «"_s + c.Place + u"» прибудет через "_s;
        } else {
            const QueueWords &words = QueueWordsOf(c.Kind);
            e.Kind = AlertKind::Queue;
            e.Title = words.Title;
            e.Text = c.Place + u": "_s + c.Item;
            e.Upcoming = c.Place + u": "_s + words.Upcoming;
        }
        events[e.Key] = e;
    }
    return events;
}

bool AlertWatcher::HasStandingFleet(qint32 number) const {
    for (const FleetRecord &f : m_sources.fleets.OwnFleetList) {
        if (f.Number == number)
            return f.State == 0 || f.TargetX == 0;
    }
    return false;
}

void AlertWatcher::WatchMessages() {
    if (m_sources.player.SummaryLoadTime == 0.0f)
        return;
    const qint32 count = m_sources.player.NewMessageCount;
    // The first summary's count is what waited before the start: no alert for it.
    if (m_messageCount && count > *m_messageCount && Enabled(AlertKind::Messages) && Raise) {
        Alert a;
        a.Kind = AlertKind::Messages;
        a.Title = u"Новые сообщения"_s;
        a.Text = u"Новых сообщений: "_s + QString::number(count);
        a.Section = MessageSection;
        Raise(a);
    }
    m_messageCount = count;
}

void AlertWatcher::Tick() {
    // A load in progress has replaced a list but not yet its load time: its fleets would
    // look long arrived. The next idle tick counts the time in between.
    if (m_sources.session.sCancelTrue())
        return;
    Advance();
    const std::map<QString, Event> current = CurrentEvents();

    for (const auto &[key, event] : current) {
        auto found = m_tracked.find(key);
        if (found == m_tracked.end()) {
            // An event first seen already past happened before the client could tell.
            m_tracked[key] = Tracked{event, event.Due <= m_time};
            continue;
        }
        Tracked &t = found->second;
        if (t.Announced && std::abs(event.Due - t.Last.Due) > SameEventSlack) {
            // The same fleet on a new flight, the same queue on a new job.
            t = Tracked{event, event.Due <= m_time};
            continue;
        }
        t.Last = event;
        if (!t.Announced && event.Due <= m_time) {
            t.Announced = true;
            Announce(event);
        }
    }

    for (auto it = m_tracked.begin(); it != m_tracked.end();) {
        Tracked &t = it->second;
        if (current.count(it->first)) {
            ++it;
            continue;
        }
        bool drop = false;
        if (t.Announced) {
            // Kept a while, so a later load that still shows a few seconds left is not news.
            drop = m_time - t.Last.Due > SameEventSlack;
        } else if (t.Last.Kind == AlertKind::Fleet) {
            // A load shows the fleet standing shortly before the count ran out: it arrived.
            // A fleet gone from the list, or standing long before, has no arrival to tell.
            if (t.Last.Due - m_time <= ConfirmSlack && HasStandingFleet(t.Last.FleetNumber)) {
                t.Announced = true;
                Announce(t.Last);
            } else {
                drop = true;
            }
        } else if (t.Last.Due <= m_time) {
            // A planet's details are dropped with every player summary; the job still ends
            // when it was due.
            t.Announced = true;
            Announce(t.Last);
        }
        it = drop ? m_tracked.erase(it) : std::next(it);
    }

    WatchMessages();
}

void AlertWatcher::NoteChatMessage(const QString &sender, const QString &target,
                                   const QString &text, const QString &ownNick) {
    if (ownNick.isEmpty() || sender.compare(ownNick, Qt::CaseInsensitive) == 0)
        return;
    const bool isPrivate = target.compare(ownNick, Qt::CaseInsensitive) == 0;
    if (!isPrivate && !NamesNick(text, ownNick))
        return;
    Advance();
    if (m_lastChatAlert && m_time - *m_lastChatAlert < ChatAlertInterval)
        return;
    if (!Enabled(AlertKind::Chat) || !Raise)
        return;
    m_lastChatAlert = m_time;
    QString shown;
    for (QChar c : text.left(MaxChatText)) {
        if (c.unicode() >= 32)
            shown.append(c);
    }
    Alert a;
    a.Kind = AlertKind::Chat;
    a.Title = isPrivate ? u"Личное сообщение в чате"_s : u"Вас упомянули в чате"_s;
    a.Text = u"<"_s + sender.left(MaxChatText) + u"> "_s + shown;
    a.Section = ChatSection;
    Raise(a);
}

QString AlertWatcher::NextEventText() const {
    const Tracked *next = nullptr;
    for (const auto &[key, t] : m_tracked) {
        if (t.Announced || t.Last.Due <= m_time || !Enabled(t.Last.Kind))
            continue;
        if (!next || t.Last.Due < next->Last.Due)
            next = &t;
    }
    if (!next)
        return {};
    return next->Last.Upcoming + AlertDurationText(float(next->Last.Due - m_time));
}
