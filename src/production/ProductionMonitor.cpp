#include "production/ProductionMonitor.h"

#include "base/Clock.h"
#include "base/Numbers.h"
#include "base/Services.h"
#include "catalogues/CataloguesState.h"
#include "player/PlanetDetails.h"
#include "player/PlayerState.h"
#include "protocol/AnswerFields.h"
#include "protocol/CodeTables.h"
#include "protocol/RequestChannel.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString LineBreak = u"\r\n"_s;

enum class Names { Building, Component, Project };

// One row of a running queue: its number ends at `delimiter`, its seconds follow the first
// "="; empty when the queue is empty.
QString QueueRow(CataloguesState &catalogues, RequestChannel &channel, const PlanetRecord &planet,
                 const QString &queue, const QString &caption, QChar delimiter, Names names) {
    if (queue.isEmpty())
        return {};
    const qsizetype end = queue.indexOf(delimiter);
    const qint32 number = ReadInt32(queue.left(end < 0 ? queue.size() : end)).value_or(0);
    const qsizetype equals = queue.indexOf(u'=');
    const float seconds = equals < 0 ? 0.0f : ReadSingle(QStringView(queue).mid(equals + 1));

    QString name;
    switch (names) {
    case Names::Building:
        name = LookupBuilding(catalogues, channel, number).Name;
        break;
    case Names::Component:
        name = LookupComponent(catalogues, channel, number).Name;
        break;
    case Names::Project:
        name = LookupProject(catalogues, channel, number).Name;
        break;
    }
    // Read after the lookup, which may have waited for the server.
    const float left = seconds - SecondsSince(channel.services.clock, planet.LoadTime);
    return caption + name + u" (Время "_s + DurationText(left) + u')' + LineBreak;
}

} // namespace

ProductionMonitor::ProductionMonitor(PlayerState &player, CataloguesState &catalogues,
                                     RequestChannel &channel)
    : m_player(player), m_catalogues(catalogues), m_channel(channel) {}

QString ProductionMonitor::TableText() {
    return AllPlanets ? AllPlanetsText() : PlanetProgressText(m_player.SelectedPlanet);
}

PlanetRecord ProductionMonitor::Details(qint32 index) {
    // A planet that does not exist is neither asked for nor reported.
    if (!m_player.Planets.Contains(index))
        return {};
    if (m_askedList != m_player.PlanetListText || m_askedSummaryTime != m_player.SummaryLoadTime) {
        m_asked.clear();
        m_askedList = m_player.PlanetListText;
        m_askedSummaryTime = m_player.SummaryLoadTime;
    }
    const PlanetRecord &planet = m_player.Planets[index];
    if (planet.StarNumber != 0 || m_asked.contains(index))
        return planet;
    m_asked.insert(index);
    return LoadPlanetDetails(m_player, m_channel, index, false);
}

QString ProductionMonitor::PlanetProgressText(qint32 index) {
    const PlanetRecord planet = Details(index);
    if (planet.StarNumber == 0)
        return {};
    QString rows;
    rows += QueueRow(m_catalogues, m_channel, planet, planet.ConstructionQueue,
                     u"Строительство: "_s, u'=', Names::Building);
    rows += QueueRow(m_catalogues, m_channel, planet, planet.ResearchQueue, u"Изучение: "_s, u'=',
                     Names::Component);
    rows += QueueRow(m_catalogues, m_channel, planet, planet.AssemblyQueue, u"Сборка: "_s, u':',
                     Names::Component);
    rows += QueueRow(m_catalogues, m_channel, planet, planet.ShipQueue, u"Корабли: "_s, u':',
                     Names::Project);
    if (rows.isEmpty())
        return {};

    const QString entry = SplitField(m_player.PlanetListText, index, u";"_s, false);
    const QString star = SplitField(entry, 1, u":"_s, false);
    const QString number = SplitField(entry, 2, u":"_s, false);
    const QString name = SplitField(entry, 3, u":"_s, false);
    return u"$##^^"_s + name + u':' + number + u" ("_s + star + u')' + LineBreak + rows;
}

QString ProductionMonitor::AllPlanetsText() {
    QString text;
    // The count is read anew each time: a summary that arrives during a request rebuilds
    // the list.
    for (qint32 i = 1; i <= m_player.Planets.Count(); ++i)
        text += PlanetProgressText(i);
    return text;
}
