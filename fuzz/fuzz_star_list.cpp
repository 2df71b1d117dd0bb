// The star list answer ("o3=1", its "pl" value) and what it turns into: the catalogue that is
// written to "Maplist.txt" must read back as it was. Input: the answer, NUL, the planet list
// text that marks the own stars.
#include "FuzzSupport.h"

#include "base/FieldLimits.h"
#include "protocol/AnswerFields.h"
#include "starmap/MapRefresh.h"
#include "starmap/StarCatalogue.h"

namespace {

StarCatalogue OldMap() {
    StarCatalogue stars;
    StarRecord s;
    s.Explored = true;
    s.Number = 4711;
    s.Name = QStringLiteral("Альфа");
    s.X = 100;
    s.Y = -200;
    stars.Append(s);
    return stars;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QList<QByteArray> p = fuzz::Pieces(data, size, 2);
    const QString answer = fuzz::Answer(p[0]);

    // Never more stars than entries.
    const QString value = GetField(answer, QStringLiteral("pl"));
    FUZZ_CHECK(ParseStarListValue(value).Stars.Count() <= value.count(u';'));

    fuzz::FuzzClient client({answer});
    client.state.PlanetListText = fuzz::Answer(p[1]);
    client.state.StarList = OldMap();
    const MapRefreshResult result =
        RefreshStarMap(client.state, client.state.player(), client.state.Channel);
    if (result == MapRefreshResult::Unchanged)
        FUZZ_CHECK(client.state.StarList == OldMap());
    if (result != MapRefreshResult::Refreshed)
        return 0;

    const StarCatalogue &stars = client.state.StarList;
    for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
        FUZZ_CHECK(stars.StarKind(i) <= 9 && stars.Marker(i) >= 0 && stars.Marker(i) <= 9 &&
                   (stars.OwnFlags(i) & ~1) == 0);
        FUZZ_CHECK(IsStoredForm(stars.Name(i), FieldLimits::StarName, u":"));
    }
    // What the close writes is what the next start reads, byte for byte through the code page.
    const QByteArray file = EncodeCp1251(MapListText(stars));
    FUZZ_CHECK(MapListLineCount(DecodeCp1251(file)) == stars.Count());
    const StarCatalogue back = ParseMapList(DecodeCp1251(file));
    if (!(back == stars)) {
        for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
            if (!(back[i] == stars[i]))
                std::fprintf(stderr, "star %d differs: %s\n", i, qPrintable(MapListLine(stars[i])));
        }
        FUZZ_CHECK(back == stars);
    }
    return 0;
}
