#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Text as it travels between the game client and the server: Windows-1251 bytes,
// percent-encoded query values and the password digest of the MD5 login.
namespace wire {

QByteArray toCp1251(const QString &text);
QString fromCp1251(const QByteArray &bytes);

// Undoes percent-encoding ("+" is a blank, as in any CGI query). The bytes are read as UTF-8
// when they form valid UTF-8 with letters beyond ASCII (a URL library may have re-encoded
// raw letters that way), otherwise as Windows-1251, the client's own encoding.
QString percentDecode(const QByteArray &encoded);

// Lower-case hexadecimal MD5 of the Windows-1251 bytes of the text.
QString md5Hex(const QString &text);

// The items of a raw (still encoded) query, in order: key and raw value.
using QueryItems = QList<QPair<QString, QByteArray>>;
QueryItems splitQuery(const QByteArray &rawQuery);
const QByteArray *findItem(const QueryItems &items, QStringView key);

} // namespace wire
