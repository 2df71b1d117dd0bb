#include "alerts/AlertWatcher.h"

#include "base/Clock.h"
#include "base/Numbers.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "catalogues/CataloguesState.h"
#include "fleets/FleetData.h"
#include "fleets/FleetsState.h"
#include "player/PlayerState.h"
#include "protocol/SessionState.h"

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

// The planet's name in the planet list text: the third ":"-part of its entry.
QString PlanetName(const QString &planetListText, qint32 index) {
    const QString entry = planetListText.section(u';', index - 1, index - 1);
    const QString name = entry.section(u':', 2, 2);
    return name.isEmpty() ? entry : name;
}

// Names the client already knows, without asking the server: an alert never waits for it.
QString CatalogueName(const CatalogueTable &table, qint32 number) {
    return table.Entry(number).section(u'#', 1, 1);
}

QString ProjectName(const CataloguesState &catalogues, qint32 number) {
    for (const ProjectRecord &p : catalogues.ProjectList) {
        if (p.Number == number)
            return p.Name;
    }
    return {};
}

struct QueueKind {
    QString PlanetRecord::*Field;
    QChar Delimiter;
    QString Title;
    QString Upcoming;
    int Names; // 0 building, 1 component, 2 project
};

const QueueKind &QueueKinds(int i) {
    static const QueueKind kinds[] = {
        {&PlanetRecord::ConstructionQueue, u'=', u"Строительство завершено"_s,
         u"строительство завершится через "_s, 0},
        {&PlanetRecord::ResearchQueue, u'=', u"Изучение завершено"_s,
         u"изучение завершится через "_s, 1},
        {&PlanetRecord::AssemblyQueue, u':', u"Сборка завершена"_s, u"сборка завершится через "_s,
         1},
        {&PlanetRecord::ShipQueue, u':', u"Корабли построены"_s, u"корабли будут готовы через "_s,
         2},
    };
    return kinds[i];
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

void AlertWatcher::AddFleetEvents(std::map<QString, Event> &into) const {
    if (m_sources.fleets.FleetLoadTime == 0.0f)
        return;
    const float elapsed = FleetElapsedSeconds(m_sources.fleets, m_sources.services);
    for (const FleetRecord &f : m_sources.fleets.OwnFleetList) {
        // Only a flight ends in an arrival; other timed states have no destination.
        if (f.State == 0 || f.TargetX == 0)
            continue;
        Event e;
        e.Key = u"F"_s + QString::number(f.Number);
        e.Kind = AlertKind::Fleet;
        e.Due = m_time + double(float(f.RemainingTime) - elapsed);
        e.FleetNumber = f.Number;
        e.Title = u"Флот прибыл"_s;
        e.Text = u'«' + f.Name + u'»';
        if (!f.TargetName.isEmpty())
            e.Text += u", цель: "_s + f.TargetName;
        e.Upcoming = u"Флот «"_s + f.Name + u"» прибудет через "_s;
        into[e.Key] = e;
    }
}

void AlertWatcher::AddQueueEvents(std::map<QString, Event> &into) const {
    const Clock &clock = m_sources.services.clock;
    for (qint32 i = 1; i <= m_sources.player.Planets.Count(); ++i) {
        const PlanetRecord &p = m_sources.player.Planets[i];
        if (p.StarNumber == 0)
            continue;
        const QString planet = PlanetName(m_sources.player.PlanetListText, i);
        for (int k = 0; k < 4; ++k) {
            const QueueKind &kind = QueueKinds(k);
            const QString &queue = p.*kind.Field;
            const qsizetype equals = queue.indexOf(u'=');
            if (queue.isEmpty() || equals < 0)
                continue;
            const float seconds = ReadSingle(QStringView(queue).mid(equals + 1));
            const qint32 number =
                ReadInt32(queue.section(kind.Delimiter, 0, 0).section(u'=', 0, 0)).value_or(0);
            QString item =
                kind.Names == 0   ? CatalogueName(m_sources.catalogues.BuildingCatalogue, number)
                : kind.Names == 1 ? CatalogueName(m_sources.catalogues.ComponentCatalogue, number)
                                  : ProjectName(m_sources.catalogues, number);
            if (item.isEmpty())
                item = u"№ "_s + QString::number(number);
            Event e;
            e.Key = u"Q%1:%2:%3:%4"_s.arg(k)
                        .arg(p.StarNumber)
                        .arg(p.PlanetNumber)
                        .arg(queue.left(equals));
            e.Kind = AlertKind::Queue;
            e.Due = m_time + double(seconds - SecondsSince(clock, p.LoadTime));
            e.Title = kind.Title;
            e.Text = planet + u": "_s + item;
            e.Upcoming = planet + u": "_s + kind.Upcoming;
            into[e.Key] = e;
        }
    }
}

std::map<QString, AlertWatcher::Event> AlertWatcher::CurrentEvents() const {
    std::map<QString, Event> events;
    AddFleetEvents(events);
    AddQueueEvents(events);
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
