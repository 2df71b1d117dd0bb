#pragma once

#include <QDateTime>
#include <QString>

struct RequestChannel;

// The connection log GlvLog.txt in the data folder: a Windows-1251 text file that only grows.

// What stands in the log for a session key.
inline const QString SessionKeyMask = QStringLiteral("********");

// Appends one entry: "[" + date + time + "]: " + text + CR LF, whole or not at all. A log
// that cannot be written is told of once (the data files' save report); the request goes on.
void WriteConnectionLog(RequestChannel &channel, const QString &text);

// The entry line without its line break: "[MM-dd-yyyyhh:mm:ss]: " + text.
QString ConnectionLogLine(const QDateTime &when, const QString &text);

// The entry text of one exchange: "Запрос чата" for chat URLs, "Логин" in place of a login
// URL, and session keys (the URL's "a=" parameter, the answer's "hs" field) masked.
QString ConnectionLogEntry(const QString &url, const QString &answer);
