// The map exchange text's body on arbitrary text: what it yields must be star lines that the
// catalogue file reader reads back to the same lines.
#include "base/Cp1251.h"
#include "exchange/MapText.h"
#include "starmap/StarCatalogue.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString body = DecodeCp1251(QByteArrayView(data, qsizetype(size)));
    int empty = 0;
    const std::optional<QString> lines = MapTextBodyToStarLines(body, &empty);
    if (!lines)
        return 0;
    bool failed = false;
    const StarCatalogue stars = ParseMapList(*lines, [&failed](qint32) {
        failed = true;
        return true;
    });
    if (failed || MapListText(stars) != *lines)
        std::abort();
    return 0;
}
