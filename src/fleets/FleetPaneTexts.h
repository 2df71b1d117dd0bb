#pragma once

#include "catalogues/Catalogues.h"
#include "catalogues/ProjectCache.h"
#include "fleets/FleetDetails.h"

#include <QString>
#include <QtGlobal>

#include <functional>

struct FleetsState;

// The texts of the fleet section's panes, in the table control's format (rows by CR LF,
// cells by "##^^", "$" marks a heading).

// Where the panes get the names of ship projects and components by number: the catalogues'
// caches, which may ask the server for what they do not hold yet. The composition root binds
// them.
struct FleetNameLookups {
    std::function<ProjectRecord(qint32 number)> Project;
    std::function<CatalogueInfo(qint32 number)> Component;
};

// One row per ship project of own fleet `index`: "name (Уровень n)", the ship count, the
// project number as the row's value. Empty for a fleet without ships or an unknown index.
QString FleetShipsText(const FleetsState &fleets, const FleetNameLookups &names, qint32 index);

struct ProjectInfoTexts {
    QString Table; // name, hull, engines, modules, weapons
    QString Label; // the figures under the table
};
ProjectInfoTexts ProjectInfoText(const FleetNameLookups &names, qint32 projectNumber);

// The order queue, one "sequence. name parameter" row per order.
QString FleetOrdersText(const FleetDetails &details);

// The hold, one row per item, then the fleet's figures under the heading "Данные флота".
QString FleetHoldText(const FleetNameLookups &names, const FleetDetails &details);
