#pragma once

#include "starmap/StarInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

// One star details answer as the client received it, and when (seconds since 1970, UTC).
struct StarScan {
    qint64 Taken = 0;
    QString Line;
    bool operator==(const StarScan &) const = default;
};

// What is kept of a details answer: its first five items (the client reads no more), at most
// FieldLimits::StarScanLine characters of them.
QString StarScanLine(QStringView answer);

// The details a kept line tells, read as into a new entry.
StarInfoRecord StarScanRecord(QStringView line);

// What changed from the older details to the newer, planets told apart by their number:
// planets added and lost first ("планеты: +2, −1"), then each planet in both whose owner
// changed, by number ("планета 3: Вася → Петя", "нет" for no owner). Empty: nothing changed.
// Fleets, ratings and the other figures are not compared.
QStringList StarScanChanges(const StarInfoRecord &older, const StarInfoRecord &newer);

// How long before `now` a scan was taken (both seconds since 1970): "только что", "5 мин
// назад", "3 ч назад", "2 дн. назад"; after 30 days, or when it lies after now (the clock was
// set back), its local date.
QString StarScanAge(qint64 taken, qint64 now);

// A scan's local time as the scans window shows it: "dd.MM.yyyy hh:mm".
QString StarScanTime(qint64 taken);

// One row of the window of a star's scans.
struct StarScanRow {
    QString Time;
    QString Owners;  // the owners' nicks in slot order, each once; "—" without any
    QString Planets; // the planets' numbers in slot order; "—" without any
    QString Changes; // since the row below it, joined by "; " ("без изменений"); "—" for the oldest
    bool operator==(const StarScanRow &) const = default;
};
// The rows of scans given newest first, in that order.
QList<StarScanRow> StarScanRows(const QList<StarScan> &newestFirst);
