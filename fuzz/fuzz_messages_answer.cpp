// The reader of "m=" answers over any text: no more records than the answer introduces, and
// no field longer than the answer.
#include "base/Cp1251.h"
#include "messages/MessageStore.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString answer =
        DecodeCp1251(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const c_MessageCollection records = ParseMessagesAnswer(answer);
    const QString whole = QStringLiteral("&") + answer;
    const qsizetype introduced = whole.count(QStringLiteral("&ms="));
    if (records.Count() != introduced)
        std::abort();
    for (const c_MessageIndexs &m : records) {
        if (m.tMessageSender.size() > answer.size() || m.tMessageSub.size() > answer.size() ||
            m.tMassegaBody.size() > answer.size() || m.tMessageSub.contains(u'#'))
            std::abort();
    }
    return 0;
}
