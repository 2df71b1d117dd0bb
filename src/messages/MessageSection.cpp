#include "messages/MessageSection.h"

#include "base/AppInfo.h"
#include "base/Services.h"
#include "base/UserPrompts.h"
#include "messages/MessageStore.h"
#include "messages/MessagesState.h"
#include "protocol/RequestChannel.h"
#include "protocol/UrlEncode.h"

using namespace Qt::Literals::StringLiterals;

QString ReplySubject(const QString &subject) {
    if (subject.left(3).toUpper() == u"RE:"_s)
        return subject;
    return u"Re: "_s + subject;
}

QString DeleteQuestionText() {
    return u"Вы действительно хотите удалить сообщение с сервера?\r\n"
           u"Для удаления сообщение из клиента и с сервера нажмите ДА.\r\n"
           u"Для удаления сообщения только из клиента нажмите НЕТ.\r\n"
           u"Если вы не хотите удалять сообщение нажмите ОТМЕНА."_s;
}

bool DeleteMessageAt(MessagesState &messages, RequestChannel &channel, qint32 index) {
    c_MessageCollection &store = messages.MessageStore;
    if (!store.Contains(index))
        return false;
    const c_MessageIndexs chosen = store.Item(index);
    const PromptAnswer answer =
        channel.services.prompts.Ask(DeleteQuestionText(), AppTitle, PromptButtons::YesNoCancel,
                                     PromptIcon::Question, PromptDefault::No);
    if (answer == PromptAnswer::Yes)
        DeleteServerMessage(channel, chosen.tMessageNumber);
    else if (answer != PromptAnswer::No)
        return false;
    // The question and the request let the window run, and a fetch may have rebuilt the
    // store meanwhile: the record removed is the one that was chosen, wherever it is now.
    if (!store.Contains(index) || !(store.Item(index) == chosen)) {
        index = 0;
        for (qint32 i = 1; i <= store.Count(); ++i) {
            if (store.Item(i) == chosen) {
                index = i;
                break;
            }
        }
        if (index == 0)
            return false;
    }
    store.Remove(index);
    return true;
}

QString SendMessagePayload(const QString &recipient, const QString &subject, const QString &text) {
    // The recipient is encoded like the texts: a nick taken from another player's message
    // could otherwise carry "&" or "#" and add parameters to the request or cut it short.
    return UrlEncode(recipient, false) + u':' + UrlEncode(subject, false) + u"<:>"_s +
           UrlEncode(text, false) + u"<:>"_s;
}

bool SendMessageFromFrame(RequestChannel &channel, const QString &recipient, const QString &subject,
                          QString &text) {
    UserPrompts &prompts = channel.services.prompts;
    if (recipient.isEmpty() || text.isEmpty()) {
        prompts.Message(u"Не введен ник или сообщение"_s, AppTitle, PromptIcon::Error);
        return false;
    }
    text.remove(u"<:>"_s);
    QString failure;
    if (SendGameMessage(channel, SendMessagePayload(recipient, subject, text), &failure)) {
        prompts.Message(u"Сообщение отправленно"_s, AppTitle, PromptIcon::Information);
        return true;
    }
    prompts.Message(u"Сообщение НЕ отправленно: "_s + failure, AppTitle, PromptIcon::Error);
    return false;
}
