#include "production/BuildOptions.h"

#include "base/Numbers.h"
#include "player/PlayerState.h"
#include "protocol/AnswerFields.h"
#include "protocol/Session.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

PlanetRecord *Find(PlayerState &player, qint32 index) {
    return player.Planets.Contains(index) ? &player.Planets[index] : nullptr;
}

std::optional<BuildOptionRecord> ParseBuilding(const QString &text) {
    const QStringList f = text.split(u'#');
    if (f.size() < 8)
        return std::nullopt;
    const std::optional<quint8> building = ReadByte(f[0]);
    const std::optional<quint8> level = ReadByte(f[1]);
    const std::optional<qint32> canUpgrade = ReadInt32(f[2]);
    const std::optional<qint32> money = ReadInt32(f[3]);
    const std::optional<qint32> materials = ReadInt32(f[4]);
    const std::optional<qint32> helium = ReadInt32(f[5]);
    const std::optional<qint32> people = ReadInt32(f[6]);
    if (!building || !level || !canUpgrade || !money || !materials || !helium || !people)
        return std::nullopt;
    return BuildOptionRecord{*building,  *level,  *canUpgrade, *money,
                             *materials, *helium, *people,     ReadSingle(f[7])};
}

} // namespace

std::optional<QList<BuildOptionRecord>> ParseBuildOptions(const QString &value) {
    const qsizetype first = value.indexOf(u'#');
    const qsizetype second = first < 0 ? -1 : value.indexOf(u'#', first + 1);
    if (second < 0)
        return std::nullopt;
    // Every building ends with ";"; text after the last one is no building.
    QStringList entries = value.mid(second + 1).split(u';');
    entries.removeLast();

    QList<BuildOptionRecord> options;
    options.reserve(entries.size());
    for (const QString &entry : entries) {
        const std::optional<BuildOptionRecord> b = ParseBuilding(entry);
        if (!b)
            return std::nullopt;
        options << *b;
    }
    return options;
}

void LoadBuildOptions(PlayerState &player, RequestChannel &channel, qint32 planetIndex) {
    const PlanetRecord *planet = Find(player, planetIndex);
    // Without loaded details there is no star and planet to name to the server.
    if (!planet || planet->BuildOptionsLoaded || planet->StarNumber == 0)
        return;
    const qint32 star = planet->StarNumber;
    const quint8 planetNumber = planet->PlanetNumber;
    const QString request = u"ds="_s + QString::number(star) + u':' + QString::number(planetNumber);
    const QString value = GetField(GameRequest(channel, request), u"ds"_s);
    if (value.isEmpty())
        return;
    std::optional<QList<BuildOptionRecord>> options = ParseBuildOptions(value);
    // The request keeps events flowing; a summary may have rebuilt the list meanwhile, and
    // the options must not land on another planet.
    PlanetRecord *stored = Find(player, planetIndex);
    if (!options || !stored || stored->StarNumber != star || stored->PlanetNumber != planetNumber)
        return;
    stored->BuildOptions = std::move(*options);
    stored->BuildOptionsLoaded = true;
}
