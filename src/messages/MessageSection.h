#pragma once

#include <QString>
#include <QtGlobal>

struct MessagesState;
struct RequestChannel;

// What the message section does with its buttons, without its widgets.

// The subject of a reply: the message's own when it already begins with "RE:" in any letter
// case, otherwise "Re: " in front of it.
QString ReplySubject(const QString &subject);

// The question a delete asks, its four lines joined by CR LF.
QString DeleteQuestionText();

// "Удалить" on the message at the 1-based position: asks whether to delete it on the server
// as well (Yes), only here (No) or not at all (Cancel). True when the store changed.
bool DeleteMessageAt(MessagesState &messages, RequestChannel &channel, qint32 index);

// The send frame's "Отправить": checks the recipient and the text, takes every "<:>" out of
// the text (the caller shows the cleaned text), sends, and reports the outcome in a box.
// True when the message was sent.
bool SendMessageFromFrame(RequestChannel &channel, const QString &recipient, const QString &subject,
                          QString &text);

// The "nm=" payload: the encoded recipient, ":", the encoded subject, "<:>", the encoded text,
// "<:>".
QString SendMessagePayload(const QString &recipient, const QString &subject, const QString &text);
