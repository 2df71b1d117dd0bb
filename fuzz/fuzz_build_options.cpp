// The build options answer ("ds=") of a planet.
#include "FuzzSupport.h"

#include "production/BuildOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString answer =
        fuzz::Answer(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    const std::optional<QList<BuildOptionRecord>> direct = ParseBuildOptions(answer);
    if (direct)
        FUZZ_CHECK(direct->size() <= answer.count(u';'));

    fuzz::FuzzClient client({answer, answer});
    client.state.Planets = PlanetList(1);
    client.state.Planets[1].StarNumber = 1205;
    client.state.Planets[1].PlanetNumber = 3;
    LoadBuildOptions(client.state, client.state.Channel, 1);
    const PlanetRecord &planet = client.state.Planets[1];
    if (!planet.BuildOptionsLoaded)
        FUZZ_CHECK(planet.BuildOptions.isEmpty());
    // Loaded once: a second call asks nothing.
    const int requests = client.server->Requests;
    LoadBuildOptions(client.state, client.state.Channel, 1);
    if (planet.BuildOptionsLoaded)
        FUZZ_CHECK(client.server->Requests == requests);
    return 0;
}
