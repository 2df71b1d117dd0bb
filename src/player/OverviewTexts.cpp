#include "player/OverviewTexts.h"

#include "base/Numbers.h"
#include "catalogues/CataloguesState.h"
#include "player/PlayerState.h"
#include "player/PlayerSummary.h"
#include "protocol/AnswerFields.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString LineBreak = u"\r\n"_s;
const QString Cell = u"##^^"_s;

QString Part(const QString &text, qint32 n, const QString &delimiter) {
    return SplitField(text, n, delimiter, false);
}

// The ";"-entries of a store text up to the first empty one.
QStringList StoreEntries(const QString &store) {
    QStringList entries;
    for (const QString &e : store.split(u';')) {
        if (e.isEmpty())
            break;
        entries << e;
    }
    return entries;
}

QString HeaderRow(const QString &title) {
    return u"$"_s + Cell + title + Cell + u"Колл-во"_s + LineBreak;
}

// Ship entries: a project number (its "k" marks dropped), "=", a count.
QString ShipRows(CataloguesState &catalogues, RequestChannel &channel, const QString &store) {
    QString rows;
    for (const QString &entry : StoreEntries(store)) {
        QString number = Part(entry, 1, u"="_s);
        number.remove(u'k');
        const ProjectRecord p = LookupProject(catalogues, channel, ReadInt32(number).value_or(0));
        rows += p.Name + u" (Уровень "_s + QString::number(p.HullLevel) + u')' + Cell +
                Part(entry, 2, u"="_s) + LineBreak;
    }
    return rows;
}

} // namespace

QString PlanetSelectorEntryText(const QString &entry) {
    return Part(entry, 3, u":"_s) + u':' + Part(entry, 2, u":"_s) + u" ("_s +
           Part(entry, 1, u":"_s) + u')';
}

QStringList PlanetSelectorEntries(const QString &planetListText) {
    // Only entries that have a planet record: an entry without its closing ";" has none, and
    // choosing it could only fail.
    const QStringList parts = planetListText.split(u';');
    QStringList entries;
    for (qint32 k = 0; k < PlanetCount(planetListText) && !parts[k].isEmpty(); ++k)
        entries << PlanetSelectorEntryText(parts[k]);
    return entries;
}

QString OwnStarInfoText(const PlayerState &player, const PlanetRecord &planet) {
    const QStringList lines = {
        u"Ник: "_s + player.PlayerNick,
        u"Рейтинг: "_s + QString::number(player.PlayerRating),
        u"Боевой рейтинг: "_s + QString::number(player.BattleRating),
        u"Раса: "_s + player.PlayerRace,
        u"Номер альянса: "_s + QString::number(player.AllianceNumber),
        u"Занято/всего площадок: "_s + QString::number(planet.SitesUsed) + u'/' +
            QString::number(planet.SitesTotal),
    };
    return lines.join(LineBreak);
}

QString StorageTableText(CataloguesState &catalogues, RequestChannel &channel,
                         const PlanetRecord &planet) {
    QString text = HeaderRow(u"Хранение: Комплектующие"_s);
    // Component entries: a slot, ":", the component id, "-", the level, "=", the count.
    for (const QString &entry : StoreEntries(planet.ComponentStore)) {
        const QString item = Part(Part(entry, 1, u"="_s), 2, u":"_s);
        const QString level = Part(item, 2, u"-"_s);
        QString name =
            LookupComponent(catalogues, channel, ReadInt32(Part(item, 1, u"-"_s)).value_or(0)).Name;
        if (ReadNumber(level) > 0)
            name += u" (Уровень "_s + level + u')';
        text += name + Cell + Part(entry, 2, u"="_s) + LineBreak;
    }
    if (!planet.ShipStore.isEmpty())
        text += HeaderRow(u"Хранение: Корабли"_s) + ShipRows(catalogues, channel, planet.ShipStore);
    if (!planet.TradeShipStore.isEmpty())
        text +=
            HeaderRow(u"Торговые корабли"_s) + ShipRows(catalogues, channel, planet.TradeShipStore);
    return text;
}

QString PlanetPictureName(const PlanetRecord &planet) {
    return u"gv\\d\\pl"_s + QString::number(planet.PictureNumber) + u".jpg"_s;
}
