#include "Answers.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace answers {

namespace {

QString num(qint64 n) {
    return QString::number(n);
}

QString placeText(const World &world, int starIndex, int planet) {
    if (starIndex < 0)
        return QString();
    const Star &s = world.stars().at(starIndex);
    return num(s.number) + u':' + num(planet) + u':' + s.name + u':' + num(s.x) + u':' + num(s.y);
}

// Parts 0 to 7 of a fleet item, shared by own and foreign fleets.
QString fleetHead(const World &world, const Fleet &f, qint64 seconds) {
    const FleetNow now = World::fleetAt(f, seconds);
    return u"fl="_s + num(f.number) + u'#' + num(f.kind) + u'#' + num(now.state) + u'#' +
           placeText(world, now.fromStar, now.fromPlanet) + u'#' +
           placeText(world, now.toStar, now.toPlanet) + u'#' + num(now.remaining) + u'#' +
           num(now.flightTime) + u'#' + f.name;
}

QString componentList(const QList<QPair<int, int>> &list) {
    QString text;
    for (const auto &[component, level] : list)
        text += num(component) + u':' + num(level) + u';';
    return text;
}

} // namespace

QString ownFleets(const World &world, qint64 seconds) {
    QStringList items;
    for (const Fleet &f : world.ownFleets()) {
        QString ships;
        for (const ShipCount &s : f.ships)
            ships += u'k' + num(s.project) + u'=' + num(s.count) + u';';
        items << fleetHead(world, f, seconds) + u'#' + ships;
    }
    items << probeFleetItems(world, seconds);
    return items.join(u'&');
}

QString foreignFleets(const World &world, qint64 seconds) {
    QStringList items;
    for (const Fleet &f : world.foreignFleets()) {
        int ships = 0;
        for (const ShipCount &s : f.ships)
            ships += s.count;
        items << fleetHead(world, f, seconds) + u'#' + num(ships);
    }
    return items.join(u'&');
}

QString driftingFleets(const World &world) {
    QStringList items;
    for (const DriftingFleet &d : world.driftingFleets()) {
        items << u"dr="_s + num(d.number) + u':' + num(d.owner) + u':' + num(d.x) + u':' +
                     num(d.y) + u':' + d.name + u':' + num(d.targetX) + u':' + num(d.targetY);
    }
    return items.join(u'&');
}

QString fleetDetails(const World &world, qint64 seconds, const QString &argument) {
    const Fleet *f = world.findOwnFleet(leadingNumber(argument));
    if (!f)
        return probeFleetDetails(world, leadingNumber(argument));
    const QList<FleetOrder> queue = World::ordersAt(*f, seconds);
    QString orders;
    for (int i = 0; i < queue.size(); ++i)
        orders += num(i + 1) + u'-' + num(queue.at(i).code) + u'=' + queue.at(i).parameter + u';';
    QString hold;
    for (const HoldItem &h : f->hold) {
        hold += num(h.project) + u':' + num(h.count) + u'-' + num(h.content) + u':' + num(h.level) +
                u'-' + num(h.amount) + u'=' + num(h.mass) + u';';
    }
    return u"er=0&ft="_s + num(f->number) + u'#' + orders + u'#' + hold + u'#' +
           num(f->survivability) + u'#' + num(f->shields) + u'#' + num(f->helium);
}

QString project(const World &world, const QString &argument) {
    const Project *p = world.findProject(leadingNumber(argument));
    if (!p)
        return u"er=0&pr="_s;
    QStringList parts;
    parts << num(p->number) << p->name << num(p->hull) << num(p->hullLevel) << num(p->active)
          << num(p->race) << num(p->bonus) << num(p->mass) << num(p->survivability)
          << num(p->attack) << num(p->capacity);
    for (int v : p->power)
        parts << num(v);
    for (int v : p->helium)
        parts << num(v);
    parts << componentList(p->engines) << componentList(p->weapons) << componentList(p->modules);
    return u"er=0&pr="_s + parts.join(u'#');
}

} // namespace answers
