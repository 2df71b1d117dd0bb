#pragma once

#include <QSet>
#include <QString>
#include <QtGlobal>

struct CataloguesState;
struct PlanetRecord;
struct PlayerState;
struct RequestChannel;

// What the production monitor lists: for each planet with something in progress a heading
// row and one row per running queue (construction, research, assembly, ships) with the time
// it still needs, in the table control's text format. Built anew on every tick.
class ProductionMonitor {
public:
    ProductionMonitor(PlayerState &player, CataloguesState &catalogues, RequestChannel &channel);

    // False: only the planet chosen in the main window; true: every planet.
    bool AllPlanets = false;

    // The table text of this tick for the view that AllPlanets chooses. With no planet chosen
    // the single-planet view is empty and asks nothing.
    QString TableText();

    // The rows of planet `index` (1-based); empty when nothing runs there or the planet does
    // not exist. Loads the planet's details when they are not loaded yet.
    QString PlanetProgressText(qint32 index);
    // The rows of every planet, in order.
    QString AllPlanetsText();

private:
    PlanetRecord Details(qint32 index);

    PlayerState &m_player;
    CataloguesState &m_catalogues;
    RequestChannel &m_channel;
    // Planets whose details this monitor asked for since the planet list was last built: a
    // planet whose answer was empty or bad is asked once, not on every tick.
    QSet<qint32> m_asked;
    QString m_askedList;
    float m_askedSummaryTime = 0;
};
