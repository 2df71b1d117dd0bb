#pragma once

#include <array>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Each part of the world draws from its own stream, so that changing one part leaves the
// others as they were for the same seed.
namespace salt {
enum : std::uint64_t {
    Stars = 1,
    Players,
    Projects,
    Planets,
    OwnFleets,
    ForeignFleets,
    Drifting,
    Messages,
    Details,
    Nearby,
    Ships,
    Owners,
};
} // namespace salt

class Rng;

struct Star {
    int number = 0;
    QString name;
    int x = 0, y = 0;
    bool explored = false;
    bool beacon = false;
    int kind = 0;   // 1 radioactive, 2 the red kind, 0 ordinary
    int marker = 0; // one digit
};

// One planet slot of the star details.
struct PlanetSlot {
    int planet = 0;
    int picture = 0;
    int atmosphere = 0; // 0 asteroid; 1..4 also the owner's race
    int temperature = 0;
    int resource = 0;
    QString owner;
    int ownerRating = 0;
    int fleets = 0;
};

// Work that repeats: item i of the list runs for `period` seconds, then the next begins.
struct CyclicQueue {
    QStringList items;
    int period = 0;
    int phase = 0;
    qint64 finished = 0; // items whose end has been applied to the planet
    bool isEmpty() const { return items.isEmpty() || period <= 0; }
};

struct StoredComponent {
    int slot = 0;
    int component = 0;
    int level = 0;
    int count = 0;
};

struct ShipCount {
    int project = 0;
    int count = 0;
};

struct BuildOption {
    int building = 0;
    int level = 0;
    int canUpgrade = 0;
    int money = 0;
    int materials = 0;
    int helium = 0;
    int people = 0;
    double buildTime = 0;
};

struct OwnPlanet {
    int starIndex = 0;
    int planet = 0;
    QString name;
    int picture = 0;
    int sitesUsed = 0;
    int sitesTotal = 0;
    int details[8] = {}; // the values 5 to 12
    int temperature = 0;
    CyclicQueue construction; // building numbers
    CyclicQueue research;     // component numbers
    CyclicQueue assembly;     // component:level:count
    CyclicQueue ships;        // project:count
    QList<StoredComponent> components;
    QList<ShipCount> shipStore;
    QList<ShipCount> tradeStore;
    QList<BuildOption> buildOptions;
    int detail24 = 0;
    int detail27 = 0;
};

struct Project {
    int number = 0;
    QString name;
    int hull = 0, hullLevel = 0, active = 0, race = 0, bonus = 0;
    int mass = 0, survivability = 0, attack = 0, capacity = 0;
    int power[3] = {};
    int helium[3] = {};
    QList<QPair<int, int>> engines, weapons, modules; // component and level
    bool trade = false;
};

struct FleetOrder {
    int code = 0;
    QString parameter;
};

struct HoldItem {
    int project = 0, count = 0, content = 0, level = 0, amount = 0, mass = 0;
};

// A fleet as generated. A flying fleet goes back and forth between home and away; any other
// fleet with a state other than 0 runs a repeating timer at home.
struct Fleet {
    int number = 0;
    int kind = 0;
    int state = 0;
    int homeStar = 0; // star index
    int homePlanet = 0;
    int awayStar = -1; // star index; -1 without a destination
    int awayPlanet = 0;
    int period = 0;
    int phase = 0;
    QString name;
    QList<ShipCount> ships;
    QList<FleetOrder> orders;
    QList<HoldItem> hold;
    int survivability = 0, shields = 0, helium = 0;
};

// Where a fleet is at a moment of the server's clock.
struct FleetNow {
    int state = 0;    // 0 while it stands between two legs
    int fromStar = 0; // star index
    int fromPlanet = 0;
    int toStar = -1; // star index; -1 without a destination
    int toPlanet = 0;
    int remaining = 0;
    int flightTime = 0;
};

struct DriftingFleet {
    int number = 0;
    int owner = 0;
    int x = 0, y = 0;
    QString name;
    int targetX = 0, targetY = 0;
};

// A spy probe sent with "zd=": a fleet of the player that flies once to its star and stays.
struct ProbeFlight {
    int number = 0;
    int fromStar = 0; // star index
    int fromPlanet = 0;
    int toStar = 0; // star index
    qint64 launched = 0;
    int flightTime = 0;
};

struct Message {
    int number = 0;
    QString sender;
    QString date;
    QString subject;
    QString body;
    bool unread = false;
};

struct Player {
    QString nick;
    int race = 1;
    int alliance = 0;
    int cr = 0;
    int ic = 0;
    int rating = 0;
    int battleRating = 0;
};

struct OtherPlayer {
    QString nick;
    int race = 1;
    int rating = 0;
};

// The whole game as the emulator plays it, built once from a seed. Everything but the mailbox
// is fixed after construction; times follow from the server's clock when asked.
class World {
public:
    World(std::uint64_t seed, int starCount, const QString &playerNick);

    const QList<Star> &stars() const { return m_stars; }
    int starIndexByNumber(int number) const { return m_starByNumber.value(number, -1); }
    // The star's planets at a moment of the server's clock. With ownersEvery above 0 the other
    // players' planets (not the beacon, not the player's own) may change hands at the start of
    // each such period: the owner is the one drawn at the last change, the world's own before
    // the first.
    QList<PlanetSlot> starDetails(int starIndex, qint64 seconds = 0, int ownersEvery = 0) const;

    const Player &player() const { return m_player; }
    // The player's figures at a moment of the server's clock: credits grow with the planets'
    // income, ic with their materials, the ratings move on.
    Player playerAt(qint64 seconds) const;
    // A planet's values 5 to 12 at a moment: population grows, materials pile up at their
    // rate per hour, helium gathers, morale swings.
    static std::array<int, 8> detailsAt(const OwnPlanet &planet, qint64 seconds);
    const QList<OtherPlayer> &others() const { return m_others; }
    const QList<OwnPlanet> &planets() const { return m_planets; }
    const OwnPlanet *findPlanet(int starNumber, int planet) const;

    const QList<Project> &projects() const { return m_projects; }
    const Project *findProject(int number) const;

    const QList<Fleet> &ownFleets() const { return m_ownFleets; }
    const QList<Fleet> &foreignFleets() const { return m_foreignFleets; }
    const QList<DriftingFleet> &driftingFleets() const { return m_drifting; }
    const Fleet *findOwnFleet(int number) const;
    // A flying fleet's cycle: out, a stay at the destination, back, a stay at home. Its
    // order queue follows: the order of a finished leg is gone.
    static FleetNow fleetAt(const Fleet &fleet, qint64 seconds);
    static QList<FleetOrder> ordersAt(const Fleet &fleet, qint64 seconds);

    // Remaining seconds and the running item of a queue at a moment of the server's clock.
    static std::optional<QPair<QString, int>> queueAt(const CyclicQueue &queue, qint64 seconds);

    // Every queue runs each item for `seconds` (for tests that wait for one to end).
    void setQueuePeriod(int seconds);
    // Applies what the items that ended by this moment of the server's clock produce: a
    // building gains a level, research raises the level of the stored components of its
    // kind, an assembly adds components to the store and a ship queue adds ships.
    void finishQueues(qint64 seconds);
    const QList<ProbeFlight> &probes() const { return m_probes; }
    // Adds a probe leaving now; returns its fleet number.
    int launchProbe(int fromStar, int fromPlanet, int toStar, qint64 seconds, int flightTime);

    const QList<Message> &messages() const { return m_messages; }
    int unreadCount() const;
    void markAllRead();
    void deliver(const QString &sender, const QString &date, const QString &subject,
                 const QString &body);
    bool deleteMessage(int number);
    bool knowsNick(const QString &nick) const;
    // Lets new mail arrive, one message every `every` seconds of the server's clock.
    void arriveMail(qint64 seconds, int every);

private:
    void makeStars(int count);
    void makePlayers();
    void makeProjects();
    void makePlanets();
    void makeBuildOptions(OwnPlanet &planet);
    void makeShowcasePlanets();
    void makeOwnFleets();
    // Every own fleet gets orders and a hold; some carry spy probes and materials.
    static void completeCargo(Fleet &fleet, int index);
    void makeForeignFleets();
    void makeDrifting();
    void makeMessages();
    int nearbyStar(int starIndex, int samples, std::uint64_t stream) const;
    // An owner for the slot among the other players of its race (any for an asteroid), with
    // fleets in orbit of an inhabited planet; none when nobody fits.
    void pickOwner(PlanetSlot &slot, Rng &rng) const;
    // The slot as the last change up to this period left it; unchanged before the first.
    void applyOwnerChanges(int starNumber, PlanetSlot &slot, qint64 period) const;
    int starDistance(int a, int b) const;
    QList<ShipCount> pickShips(bool trade, int entries, std::uint64_t stream) const;

    std::uint64_t m_seed;
    QList<Star> m_stars;
    QHash<int, int> m_starByNumber;
    Player m_player;
    QList<OtherPlayer> m_others;
    QList<OwnPlanet> m_planets;
    QHash<int, QList<int>> m_planetsByStar; // star index -> indexes into m_planets
    QList<Project> m_projects;
    QList<Fleet> m_ownFleets;
    QList<Fleet> m_foreignFleets;
    QList<DriftingFleet> m_drifting;
    QHash<qint64, int> m_fleetsInOrbit; // star index * 8 + planet -> fleets standing there
    QList<Message> m_messages;
    qint64 m_mailArrivals = 0; // messages that arrived by the clock so far
    QList<ProbeFlight> m_probes;
};
