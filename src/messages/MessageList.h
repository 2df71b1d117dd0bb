#pragma once

#include "messages/c_MessageCollection.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct ClientSettings;
struct MessagesState;

// "MessageList.txt": the store in store order, Windows-1251, one record per message ended by
// CR LF, five fields separated by NUL: body, date, number in decimal, sender, subject.
inline const QString MessageListFileName = QStringLiteral("MessageList.txt");

// The file's bytes. A NUL or a CR LF inside a field would split the record when the file is
// read again, shifting every field behind it; such a field is written with its NULs left out
// and each CR LF as ". " (as the request layer turns the server's line breaks), so records
// without them are written exactly as they are. Fields are cut to the bounds of their kind
// (FieldLimits: a nick, a date, a subject, a body), as the readers cut them.
QByteArray MessageListBytes(const c_MessageCollection &messages);

// Reads the file's bytes: every piece before a CR LF is a record (text after the last CR LF is
// not), its NUL-separated fields taken by position and cut to their bounds; missing fields
// stay empty (number 0).
c_MessageCollection ParseMessageList(QByteArrayView bytes);

// Fills MessageStore from the file at start; a missing, empty or unreadable file leaves it
// empty. An unreadable file is then left alone at close, so its messages are not lost.
void LoadMessageList(MessagesState &messages, const ClientSettings &settings);

// Writes MessageStore to the file at close, replacing it whole; a failure is told once.
void SaveMessageList(const MessagesState &messages, const ClientSettings &settings);
