#pragma once

#include "timeline/ComingEvents.h"

#include <QAbstractTableModel>
#include <QDateTime>

#include <vector>

// One row of the timeline: an event still to come and when it is due.
struct TimelineRow {
    ComingEvent Event;
    qint64 DueMs = 0; // milliseconds since 1970, UTC: thousands of rows sort without time zones
    QDateTime Due() const { return QDateTime::fromMSecsSinceEpoch(DueMs); }
};

// The coming events as a table, soonest first, changed in place on every update: a row keeps
// its place in the view as long as its event stays (rows come and go by the event's key, a row
// whose time moved is moved), so the selection and the scroll stay where they were. Each update
// tells the views the countdown column changed, the other columns only where they did.
class TimelineModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CountdownColumn, TimeColumn, PlaceColumn, EventColumn, ColumnCount };
    // A new count for a row's event within this many seconds keeps its time of day, so the
    // shown second does not flicker with the clock's fraction.
    static constexpr double SameDueSlack = 1.5;
    // The event's key, for Qt::UserRole.
    static constexpr int KeyRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    // Takes the events as counted at `now`: those with time left become the rows.
    void Update(const std::vector<ComingEvent> &events, const QDateTime &now);

    const std::vector<TimelineRow> &Rows() const { return m_rows; }
    const QDateTime &Now() const { return m_now; }
    // Seconds from the last update's now to the row's due time.
    double SecondsUntil(const TimelineRow &row) const {
        return double(row.DueMs - m_nowMs) / 1000.0;
    }
    // The row of the event with that key; -1 when none.
    int RowOf(const QString &key) const;

    // The due time as the list shows it: "14:05:30", "завтра 03:10:00" or "17.12 09:00:00".
    static QString TimeText(const QDateTime &due, const QDateTime &now);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void RemoveGone(const std::vector<TimelineRow> &target);
    void EmitChanged(const std::vector<bool> &changed);

    std::vector<TimelineRow> m_rows;
    QDateTime m_now;
    qint64 m_nowMs = 0;
};
