#pragma once

#include "Rng.h"

#include <QString>
#include <QStringList>

// The names of the world: stars, players, planets, fleets, ship projects and the two
// catalogues. None of them holds a character that the answer grammars use as a delimiter.
namespace names {

QString starName(Rng &rng);
QString planetName(Rng &rng);
// Nicks of the other players; fixed so that messages and star owners can refer to them.
const QStringList &otherNicks();
QString fleetName(Rng &rng, int kind);

constexpr int CatalogueSize = 150;
// Number ranges of the component catalogue.
constexpr int Materials = 1;
constexpr int FirstHull = 2, LastHull = 21;
constexpr int FirstEngine = 22, LastEngine = 46;
constexpr int FirstWeapon = 47, LastWeapon = 81;
constexpr int FirstModule = 82, LastModule = 111;
constexpr int FirstResearch = 112, LastResearch = 150;

struct CatalogueEntry {
    QString name;
    QString description;
};
// Entry 1..150 of each catalogue.
CatalogueEntry component(int number);
CatalogueEntry building(int number);

} // namespace names
