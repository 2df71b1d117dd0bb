// The reader of "m=" answers over any text: no more records than the answer introduces (and
// than a fetch takes), no field longer than its bound. The same text as a list of new
// messages ("o7="'s "nl") gives "m=" lists of bounded length and count.
#include "base/Cp1251.h"
#include "base/FieldLimits.h"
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
    if (records.Count() != qMin<qsizetype>(introduced, MessageBounds::PerFetch))
        std::abort();
    for (const c_MessageIndexs &m : records) {
        if (m.tMessageSender.size() > qMin(answer.size(), FieldLimits::Nick) ||
            m.tMessageDate.size() > qMin(answer.size(), FieldLimits::MessageDate) ||
            m.tMessageSub.size() > qMin(answer.size(), FieldLimits::MessageSubject) ||
            m.tMassegaBody.size() > qMin(answer.size(), FieldLimits::MessageBody) ||
            m.tMessageSub.contains(u'#'))
            std::abort();
    }

    const QStringList lists = MessageFetchLists(answer);
    if (lists.size() > MessageBounds::PerFetch / MessageBounds::PerRequest)
        std::abort();
    if (lists.size() != 1 || lists.first() != answer) {
        for (const QString &list : lists) {
            // At most a hundred numbers of at most ten digits, each with its separator.
            if (list.size() > MessageBounds::PerRequest * 11 || list.isEmpty())
                std::abort();
        }
    } else if (answer.size() > MessageBounds::PerRequest * 11) {
        std::abort();
    }
    return 0;
}
