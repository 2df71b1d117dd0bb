// The "z=" answer reader: any answer fills the five slots without reading outside it, every
// nick in the form the cache keeps, and reading the same answer again changes nothing more.
#include "base/Cp1251.h"
#include "base/FieldLimits.h"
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
        for (const QString &nick : entry->OwnerNick) {
            if (!IsStoredForm(nick, FieldLimits::Nick, u";:"))
                __builtin_trap();
        }
        const StarInfoRecord once = *entry;
        ApplyStarInfoAnswer(answer, *entry);
        if (!(once == *entry))
            __builtin_trap();
    }
    return 0;
}
