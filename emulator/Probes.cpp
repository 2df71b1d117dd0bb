/*
 * Records probe launches and describes the flights from them. launchProbe stores the launch second
 * and the flight time, and nothing is updated later: probeFleetItems compares that record with the
 * second asked for, so a probe arrives by the clock alone.
 */
#include "Answers.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Probe fleets are numbered apart from the generated ones.
constexpr int FirstProbeNumber = 900000;
// The probe project of the world's ship projects.
constexpr int ProbeProject = 1;

QString num(qint64 n) {
    return QString::number(n);
}

QString place(const World &world, int starIndex, int planet) {
    const Star &s = world.stars().at(starIndex);
    return num(s.number) + u':' + num(planet) + u':' + s.name + u':' + num(s.x) + u':' + num(s.y);
}

} // namespace

int World::launchProbe(int fromStar, int fromPlanet, int toStar, qint64 seconds, int flightTime) {
    ProbeFlight p;
    // The list size supplies the number, so the first probe gets 900001, and numbers stay unique
    // as long as no record is removed.
    p.number = FirstProbeNumber + int(m_probes.size()) + 1;
    p.fromStar = fromStar;
    p.fromPlanet = fromPlanet;
    p.toStar = toStar;
    p.launched = seconds;
    p.flightTime = flightTime;
    m_probes.append(p);
    return p.number;
}

namespace answers {

QStringList probeFleetItems(const World &world, qint64 seconds) {
    QStringList items;
    for (const ProbeFlight &p : world.probes()) {
        // A launch at 100 with a flight of 600 leaves 300 at second 400; at 700 nothing is left
        // and it counts as arrived.
        const qint64 remaining = p.launched + p.flightTime - seconds;
        // In flight: state 2 from the planet to the star; arrived: state 0 in the star's orbit.
        QString route;
        if (remaining > 0)
            route = u"2#"_s + place(world, p.fromStar, p.fromPlanet) + u'#' +
                    place(world, p.toStar, 0) + u'#' + num(remaining) + u'#' + num(p.flightTime);
        else
            route = u"0#"_s + place(world, p.toStar, 0) + u"##0#0"_s;
        items << u"fl="_s + num(p.number) + u"#0#"_s + route + u"#Зонд#k"_s + num(ProbeProject) +
                     u"=1;"_s;
    }
    return items;
}

// The last field is the number of full 600-second spans plus one: 1500 seconds give 3.
QString probeFleetDetails(const World &world, int number) {
    for (const ProbeFlight &p : world.probes()) {
        if (p.number == number)
            return u"er=0&ft="_s + num(p.number) + u"###1#0#"_s + num(p.flightTime / 600 + 1);
    }
    return u"er=0&ft="_s;
}

} // namespace answers
