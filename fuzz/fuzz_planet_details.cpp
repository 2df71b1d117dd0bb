// A planet's details answer ("sr="). Input: the planet list text, NUL, the details answer;
// every planet of the list is loaded in turn from the same answer.
#include "FuzzSupport.h"

#include "base/RuntimeErrors.h"
#include "player/PlanetDetails.h"
#include "player/PlayerSummary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QList<QByteArray> p = fuzz::Pieces(data, size, 2);
    const QString list = fuzz::Answer(p[0]);
    const QString answer = fuzz::Answer(p[1]);

    // The parts straight, as the reader takes them after the answer's field.
    PlanetRecord direct;
    const qint32 error = FillPlanetDetails(direct, answer.split(u'#'));
    FUZZ_CHECK(error == 0 || error == RuntimeError::Overflow ||
               error == RuntimeError::SubscriptOutOfRange || error == RuntimeError::TypeMismatch);

    const qint32 count = qMin(PlanetCount(list), 8);
    QList<QString> answers;
    for (qint32 i = 0; i < count; ++i)
        answers << answer;
    fuzz::FuzzClient client(answers);
    client.state.PlanetListText = list;
    client.state.Planets = PlanetList(PlanetCount(list));
    for (qint32 i = 1; i <= count; ++i) {
        const int reportsBefore = client.prompts.Reports;
        const PlanetRecord planet = LoadPlanetDetails(client.state, client.state.Channel, i, false);
        // A failed load says so once and hands back no planet.
        FUZZ_CHECK(client.prompts.Reports <= reportsBefore + 1);
        if (client.prompts.Reports > reportsBefore)
            FUZZ_CHECK(planet.StarNumber == 0);
    }
    // Outside the list: one report, no request.
    const int requests = client.server->Requests;
    LoadPlanetDetails(client.state, client.state.Channel, client.state.Planets.Count() + 1, false);
    FUZZ_CHECK(client.server->Requests == requests);
    return 0;
}
