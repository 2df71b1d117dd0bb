// The three fleet answers ("o4=1" own fleets, "o5=1" foreign, "o6=1" drifting). Input: the
// three answers separated by NUL bytes.
#include "FuzzSupport.h"

#include "fleets/FleetData.h"

namespace {

qint32 Items(const QString &answer) {
    return answer.isEmpty() ? 0 : qint32(answer.count(u'&')) + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QList<QByteArray> p = fuzz::Pieces(data, size, 3);
    const QString own = fuzz::Answer(p[0]);
    const QString foreign = fuzz::Answer(p[1]);
    const QString drifting = fuzz::Answer(p[2]);

    // Never more fleets than items.
    FUZZ_CHECK(ParseOwnFleets(own).Count() <= Items(own));
    FUZZ_CHECK(ParseForeignFleets(foreign).Count() <= Items(foreign));
    FUZZ_CHECK(ParseDriftingFleets(drifting).Count() <= Items(drifting));

    fuzz::FuzzClient client({own, foreign, drifting});
    LoadFleets(client.state, client.state.Channel);
    // The reports of one load are bounded by the fields the answers hold: at most one per
    // field of a fleet (17 for an own fleet, its ships' part included) and two per ship entry.
    FUZZ_CHECK(client.prompts.Reports <=
               17 * (Items(own) + Items(foreign) + Items(drifting)) + 2 * qint32(own.count(u';')));
    return 0;
}
