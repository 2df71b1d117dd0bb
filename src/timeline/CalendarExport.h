#pragma once

#include "timeline/TimelineModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <map>
#include <vector>

// The coming events as an iCalendar file for the desktop's calendar: one event each, at its
// due time in UTC, with a Russian summary and a reminder five minutes before. An event keeps
// its UID from one export to the next: the UID is made from what the event is (its kind, the
// fleet and its leg, or the planet, the queue and the job) and its due minute, and while the
// client runs, a new count of the same event within SameEventSlack keeps the UID given before,
// also when the count crossed into the next minute.
class CalendarExport {
public:
    static constexpr double SameEventSlack = 120.0;
    static constexpr int AlarmMinutes = 5;

    // The whole file (UTF-8, CRLF line ends), stamped `stamp`.
    QByteArray Text(const std::vector<TimelineRow> &rows, const QDateTime &stamp);
    // The UID of a row's event, as the next Text gives it.
    QString UidFor(const TimelineRow &row);

    // One line's words as iCalendar text: "\", ";", "," and line breaks escaped, other
    // control characters left out.
    static QString EscapedText(const QString &text);
    // One content line in UTF-8, folded before 75 octets (a continuation starts with a blank,
    // and no character is split), ended by CRLF.
    static QByteArray FoldedLine(const QString &line);
    // "20261215T100000Z".
    static QString UtcText(const QDateTime &time);

private:
    struct Known {
        QString Uid;
        qint64 DueMs = 0;
    };
    // By what the event is, without its time.
    std::map<QString, Known> m_known;
};
