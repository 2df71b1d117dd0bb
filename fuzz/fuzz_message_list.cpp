// "MessageList.txt" over any bytes: reading, writing and reading again keeps the records,
// a second write gives the same bytes as the first, and every field read keeps to its
// bound. A record holding the whole input in every field reads back cleaned: cut to its
// bounds, without NULs, each CR LF as ". ".
#include "base/Cp1251.h"
#include "base/FieldLimits.h"
#include "messages/MessageList.h"

#include <cstdint>
#include <cstdlib>

namespace {

QString Cleaned(const QString &field, qsizetype limit) {
    QString kept = field.left(limit);
    kept.remove(QChar(0));
    return kept.replace(QStringLiteral("\r\n"), QStringLiteral(". "));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const c_MessageCollection first = ParseMessageList(bytes);
    for (const c_MessageIndexs &m : first) {
        if (m.tMessageSender.size() > FieldLimits::Nick ||
            m.tMessageDate.size() > FieldLimits::MessageDate ||
            m.tMessageSub.size() > FieldLimits::MessageSubject ||
            m.tMassegaBody.size() > FieldLimits::MessageBody)
            std::abort();
    }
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

    const QString text = DecodeCp1251(bytes);
    c_MessageCollection hostile;
    hostile.Add({7, text, text, text, text});
    const c_MessageCollection back = ParseMessageList(MessageListBytes(hostile));
    const c_MessageIndexs cleaned{
        7, Cleaned(text, FieldLimits::Nick), Cleaned(text, FieldLimits::MessageDate),
        Cleaned(text, FieldLimits::MessageSubject), Cleaned(text, FieldLimits::MessageBody)};
    if (back.Count() != 1 || !(back.Item(1) == cleaned))
        std::abort();
    return 0;
}
