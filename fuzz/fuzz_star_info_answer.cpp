// The "z=" answer reader: any answer fills the five slots without reading outside it, and
// reading the same answer again changes nothing more.
#include "base/Cp1251.h"
#include "starmap/StarInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString answer =
        DecodeCp1251(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    StarInfoRecord blank;
    StarInfoRecord filled;
    filled.PlanetNumber = {1, 2, 3, 4, 5};
    filled.OwnerNick = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                        QStringLiteral("d"), QStringLiteral("e")};
    for (StarInfoRecord *entry : {&blank, &filled}) {
        ApplyStarInfoAnswer(answer, *entry);
        const StarInfoRecord once = *entry;
        ApplyStarInfoAnswer(answer, *entry);
        if (!(once == *entry))
            __builtin_trap();
    }
    return 0;
}
