#pragma once

#include "fleets/FleetDetails.h"

#include <QString>
#include <QtGlobal>

class AppState;

// The texts of the fleet section's panes, in the table control's format (rows by CR LF,
// cells by "##^^", "$" marks a heading). Project and component names come from the caches,
// which may ask the server for what they do not hold yet.

// One row per ship project of own fleet `index`: "name (Уровень n)", the ship count, the
// project number as the row's value. Empty for a fleet without ships or an unknown index.
QString FleetShipsText(AppState &state, qint32 index);

struct ProjectInfoTexts {
    QString Table; // name, hull, engines, modules, weapons
    QString Label; // the figures under the table
};
ProjectInfoTexts ProjectInfoText(AppState &state, qint32 projectNumber);

// The order queue, one "sequence. name parameter" row per order.
QString FleetOrdersText(const FleetDetails &details);

// The hold, one row per item, then the fleet's figures under the heading "Данные флота".
QString FleetHoldText(AppState &state, const FleetDetails &details);
