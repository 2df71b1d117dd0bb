#include "catalogues/ProjectCache.h"

#include "base/FieldLimits.h"
#include "base/Numbers.h"
#include "catalogues/CataloguesState.h"
#include "protocol/AnswerFields.h"
#include "protocol/Session.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

const qint32 SpyProbeProject = 1;

} // namespace

ProjectRecord ParseProject(const QString &value) {
    const QStringList parts = value.split(u'#');
    const auto text = [&parts](qsizetype k) {
        return k < parts.size() ? parts[k] : QString();
    };
    const auto number = [&text](qsizetype k) {
        return ReadInt32(text(k)).value_or(0);
    };

    ProjectRecord p;
    p.Number = number(0);
    p.Name = CutField(text(1), FieldLimits::ItemName);
    p.HullNumber = number(2);
    p.HullLevel = number(3);
    p.Active = number(4);
    p.Race = number(5);
    p.BureauBonus = number(6);
    p.Mass = number(7);
    p.Survivability = number(8);
    p.Attack = number(9);
    p.Capacity = number(10);
    p.EnginePower1 = number(11);
    p.EnginePower2 = number(12);
    p.EnginePower3 = number(13);
    p.HeliumUse1 = number(14);
    p.HeliumUse2 = number(15);
    p.HeliumUse3 = number(16);
    p.Engines = text(17);
    p.Weapons = text(18);
    p.Modules = text(19);
    return p;
}

ProjectRecord LookupProject(CataloguesState &catalogues, RequestChannel &channel, qint32 number) {
    // The spy probe is no design of the player's: the server knows no project 1.
    if (number == SpyProbeProject) {
        ProjectRecord probe;
        probe.Name = u"Шпионский зонд"_s;
        return probe;
    }
    ProjectList &list = catalogues.ProjectList;
    for (const ProjectRecord &p : list) {
        if (p.Number == number)
            return p;
    }

    // The entry is taken before the request; a lookup nested in the request's event loop
    // appends its own entry after it, so this one is kept by index, not as "the last".
    list.Append({});
    const qint32 slot = list.Count();
    const QString value =
        GetField(GameRequest(channel, u"pr="_s + QString::number(number)), u"pr"_s);
    if (value.isEmpty())
        return {};
    list[slot] = ParseProject(value);
    return list[slot];
}
