#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// Checks of what the user types into the settings dialog. Each gives the value, or the
// message shown next to the field; nothing is stored until every field passes.
struct FieldCheck {
    QString Message; // empty: the value is good
    bool Ok() const { return Message.isEmpty(); }
};

// A port read leniently and rounded (8080.6 gives 8081), 0 to 65535.
FieldCheck CheckPort(QStringView text, qint32 &port);
// Seconds, read leniently and rounded, at least 1.
FieldCheck CheckTimeout(QStringView text, qint32 &seconds);
// A whole number from `least` to `most`, read leniently and rounded; `what` names it in the
// message.
FieldCheck CheckWholeNumber(QStringView text, qint32 least, qint32 most, const QString &what,
                            qint32 &value);
// A host name or address with an optional ":port": no path, no blank, no scheme. An empty
// text passes only when `mayBeEmpty`.
FieldCheck CheckHostAddress(QStringView text, bool mayBeEmpty);
// The client's web site: "http://" or "https://", a host with an optional port, no path.
FieldCheck CheckSiteUrl(QStringView text);
