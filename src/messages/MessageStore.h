#pragma once

#include "messages/c_MessageCollection.h"

#include <QString>
#include <QtGlobal>

struct MessagesState;
struct RequestChannel;

// The records of a fetch ("m=") answer in answer order, bodies converted to plain text.
// Every record is introduced by "ms=" ("&ms=" after the first); text before the first record
// is ignored. A record is a header of four "#"-separated fields (number, sender, date,
// subject; a missing one is empty), "<#>", the body and "<#>"; text after the second "<#>" is
// ignored and without any "<#>" the body is empty. Each field is cut to the bound of its kind
// (FieldLimits), the body after its conversion.
c_MessageCollection ParseMessagesAnswer(const QString &answer);

// True when a record of the collection has the number; false for a missing collection.
bool IsMessageKnown(qint32 number, const c_MessageCollection *messages);

// Asks the server which messages to fetch ("o7=") and fetches them. Without force, a count of
// at most 1 asks at most once in 600 seconds (a clock that passed midnight asks again).
// newMessageCount is the player summary's count of new messages, spent by the asking.
void RequestNewMessages(MessagesState &messages, RequestChannel &channel, qint32 &newMessageCount,
                        qint32 count, bool force);

// Fetches the listed messages ("m=") and puts the new ones, the last of the answer first, in
// front of those already stored; a number already stored keeps its old record. Then the
// message section redraws.
void FetchMessages(MessagesState &messages, RequestChannel &channel, const QString &numbers);

// Sends a new message ("nm="); true when the server answers "nm" with exactly 1.
bool SendGameMessage(RequestChannel &channel, const QString &payload);

// Deletes the message on the server ("dm="); the answer is not read and the store is not
// changed.
void DeleteServerMessage(RequestChannel &channel, qint32 number);
