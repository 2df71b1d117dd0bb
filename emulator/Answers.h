#pragma once

#include "World.h"

#include <QByteArray>
#include <QString>

// The game script's answers, one builder per request kind, each in the grammar the client
// reads. Arguments arrive decoded; `seconds` is the server's clock.
namespace answers {

QString login(const QString &sessionKey, const QString &advertise, const QString &ircServer,
              const QString &ircChannel);
QString error(int code);

QString summary(const World &world, qint64 seconds);
QString planetDetails(const World &world, qint64 seconds, const QString &argument);
QString buildOptions(const World &world, const QString &argument);
QString component(int number);
QString building(int number);

// The star list is large and never changes, so its text is built once by the caller.
QString starList(const World &world);
QString starDetails(const World &world, const QString &argument);
QString probe(const World &world, const QString &argument);

QString ownFleets(const World &world, qint64 seconds);
QString foreignFleets(const World &world, qint64 seconds);
QString driftingFleets(const World &world);
QString fleetDetails(const World &world, qint64 seconds, const QString &argument);
QString project(const World &world, const QString &argument);

QString latestMessages(World &world, const QString &argument);
QString fetchMessages(const World &world, const QString &argument);
// `raw` is the still percent-encoded payload: its delimiters may only be found before decoding.
QString sendMessage(World &world, const QByteArray &raw, const QString &date);
QString deleteMessage(World &world, const QString &argument);

// Leading whole number of a text, 0 when there is none.
int leadingNumber(QStringView text);

} // namespace answers
