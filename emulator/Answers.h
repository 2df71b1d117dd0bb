#pragma once

#include "World.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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
// The details of a star at a moment of the server's clock (see World::starDetails).
QString starDetails(const World &world, const QString &argument, qint64 seconds, int ownersEvery);
// A probe that can fly is launched: it is a fleet of the player from then on.
QString probe(World &world, qint64 seconds, const QString &argument);
// The probes' items of the own fleet answer.
QStringList probeFleetItems(const World &world, qint64 seconds);
// A probe's "ft=" answer: no orders, no hold; the empty answer for any other number.
QString probeFleetDetails(const World &world, int number);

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
