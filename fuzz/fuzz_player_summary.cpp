// The player summary answer ("o1=1&o2=1"): the player's figures and the planet list, the
// nick and every planet name within their bounds.
#include "FuzzSupport.h"

#include "base/FieldLimits.h"
#include "player/PlayerSummary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::FuzzClient client(
        {fuzz::Answer(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))});
    const QString before = client.state.PlanetListText;
    LoadPlayerSummary(client.state, client.state.Channel);
    if (client.state.SummaryLoadTime == 0.0f) {
        // Nothing read: nothing changed.
        FUZZ_CHECK(client.state.PlanetListText == before && client.state.Planets.IsEmpty());
    } else {
        FUZZ_CHECK(client.state.Planets.Count() == PlanetCount(client.state.PlanetListText));
        for (const PlanetRecord &planet : client.state.Planets)
            FUZZ_CHECK(planet.StarNumber == 0);
        FUZZ_CHECK(client.state.PlayerNick.size() <= FieldLimits::Nick);
        for (const QString &entry : client.state.PlanetListText.split(u';')) {
            const qsizetype second = entry.indexOf(u':', qMax(entry.indexOf(u':'), 0) + 1);
            FUZZ_CHECK(entry.indexOf(u':') < 0 || second < 0 ||
                       entry.size() - second - 1 <= FieldLimits::PlanetName);
        }
    }
    return 0;
}
