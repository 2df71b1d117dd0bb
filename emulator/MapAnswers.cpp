/*
 * Turns the state of the world into the text answers for the star map, for a single star and for
 * launching a probe. Star numbers sent by the client are first translated into indexes of the
 * world's star list, and the index is what the world is asked about. The list and the details only
 * read the world, while a successful probe request also records a launch in it. Fields are joined
 * with fixed delimiters and not escaped, so names must not contain them.
 */
#include "Answers.h"

#include <QStringList>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace answers {

namespace {

QString num(qint64 n) {
    return QString::number(n);
}

// The probe's engine: map units per hour and helium per thousand units.
constexpr int ProbeSpeed = 2400;
constexpr int ProbeHeliumPerThousand = 3;

} // namespace

QString starList(const World &world) {
    QString text = u"er=0&pl="_s;
    text.reserve(world.stars().size() * 28 + 16);
    for (const Star &s : world.stars()) {
        text += QChar(u'0' + (s.explored ? 1 : 0));
        text += QChar(u'0' + (s.beacon ? 1 : 0));
        // Kind and marker must stay within 0 to 9 to fit one character each; 10 would already
        // produce ':', the field delimiter. A record looks like "1020:17:Name:120-340;".
        text += QChar(u'0' + s.kind);
        text += QChar(u'0' + s.marker);
        text += u':' + num(s.number) + u':' + s.name + u':' + num(s.x) + u'-' + num(s.y) + u';';
    }
    return text;
}

QString starDetails(const World &world, const QString &argument, qint64 seconds, int ownersEvery) {
    const int number = leadingNumber(argument);
    const QList<PlanetSlot> slots =
        world.starDetails(world.starIndexByNumber(number), seconds, ownersEvery);
    // An unexplored star still answers one empty slot, so the answer names its star.
    if (slots.isEmpty())
        return u"p1="_s + num(number) + u":0:0:0:0:0::0:0"_s;
    QStringList items;
    // The answer has room for p1 to p5, so further slots are dropped. Unlike the other answers
    // here it has no "er=0" in front.
    for (int i = 0; i < slots.size() && i < 5; ++i) {
        const PlanetSlot &s = slots.at(i);
        items << u'p' + num(i + 1) + u'=' + num(number) + u':' + num(s.planet) + u':' +
                     num(s.picture) + u':' + num(s.atmosphere) + u':' + num(s.temperature) + u':' +
                     num(s.resource) + u':' + s.owner + u':' + num(s.ownerRating) + u':' +
                     num(s.fleets);
    }
    return items.join(u'&');
}

// Expects "star:planet:target star" and answers e1 to e4 for the first check that fails. The
// launch comes after all checks, so a refused request leaves the world unchanged.
QString probe(World &world, qint64 seconds, const QString &argument) {
    const QStringList parts = argument.split(u':');
    if (parts.size() < 3)
        return u"er=0&zd=e1"_s;
    const OwnPlanet *source =
        world.findPlanet(leadingNumber(parts.at(0)), leadingNumber(parts.at(1)));
    if (!source)
        return u"er=0&zd=e2"_s;
    const int target = world.starIndexByNumber(leadingNumber(parts.at(2)));
    if (target < 0)
        return u"er=0&zd=e3"_s;
    if (target == source->starIndex)
        return u"er=0&zd=e4"_s;
    const Star &from = world.stars().at(source->starIndex);
    const Star &to = world.stars().at(target);
    const double dx = from.x - to.x;
    const double dy = from.y - to.y;
    const qint64 distance = std::llround(std::sqrt(dx * dx + dy * dy));
    // Helium is rounded down but is at least 1, and the time in seconds is rounded up. A distance
    // of 5 gives 1 helium and 8 seconds (7.5 before rounding); 1001 gives 3 and 1502.
    const qint64 helium = std::max<qint64>(1, distance * ProbeHeliumPerThousand / 1000);
    const qint64 time = (distance * 3600 + ProbeSpeed - 1) / ProbeSpeed;
    world.launchProbe(source->starIndex, source->planet, target, seconds, int(time));
    return u"er=0&zd="_s + num(distance) + u'#' + num(helium) + u'#' + num(ProbeSpeed) + u'#' +
           num(time);
}

} // namespace answers
