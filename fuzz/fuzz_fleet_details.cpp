#include "fleets/FleetDetails.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// The "ft" value of a fleet detail answer, as the client reads it after the transport's code
// page decoding: any text must give a result without reading outside it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const FleetDetails details = ParseFleetDetails(value);
    // The lists hold no more entries than the value has ";" separators.
    if (details.Orders.Count() + details.Hold.Count() > value.count(u';'))
        __builtin_trap();
    return 0;
}
