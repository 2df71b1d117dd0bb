// The player's mailbox: generated messages with the markup the game uses, and the changes
// that sending and deleting make.
#include "Names.h"
#include "Rng.h"
#include "World.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString dateText(qint64 minutesFromBase) {
    const QDate base(2005, 3, 1);
    const qint64 day = minutesFromBase / (24 * 60);
    const int minuteOfDay = static_cast<int>(minutesFromBase % (24 * 60));
    const QDate date = base.addDays(day);
    const QTime time(minuteOfDay / 60, minuteOfDay % 60);
    return date.toString(u"dd.MM.yyyy"_s) + u' ' + time.toString(u"hh:mm:ss"_s);
}

} // namespace

// Fills the mailbox from one generator derived from the world's seed. Adding, removing or moving a
// draw therefore changes the messages that follow it. Numbers grow by at least 1 and dates by at
// least 20 minutes per message, so the list ends up in ascending order of both. The other players,
// own planets and stars must exist already, because one of each is picked for every message.
void World::makeMessages() {
    Rng rng = Rng::derived(m_seed, salt::Messages);
    const int count = rng.range(30, 42);
    int number = rng.range(4000, 5000);
    qint64 minutes = rng.range(0, 600);
    for (int i = 0; i < count; ++i) {
        Message m;
        number += rng.range(1, 7);
        minutes += rng.range(20, 900);
        m.number = number;
        m.date = dateText(minutes);
        const OtherPlayer &other = m_others.at(rng.below(m_others.size()));
        const OwnPlanet &planet = m_planets.at(rng.below(m_planets.size()));
        const Star &star = m_stars.at(planet.starIndex);
        const Star &far = m_stars.at(rng.below(m_stars.size()));
        switch (rng.below(6)) {
        case 0: {
            // A player without fleets gets the plain word instead, since there is nothing to pick
            // from. No number is drawn in that case.
            const QString fleet = m_ownFleets.isEmpty() ? u"Флот"_s : rng.pick(m_ownFleets).name;
            m.sender = u"Система"_s;
            m.subject = u"Отчёт о бое у "_s + star.name;
            m.body = u"<b>Бой у звезды "_s + star.name + u"</b><br>Ваш флот <i>"_s + fleet +
                     u"</i> встретил флот игрока "_s + other.nick +
                     u".<br><table border=1><tr><th>Корабли</th><td align=right>"_s +
                     QString::number(rng.range(3, 90)) +
                     u"</td></tr><tr><th>Потери</th><td align=right>"_s +
                     QString::number(rng.range(0, 20)) + u"</td></tr></table>"_s;
            break;
        }
        case 1:
            m.sender = other.nick;
            // The game's subjects may hold "#"; the client keeps only what stands before it.
            m.subject = u"Предложение обмена #"_s + QString::number(rng.range(1, 99));
            // The multipliers keep the offers round: hundreds up to 9000 for materials, tens up to
            // 500 for helium.
            m.body = u"Привет!<br>Предлагаю обмен: <u>"_s +
                     QString::number(rng.range(1, 90) * 100) + u"</u> материалов на <u>"_s +
                     QString::number(rng.range(1, 50) * 10) + u"</u> гелия.<br>Жду ответа."_s;
            break;
        case 2:
            m.sender = other.nick;
            m.subject = u"Сбор альянса"_s;
            m.body = u"<font color=red>Внимание!</font> Альянс "_s +
                     QString::number(m_player.alliance) + u" собирает флоты у звезды <b>"_s +
                     far.name + u"</b> ("_s + QString::number(far.x) + u'-' +
                     QString::number(far.y) + u")."_s;
            break;
        case 3:
            m.sender = u"Система"_s;
            m.subject = u"Отчёт зонда"_s;
            m.body = u"<a href=\"/i/star?n="_s + QString::number(far.number) + u"\">"_s + far.name +
                     u" ("_s + QString::number(far.number) +
                     u")</a>:<hr style=\"height:1px\">Зонд обнаружил <b>"_s +
                     QString::number(rng.range(1, 4)) + u"</b> планеты.<li>Планета 1 - "_s +
                     other.nick + u"<li>Планета 2 - не заселена"_s;
            break;
        case 4:
            m.sender = u"Администрация"_s;
            m.subject = u"Новости Галвора"_s;
            m.body = u"<b>Галвор</b><br><dd>Сервер обновлён до новой версии.<br>&nbsp;Удачной "
                     u"игры!"_s;
            break;
        default:
            m.sender = other.nick;
            m.subject = u"Re: Планета "_s + planet.name;
            m.body = u"Твоя планета <b>"_s + planet.name + u"</b> у звезды "_s + star.name +
                     u" мне нравится.<br><i>Продашь?</i>"_s;
            break;
        }
        // The three newest messages start unread: with 30 messages these are indexes 27, 28 and
        // 29.
        m.unread = i >= count - 3;
        m_messages.append(std::move(m));
    }
}

// Counted afresh from the flags on each call, so no separate counter has to follow deliveries and
// deletions.
int World::unreadCount() const {
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(),
                                          [](const Message &m) { return m.unread; }));
}

void World::markAllRead() {
    for (Message &m : m_messages)
        m.unread = false;
}

// Appends an unread message numbered one above the highest present, or 1 in an empty mailbox. With
// 4100 and 4107 present the new one is 4108, but once 4107 is deleted it would be 4101, so a
// deleted top number can come back. The texts are stored as given; callers replace the characters
// that the answer format reserves.
void World::deliver(const QString &sender, const QString &date, const QString &subject,
                    const QString &body) {
    int number = 1;
    for (const Message &m : m_messages)
        number = std::max(number, m.number + 1);
    m_messages.append({number, sender, date, subject, body, true});
}

// Returns false and changes nothing when the number is not in the mailbox. Stopping at the first
// match is enough because deliver() and makeMessages() give each message a number of its own.
bool World::deleteMessage(int number) {
    const auto it = std::find_if(m_messages.begin(), m_messages.end(),
                                 [number](const Message &m) { return m.number == number; });
    if (it == m_messages.end())
        return false;
    m_messages.erase(it);
    return true;
}

// Ignores case and accepts the player's own nick as well as the others'. sendMessage() relies on
// this to refuse unknown recipients.
bool World::knowsNick(const QString &nick) const {
    if (nick.compare(m_player.nick, Qt::CaseInsensitive) == 0)
        return true;
    return std::any_of(m_others.begin(), m_others.end(), [&](const OtherPlayer &o) {
        return o.nick.compare(nick, Qt::CaseInsensitive) == 0;
    });
}

// Catches up with the messages due after the given seconds, one per full interval, and does
// nothing if the interval is zero or negative. With an interval of 60, 600 seconds and no arrivals
// so far, ten are due; the counter jumps to 7 and messages 8, 9 and 10 are delivered. The skipped
// ones never come, and another call at 630 seconds adds nothing.
void World::arriveMail(qint64 seconds, int every) {
    if (every <= 0)
        return;
    const qint64 due = seconds / every;
    // After a long quiet spell only a few arrive at once.
    m_mailArrivals = std::max(m_mailArrivals, due - 3);
    while (m_mailArrivals < due) {
        ++m_mailArrivals;
        // Each arrival has its own generator, seeded by its number, so its sender, star and ship
        // count do not depend on when or how often this method is called. Only the date comes from
        // the real clock.
        Rng rng = Rng::derived(m_seed, salt::Messages, static_cast<std::uint64_t>(m_mailArrivals));
        const OtherPlayer &other = m_others.at(rng.below(m_others.size()));
        const Star &far = m_stars.at(rng.below(m_stars.size()));
        const QString when = QDateTime::currentDateTime().toString(u"dd.MM.yyyy hh:mm:ss"_s);
        const QString body = u"<font color=yellow>Срочно!</font><br>Флот игрока <b>"_s +
                             other.nick + u"</b> замечен у звезды <a href=\"/i/star?n="_s +
                             QString::number(far.number) + u"\">"_s + far.name +
                             u"</a>:<hr style=\"height:1px\"><table border=1><tr><th>Корабли"
                             u"</th><td align=right>"_s +
                             QString::number(rng.range(5, 200)) + u"</td></tr></table>"_s;
        deliver(other.nick, when, u"Донесение #"_s + QString::number(m_mailArrivals), body);
    }
}
