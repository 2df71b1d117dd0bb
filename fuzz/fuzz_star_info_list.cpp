// "StarInfoList.txt": whatever the file holds, the cache read from it is written and read
// back to the same entries, and written again to the same text.
#include "base/Cp1251.h"
#include "starmap/StarInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        DecodeCp1251(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const StarInfoCache read = ParseStarInfoList(text);
    const QString written = StarInfoListText(read);
    const StarInfoCache again = ParseStarInfoList(DecodeCp1251(EncodeCp1251(written)));
    if (!(again == read) || StarInfoListText(again) != written)
        __builtin_trap();
    return 0;
}
