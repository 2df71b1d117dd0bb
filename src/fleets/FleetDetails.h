#pragma once

#include "base/OneBasedList.h"

#include <QString>
#include <QtGlobal>

struct RequestChannel;

// One order of a fleet's queue.
struct FleetOrderRecord {
    qint32 Sequence = 0;
    qint32 OrderCode = 0; // OrderName gives its name
    QString Parameter;
    bool operator==(const FleetOrderRecord &) const = default;
};

// One item of a fleet's hold: ships of a project carrying a content (component number, 1 for
// materials) of a level and amount.
struct HoldItemRecord {
    qint32 ProjectNumber = 0;
    qint32 Count = 0;
    qint32 ContentNumber = 0;
    qint32 ContentLevel = 0;
    qint32 ContentAmount = 0;
    qint32 Mass = 0;
    bool operator==(const HoldItemRecord &) const = default;
};

// A fleet's order queue, hold and three figures, as one "ft" answer gives them.
struct FleetDetails {
    OneBasedList<FleetOrderRecord> Orders;
    OneBasedList<HoldItemRecord> Hold;
    qint32 Survivability = 0;
    qint32 Shields = 0;
    qint32 Helium = 0;
    bool operator==(const FleetDetails &) const = default;
};

// The value of "ft": "#"-parts unused number, orders, hold, survivability, shields, helium.
// Lists count their ";"-terminated entries; whatever is missing or unreadable reads as 0 or
// empty, so any text gives a result. An order's text keeps its first
// FieldLimits::OrderParameter characters.
FleetDetails ParseFleetDetails(const QString &value);

// Sends "ft=" and the fleet's number and reads the answer; nothing is kept, each call asks.
FleetDetails LoadFleetDetails(RequestChannel &channel, qint32 fleetNumber);
