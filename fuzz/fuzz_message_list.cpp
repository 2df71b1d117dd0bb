// "MessageList.txt" over any bytes: reading, writing and reading again keeps the records,
// and a second write gives the same bytes as the first.
#include "messages/MessageList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const c_MessageCollection first =
        ParseMessageList(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QByteArray written = MessageListBytes(first);
    const c_MessageCollection again = ParseMessageList(written);
    if (again.Count() != first.Count())
        std::abort();
    for (qint32 i = 1; i <= first.Count(); ++i) {
        if (again.Item(i).tMessageNumber != first.Item(i).tMessageNumber)
            std::abort();
    }
    if (MessageListBytes(again) != written)
        std::abort();
    return 0;
}
