#include "fleets/FleetPaneTexts.h"

#include "base/Numbers.h"
#include "fleets/FleetsState.h"
#include "protocol/CodeTables.h"

#include <QList>
#include <QStringView>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Cell = u"##^^"_s;
const QString Br = u"\r\n"_s;

QString Num(qint32 n) {
    return QString::number(n);
}

// A level as it was read: a whole number for whole values, else its decimal fraction.
QString LevelText(double level) {
    return QString::number(level, 'g', 15);
}

// One row per "component:level;" entry; text after the last ";" is no entry.
QString ComponentLines(const FleetNameLookups &names, const QString &list) {
    QList<QStringView> entries = QStringView(list).split(u';');
    entries.removeLast();
    QString text;
    for (QStringView entry : entries) {
        const qsizetype colon = entry.indexOf(u':');
        const QStringView number = colon < 0 ? entry : entry.first(colon);
        const double level = colon < 0 ? 0.0 : ReadNumber(entry.sliced(colon + 1));
        text += names.Component(ReadInt32(number).value_or(0)).Name + u" (Уровень "_s +
                LevelText(level) + u")"_s + Br;
    }
    return text;
}

} // namespace

QString FleetShipsText(const FleetsState &fleets, const FleetNameLookups &names, qint32 index) {
    if (!fleets.OwnFleetList.Contains(index))
        return {};
    // A copy: a project asked from the server runs the event loop, in which the lists may be
    // loaded anew.
    const OneBasedList<FleetShipEntry> ships = fleets.OwnFleetList[index].Ships;
    QString text;
    for (const FleetShipEntry &ship : ships) {
        const ProjectRecord p = names.Project(ship.ProjectNumber);
        text += p.Name + u" (Уровень "_s + Num(p.HullLevel) + u")"_s + Cell + Num(ship.ShipCount) +
                Cell + Num(ship.ProjectNumber) + Br;
    }
    return text;
}

ProjectInfoTexts ProjectInfoText(const FleetNameLookups &names, qint32 projectNumber) {
    const ProjectRecord p = names.Project(projectNumber);
    ProjectInfoTexts out;
    QString &t = out.Table;
    t = p.Name + u" (Активно "_s + Num(p.Active) + u")"_s + Br;
    t += names.Component(p.HullNumber).Name + u" (Уровень "_s + Num(p.HullLevel) + u")"_s + Br;
    t += u"$"_s + Cell + u"Двигатели"_s + Br + ComponentLines(names, p.Engines);
    if (!p.Modules.isEmpty())
        t += u"$"_s + Cell + u"Модули"_s + Br + ComponentLines(names, p.Modules);
    if (!p.Weapons.isEmpty())
        t += u"$"_s + Cell + u"Оружие"_s + Br + ComponentLines(names, p.Weapons);

    QString &l = out.Label;
    l = u"Масса / Грузоподъемность: "_s + Num(p.Mass) + u" / "_s + Num(p.Capacity) + Br;
    l += u"Атака / Живучесть: "_s + Num(p.Attack) + u" / "_s + Num(p.Survivability) + Br;
    l += u"Мощность двигателей: "_s + Num(p.EnginePower1) + u" / "_s + Num(p.EnginePower2) +
         u" / "_s + Num(p.EnginePower3) + Br;
    // The helium figures stand in the reverse order of the engines'.
    l += u"Расход гелия-3: "_s + Num(p.HeliumUse3) + u" / "_s + Num(p.HeliumUse2) + u" / "_s +
         Num(p.HeliumUse1);
    if (p.BureauBonus > 0)
        l += Br + u"Раса "_s + RaceName(p.Race) + u", бонус КБ - "_s + Num(p.BureauBonus) + Br;
    return out;
}

QString FleetOrdersText(const FleetDetails &details) {
    QString text;
    for (const FleetOrderRecord &o : details.Orders)
        text += Num(o.Sequence) + u". "_s + OrderName(o.OrderCode) + u' ' +
                OrderParameterText(o.OrderCode, o.Parameter) + Br;
    return text;
}

QString FleetHoldText(const FleetNameLookups &names, const FleetDetails &details) {
    QString text;
    for (const HoldItemRecord &h : details.Hold) {
        text += names.Project(h.ProjectNumber).Name + u" = "_s + Num(h.Count) + u". "_s;
        if (h.ContentNumber == 1)
            text += u"Материалы (Уровень "_s;
        else
            text += names.Component(h.ContentNumber).Name + u" (Уровень "_s;
        text += Num(h.ContentLevel) + u") "_s + Num(h.ContentAmount) + u" (Масса "_s + Num(h.Mass) +
                u")"_s + Br;
    }
    text += u"$"_s + Cell + u"Данные флота"_s + Br;
    text += u"Гелий - "_s + Num(details.Helium) + Br;
    text += u"Щиты - "_s + Num(details.Shields) + Br;
    text += u"Живучесть - "_s + Num(details.Survivability) + Br;
    return text;
}
