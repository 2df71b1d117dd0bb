#include "starmap/StarInfoText.h"

#include "base/Clock.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "protocol/CodeTables.h"
#include "protocol/RequestChannel.h"
#include "starmap/StarInfo.h"
#include "starmap/StarMapState.h"
#include "starmap/StarScans.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int BeaconPlanet = 5;
const QString LineEnd = u"\r\n"_s;
// A detail line in colour 0.
const QString Plain = u"#%0#%0#%"_s;

QString num(qint64 n) {
    return QString::number(n);
}

// A name or nick inside the panel text: the panel's own marks in it would make a row or a
// line of their own, so they are broken apart.
QString shown(const QString &field) {
    if (!field.contains(u"#%"))
        return field;
    return QString(field).replace(u"#%"_s, u"# %"_s);
}

// When the star was scanned last and the time before, and what changed between the two, the
// changes in yellow.
QString pastLines(const QList<StarScan> &scans, qint64 now) {
    if (scans.isEmpty())
        return QString();
    QString text = Plain + u"данные: "_s + StarScanAge(scans[0].Taken, now) + LineEnd;
    if (scans.size() < 2)
        return text;
    text += Plain + u"до этого: "_s + StarScanAge(scans[1].Taken, now) + LineEnd;
    const QStringList changes =
        StarScanChanges(StarScanRecord(scans[1].Line), StarScanRecord(scans[0].Line));
    if (changes.isEmpty())
        text += Plain + u"без изменений"_s + LineEnd;
    for (const QString &change : changes)
        text += u"#%3#%0#%"_s + shown(change) + LineEnd;
    return text;
}

} // namespace

WinColor PanelColour(qint32 code) {
    switch (code) {
    case 0:
        return 0xFFC800;
    case 1:
        return WinRgb(0, 255, 0);
    case 2:
        return WinRgb(136, 148, 255);
    case 3:
        return WinRgb(255, 255, 0);
    case 4:
        return WinRgb(255, 0, 0);
    default:
        return 0;
    }
}

QString StarInfoText(StarMapState &map, RequestChannel &channel, qint32 index, qint32 slot) {
    if (!map.StarList.Contains(index) || slot < 1 || slot > StarInfoRecord::SlotCount)
        return QString();
    const StarRecord s = map.StarList[index];
    const StarInfoRecord d =
        GetStarInfo(map, channel, s.Number, !channel.settings.NoStarInfoUpdate, false);
    const int i = slot - 1;

    QString text;
    text.reserve(512);
    text += num(index) + u':';
    if (d.PlanetNumber[i] >= 1)
        text += num(d.Picture[i]);
    text += u':' + num(slot) + LineEnd;

    for (int k = 0; k < StarInfoRecord::SlotCount; ++k) {
        if (d.PlanetNumber[k] < 1)
            continue;
        text += d.FleetsInOrbit[k] > 0 ? u'1' : u'0';
        text += num(d.PlanetNumber[k]);
        if (d.Atmosphere[k] == 0)
            text += u" - Астероид"_s;
        else if (!d.OwnerNick[k].isEmpty() || d.PlanetNumber[k] == BeaconPlanet)
            text += (d.PlanetNumber[k] == BeaconPlanet ? u" - Маяк "_s : u" - Планета "_s) +
                    shown(d.OwnerNick[k]);
        else
            text += u" - Планета не заселена"_s;
        text += u"#%"_s + num(d.Atmosphere[k]) + u"#%"_s;
    }
    text += LineEnd;

    text += Plain + shown(s.Name) + u" ("_s + num(s.Number) + u')' + LineEnd;
    const QString coordinates = Plain + u"Координаты: "_s + num(s.X) + u'-' + num(s.Y) + LineEnd;
    if (s.Explored) {
        if (s.StarKind == 1)
            text += Plain + u"радиационое"_s + LineEnd;
        text += coordinates;
    } else {
        text += coordinates + Plain + u"Не изучена"_s + LineEnd;
    }
    if (map.StarScans)
        text += pastLines(map.StarScans(s.Number, 2),
                          channel.services.clock.LocalDateTime().toSecsSinceEpoch());

    if (d.PlanetNumber[i] > 0) {
        const qint32 a = d.Atmosphere[i];
        const QString nick = shown(d.OwnerNick[i]);
        text += u"#%"_s + num(a) + u"#%0#%Атмосфера: "_s + AtmosphereName(a) + LineEnd;
        if (!nick.isEmpty() && a > 0)
            text += Plain + u"Ник владельца: "_s + nick + LineEnd + Plain + u"Раса: "_s +
                    RaceName(a) + LineEnd + Plain + u"Рейтинг владельца: "_s +
                    num(d.OwnerRating[i]);
        else if (nick.isEmpty() || a != 0)
            text += Plain + u"Планета не заселена"_s;
        else
            text += Plain + u"Бывший владелец: "_s + nick;
        text += LineEnd;
        if (d.FleetsInOrbit[i] > 0)
            text += Plain + u"Флотов на орбите: "_s + num(d.FleetsInOrbit[i]) + LineEnd;
        const qint64 t = d.Temperature[i];
        text += Plain + u"Температура: от "_s + num(t - 25) + u"°C до "_s + num(t + 25) + LineEnd;
        const QString label = a == 0                              ? u"Сырье: "_s
                              : d.PlanetNumber[i] == BeaconPlanet ? u"Топливо: "_s
                                                                  : u"Площадки: "_s;
        text += Plain + label + num(d.Resource[i]) + LineEnd;
    }
    return text;
}
