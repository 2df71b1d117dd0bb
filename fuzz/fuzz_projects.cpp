// The ship project answer ("pr=").
#include "FuzzSupport.h"

#include "catalogues/ProjectCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString answer =
        fuzz::Answer(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    const ProjectRecord direct = ParseProject(answer);
    FUZZ_CHECK(direct.Name.size() <= answer.size());

    fuzz::FuzzClient client({answer, answer});
    LookupProject(client.state, client.state.Channel, 57);
    // The cache grows by one entry per lookup, however the answer looks.
    FUZZ_CHECK(client.state.ProjectList.Count() == 1);
    LookupProject(client.state, client.state.Channel, 58);
    FUZZ_CHECK(client.state.ProjectList.Count() <= 2);
    return 0;
}
