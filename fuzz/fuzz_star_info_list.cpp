// "StarInfoList.txt": whatever the file holds, the cache read from it is written and read
// back to the same entries, and written again to the same text; every nick read is in the
// form the file keeps. An entry whose nicks are the whole input reads back cleaned.
#include "base/Cp1251.h"
#include "base/FieldLimits.h"
#include "starmap/StarInfo.h"

#include <cstddef>
#include <cstdint>

namespace {

bool Stored(const StarInfoCache &cache) {
    for (qint32 i = 1; i <= cache.UpperBound(); ++i) {
        for (const QString &nick : cache[i].OwnerNick) {
            if (!IsStoredForm(nick, FieldLimits::Nick, u";:"))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        DecodeCp1251(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const StarInfoCache read = ParseStarInfoList(text);
    if (!Stored(read))
        __builtin_trap();
    const QString written = StarInfoListText(read);
    const StarInfoCache again = ParseStarInfoList(DecodeCp1251(EncodeCp1251(written)));
    if (!(again == read) || StarInfoListText(again) != written)
        __builtin_trap();

    StarInfoCache hostile;
    StarInfoRecord &entry = hostile[hostile.Append()];
    entry.Star = 107;
    for (int k = 0; k < StarInfoRecord::SlotCount; ++k) {
        entry.PlanetNumber[k] = k + 1;
        entry.OwnerNick[k] = text.mid(k);
    }
    StarInfoCache cleaned = hostile;
    for (QString &nick : cleaned[1].OwnerNick)
        nick = StoredNick(nick);
    const StarInfoCache back =
        ParseStarInfoList(DecodeCp1251(EncodeCp1251(StarInfoListText(hostile))));
    if (!(back == cleaned))
        __builtin_trap();
    return 0;
}
