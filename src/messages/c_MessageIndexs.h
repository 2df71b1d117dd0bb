#pragma once

#include <QString>
#include <QtGlobal>

// One in-game message. A new record has number 0 and empty texts.
struct c_MessageIndexs {
    qint32 tMessageNumber = 0; // the server's number: the key for telling apart and deleting
    QString tMessageSender;
    QString tMessageDate; // as the server wrote it; never parsed
    QString tMessageSub;
    QString tMassegaBody; // already plain text (MarkupToText)

    bool operator==(const c_MessageIndexs &) const = default;
};
