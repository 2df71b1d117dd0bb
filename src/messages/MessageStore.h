#pragma once

#include "messages/c_MessageCollection.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct MessagesState;
struct RequestChannel;

// How many messages one "m=" request asks for, and one fetch at most: a list of new messages
// from the server may be any length, the requests it makes may not.
namespace MessageBounds {
inline constexpr qsizetype PerRequest = 100;
inline constexpr qsizetype PerFetch = 1000;
} // namespace MessageBounds

// The records of a fetch ("m=") answer in answer order, bodies converted to plain text.
// Every record is introduced by "ms=" ("&ms=" after the first); text before the first record
// is ignored. A record is a header of four "#"-separated fields (number, sender, date,
// subject; a missing one is empty), "<#>", the body and "<#>"; text after the second "<#>" is
// ignored and without any "<#>" the body is empty. Each field is cut to the bound of its kind
// (FieldLimits), the body after its conversion; at most MessageBounds::PerFetch records.
c_MessageCollection ParseMessagesAnswer(const QString &answer);

// True when a record of the collection has the number; false for a missing collection.
bool IsMessageKnown(qint32 number, const c_MessageCollection *messages);

// Asks the server which messages to fetch ("o7=") and fetches them. Without force, a count of
// at most 1 asks at most once in 600 seconds (a clock that passed midnight asks again).
// newMessageCount is the player summary's count of new messages, spent by the asking.
void RequestNewMessages(MessagesState &messages, RequestChannel &channel, qint32 &newMessageCount,
                        qint32 count, bool force);

// The "m=" lists for an "o7=" list, in the order they are fetched. A list of at most
// MessageBounds::PerRequest numbers, no longer than they take, is the one list as it stands.
// A longer one becomes the MessageBounds::PerFetch highest (newest) numbers, each once, in
// batches of MessageBounds::PerRequest, highest first within a batch, joined by the list's own
// separator ("," unless that is one of ",;:|"); the oldest batch comes first, so the newest
// messages end up on top of the store. Digit runs longer than a 32-bit number are dropped.
QStringList MessageFetchLists(const QString &numbers);

// Fetches the listed messages ("m=", in the batches of MessageFetchLists) and puts the new
// ones, the last of each answer first, in front of those already stored; a number already
// stored keeps its old record. A failed request ends the fetch. Then the message section
// redraws. One beep per call.
void FetchMessages(MessagesState &messages, RequestChannel &channel, const QString &numbers);

// Sends a new message ("nm="); true when the server answers "nm" with exactly 1. Otherwise
// failure, when given, says why: the request's own failure or the server's answer.
bool SendGameMessage(RequestChannel &channel, const QString &payload, QString *failure = nullptr);

// Deletes the message on the server ("dm="); the answer is not read and the store is not
// changed.
void DeleteServerMessage(RequestChannel &channel, qint32 number);
