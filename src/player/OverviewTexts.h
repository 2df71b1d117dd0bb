#pragma once

#include <QString>
#include <QStringList>

struct CataloguesState;
struct PlanetRecord;
struct PlayerState;
struct RequestChannel;

// Texts the overview shows, built without widgets.

// The selector's text for one planet list entry "star:planet:name": "name:planet (star)".
QString PlanetSelectorEntryText(const QString &entry);

// The selector's entries, one per planet of the list (as many as Planets holds), ending
// early at an empty entry.
QStringList PlanetSelectorEntries(const QString &planetListText);

// The info text under the planet picture: the player's figures and the planet's sites.
QString OwnStarInfoText(const PlayerState &player, const PlanetRecord &planet);

// The stores table of a planet in the table control's text format. Looks names up in the
// component catalogue and the ship project cache, which may ask the server.
QString StorageTableText(CataloguesState &catalogues, RequestChannel &channel,
                         const PlanetRecord &planet);

// The planet's picture, relative to the pictures folder.
QString PlanetPictureName(const PlanetRecord &planet);
