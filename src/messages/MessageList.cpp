#include "messages/MessageList.h"

#include "base/Cp1251.h"
#include "base/DataFile.h"
#include "base/FieldLimits.h"
#include "base/Numbers.h"
#include "base/Settings.h"
#include "messages/MessagesState.h"

#include <QFileInfo>
#include <QStringView>

using namespace Qt::Literals::StringLiterals;

namespace {

// Far beyond any real archive; a bigger file is not read into memory.
constexpr qint64 MaximumFileSize = qint64(256) << 20;

void AppendField(QString &text, const QString &field, qsizetype limit) {
    if (field.size() <= limit && !field.contains(QChar(0)) && !field.contains(u"\r\n")) {
        text += field;
        return;
    }
    QString clean = CutField(field, limit);
    clean.remove(QChar(0));
    clean.replace(u"\r\n"_s, u". "_s);
    text += clean;
}

} // namespace

QByteArray MessageListBytes(const c_MessageCollection &messages) {
    QString text;
    for (const c_MessageIndexs &m : messages) {
        AppendField(text, m.tMassegaBody, FieldLimits::MessageBody);
        text += QChar(0);
        AppendField(text, m.tMessageDate, FieldLimits::MessageDate);
        text += QChar(0);
        text += QString::number(m.tMessageNumber);
        text += QChar(0);
        AppendField(text, m.tMessageSender, FieldLimits::Nick);
        text += QChar(0);
        AppendField(text, m.tMessageSub, FieldLimits::MessageSubject);
        text += u"\r\n";
    }
    return EncodeCp1251(text);
}

c_MessageCollection ParseMessageList(QByteArrayView bytes) {
    const QString text = DecodeCp1251(bytes);
    const QStringView all(text);
    c_MessageCollection messages;
    qsizetype start = 0;
    for (qsizetype end = all.indexOf(u"\r\n"); end >= 0; end = all.indexOf(u"\r\n", start)) {
        const QStringView record = all.mid(start, end - start);
        start = end + 2;
        c_MessageIndexs &m = messages.Add();
        qsizetype from = 0;
        for (int field = 1; field <= 5 && from <= record.size(); ++field) {
            qsizetype to = record.indexOf(QChar(0), from);
            if (to < 0)
                to = record.size();
            const QStringView value = record.mid(from, to - from);
            switch (field) {
            case 1:
                m.tMassegaBody = CutField(value, FieldLimits::MessageBody);
                break;
            case 2:
                m.tMessageDate = CutField(value, FieldLimits::MessageDate);
                break;
            case 3:
                m.tMessageNumber = ToInt32(ReadNumber(value)).value_or(0);
                break;
            case 4:
                m.tMessageSender = CutField(value, FieldLimits::Nick);
                break;
            default:
                m.tMessageSub = CutField(value, FieldLimits::MessageSubject);
                break;
            }
            from = to + 1;
        }
    }
    return messages;
}

void LoadMessageList(MessagesState &messages, const ClientSettings &settings) {
    messages.MessageStore = c_MessageCollection();
    messages.MessageListUnreadable = false;
    const QString path = settings.DataFolder + MessageListFileName;
    const QFileInfo info(path);
    if (!info.exists())
        return;
    QByteArray bytes;
    if (info.size() > MaximumFileSize || ReadDataFile(path, bytes) != 0) {
        messages.MessageListUnreadable = true;
        return;
    }
    messages.MessageStore = ParseMessageList(bytes);
}

void SaveMessageList(const MessagesState &messages, const ClientSettings &settings) {
    if (messages.MessageListUnreadable)
        return;
    SaveDataFile(settings, MessageListFileName, MessageListBytes(messages.MessageStore));
}
