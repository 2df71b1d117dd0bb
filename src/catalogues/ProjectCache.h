#pragma once

#include "base/OneBasedList.h"

#include <QString>
#include <QtGlobal>

struct CataloguesState;
struct RequestChannel;

// One ship project (design); the numbered comments are the "#"-parts of the "pr" answer.
struct ProjectRecord {
    qint32 Number = 0;      // 0
    QString Name;           // 1
    qint32 HullNumber = 0;  // 2, a component number
    qint32 HullLevel = 0;   // 3
    qint32 Active = 0;      // 4
    qint32 Race = 0;        // 5
    qint32 BureauBonus = 0; // 6
    qint32 Mass = 0;        // 7
    qint32 Survivability = 0;
    qint32 Attack = 0;
    qint32 Capacity = 0; // 10
    qint32 EnginePower1 = 0;
    qint32 EnginePower2 = 0;
    qint32 EnginePower3 = 0;
    qint32 HeliumUse1 = 0;
    qint32 HeliumUse2 = 0;
    qint32 HeliumUse3 = 0; // 16
    QString Engines;       // 17: entries "component:level;"
    QString Weapons;       // 18
    QString Modules;       // 19
};

// The projects asked from the server this run, 1-based; it only grows and is never saved.
using ProjectList = OneBasedList<ProjectRecord>;

// A project from the "#"-parts of a "pr" value; missing or unreadable numbers stay 0. The
// name keeps its first FieldLimits::ItemName characters.
ProjectRecord ParseProject(const QString &value);

// The project with that number, from the cache or asked with "pr=". Project 1, the spy probe,
// is the client's own and never asked.
ProjectRecord LookupProject(CataloguesState &catalogues, RequestChannel &channel, qint32 number);
