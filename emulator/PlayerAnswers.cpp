/*
 * Formats replies about the player, the planets and the catalogues as key=value pairs joined by &,
 * with er first. Nothing is kept between calls: what changes with time is worked out by World for
 * the second passed in. Inside a value, ; ends a list entry while : and # part the fields, so they
 * are told apart by position. A planet or catalogue number that isn't found still answers er=0,
 * with an empty second value.
 */
#include "Answers.h"

#include "Names.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace answers {

namespace {

QString num(qint64 n) {
    return QString::number(n);
}

// Gives the running item and its seconds left, such as 12=340, or an empty string for an empty
// queue.
QString queueText(const CyclicQueue &queue, qint64 seconds) {
    const auto running = World::queueAt(queue, seconds);
    return running ? running->first + u'=' + num(running->second) : QString();
}

QString shipStoreText(const QList<ShipCount> &ships) {
    QString text;
    for (const ShipCount &s : ships)
        text += u'k' + num(s.project) + u'=' + num(s.count) + u';';
    return text;
}

// Star and planet number of a "star:planet" argument.
QPair<int, int> starAndPlanet(const QString &argument) {
    const QStringList parts = argument.split(u':');
    // A missing part counts as 0: the argument 17 gives {17, 0}.
    return {leadingNumber(parts.value(0)), leadingNumber(parts.value(1))};
}

} // namespace

// Takes an optional sign and the digits after it and drops the rest, so 12abc gives 12; no digits,
// or a value too big for int, gives 0.
int leadingNumber(QStringView text) {
    text = text.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    bool ok = false;
    const int value = text.left(end).toInt(&ok);
    return ok ? value : 0;
}

QString login(const QString &sessionKey, const QString &advertise, const QString &ircServer,
              const QString &ircChannel) {
    return u"er=0&hs="_s + sessionKey + u"&dm="_s + advertise + u"&is="_s + ircServer + u"&ic="_s +
           ircChannel;
}

QString error(int code) {
    return u"er="_s + num(code);
}

QString summary(const World &world, qint64 seconds) {
    const Player p = world.playerAt(seconds);
    QString planets;
    for (const OwnPlanet &planet : world.planets()) {
        // World refers to stars by index, so the star's number for the reply is looked up here.
        planets += num(world.stars().at(planet.starIndex).number) + u':' + num(planet.planet) +
                   u':' + planet.name + u';';
    }
    return u"er=0&al="_s + num(p.alliance) + u"&cr="_s + num(p.cr) + u"&ic="_s + num(p.ic) +
           u"&nm="_s + num(world.unreadCount()) + u"&nk="_s + p.nick + u"&rs="_s + num(p.race) +
           u"&pn="_s + num(p.rating) + u"&sb="_s + num(p.battleRating) + u"&pm="_s + planets;
}

QString planetDetails(const World &world, qint64 seconds, const QString &argument) {
    const auto [starNumber, planetNumber] = starAndPlanet(argument);
    const OwnPlanet *p = world.findPlanet(starNumber, planetNumber);
    if (!p)
        return u"er=0&sr="_s;
    QString components;
    for (const StoredComponent &c : p->components) {
        components += num(c.slot) + u':' + num(c.component) + u'-' + num(c.level) + u'=' +
                      num(c.count) + u';';
    }
    QStringList parts;
    // Fields are known by position alone: five here and eight from detailsAt put the construction
    // queue at index 13.
    parts << num(starNumber) << num(p->planet) << num(p->picture) << num(p->sitesUsed)
          << num(p->sitesTotal);
    for (int d : World::detailsAt(*p, seconds))
        parts << num(d);
    // The empty strings and fixed zeros hold places; leaving one out would shift the fields after
    // it.
    parts << queueText(p->construction, seconds)              // 13
          << queueText(p->research, seconds)                  // 14
          << queueText(p->ships, seconds)                     // 15
          << queueText(p->assembly, seconds)                  // 16
          << u"0"_s << QString()                              // 17, 18
          << components << shipStoreText(p->shipStore)        // 19, 20
          << QString() << u"0"_s << QString()                 // 21, 22, 23
          << num(p->detail24) << shipStoreText(p->tradeStore) // 24, 25
          << QString() << num(p->detail27);                   // 26, 27
    return u"er=0&sr="_s + parts.join(u'#');
}

QString buildOptions(const World &world, const QString &argument) {
    const auto [starNumber, planetNumber] = starAndPlanet(argument);
    const OwnPlanet *p = world.findPlanet(starNumber, planetNumber);
    if (!p)
        return u"er=0&ds="_s;
    QString list;
    for (const BuildOption &o : p->buildOptions) {
        // num() takes whole numbers and would cut the half second a build time can carry, so that
        // field uses QString::number directly.
        list += num(o.building) + u'#' + num(o.level) + u'#' + num(o.canUpgrade) + u'#' +
                num(o.money) + u'#' + num(o.materials) + u'#' + num(o.helium) + u'#' +
                num(o.people) + u'#' + QString::number(o.buildTime) + u';';
    }
    return u"er=0&ds="_s + num(starNumber) + u':' + num(planetNumber) + u'#' +
           num(p->buildOptions.size()) + u'#' + list;
}

QString component(int number) {
    // An entry without a name counts as unknown.
    const names::CatalogueEntry e = names::component(number);
    if (e.name.isEmpty())
        return u"er=0&ki="_s;
    return u"er=0&ki="_s + num(number) + u'#' + e.name + u'#' + e.description;
}

QString building(int number) {
    const names::CatalogueEntry e = names::building(number);
    if (e.name.isEmpty())
        return u"er=0&si="_s;
    return u"er=0&si="_s + num(number) + u'#' + e.name + u'#' + e.description;
}

} // namespace answers
