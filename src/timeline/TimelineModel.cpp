#include "timeline/TimelineModel.h"

#include "protocol/CodeTables.h"

#include <QColor>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor TextColour(0, 200, 255);
const QColor TimeColour(0, 255, 0);

bool SameTexts(const ComingEvent &a, const ComingEvent &b) {
    return a.Kind == b.Kind && a.Place == b.Place && a.Item == b.Item &&
           a.StarNumber == b.StarNumber && a.PlanetNumber == b.PlanetNumber &&
           a.TargetX == b.TargetX && a.TargetY == b.TargetY;
}

} // namespace

QString TimelineModel::TimeText(const QDateTime &due, const QDateTime &now) {
    const QString clock = due.toString(u"HH:mm:ss"_s);
    const qint64 days = now.date().daysTo(due.date());
    if (days == 0)
        return clock;
    if (days == 1)
        return u"завтра "_s + clock;
    return due.toString(u"dd.MM "_s) + clock;
}

int TimelineModel::RowOf(const QString &key) const {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].Event.Key == key)
            return int(i);
    }
    return -1;
}

void TimelineModel::RemoveGone(const std::vector<TimelineRow> &target) {
    QSet<QString> keep;
    keep.reserve(qsizetype(target.size()));
    for (const TimelineRow &r : target)
        keep.insert(r.Event.Key);
    // From the end, a run of gone rows at a time.
    int end = int(m_rows.size()) - 1;
    while (end >= 0) {
        if (keep.contains(m_rows[size_t(end)].Event.Key)) {
            --end;
            continue;
        }
        int first = end;
        while (first > 0 && !keep.contains(m_rows[size_t(first - 1)].Event.Key))
            --first;
        beginRemoveRows(QModelIndex(), first, end);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + end + 1);
        endRemoveRows();
        end = first - 1;
    }
}

void TimelineModel::EmitChanged(const std::vector<bool> &changed) {
    const int count = int(m_rows.size());
    if (count == 0)
        return;
    Q_EMIT dataChanged(index(0, CountdownColumn), index(count - 1, CountdownColumn),
                       {Qt::DisplayRole});
    for (int i = 0; i < count;) {
        if (!changed[size_t(i)]) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < count && changed[size_t(last + 1)])
            ++last;
        Q_EMIT dataChanged(index(i, TimeColumn), index(last, ColumnCount - 1));
        i = last + 1;
    }
}

void TimelineModel::Update(const std::vector<ComingEvent> &events, const QDateTime &now) {
    m_now = now;
    m_nowMs = now.toMSecsSinceEpoch();
    QHash<QString, qint64> shown;
    shown.reserve(qsizetype(m_rows.size()));
    for (const TimelineRow &r : m_rows)
        shown.insert(r.Event.Key, r.DueMs);

    std::vector<TimelineRow> target;
    target.reserve(events.size());
    for (const ComingEvent &e : events) {
        if (!(e.SecondsLeft > 0) || !std::isfinite(e.SecondsLeft))
            continue;
        // Bounded: a timer of the server's can say anything, a date stays a date.
        const double left = std::min(e.SecondsLeft, 3650.0 * 86400.0);
        qint64 due = m_nowMs + qint64(std::llround(left * 1000.0));
        const auto before = shown.constFind(e.Key);
        if (before != shown.cend() && std::abs(double(due - *before)) <= SameDueSlack * 1000.0)
            due = *before;
        target.push_back({e, due});
    }
    std::stable_sort(target.begin(), target.end(), [](const TimelineRow &a, const TimelineRow &b) {
        if (a.DueMs != b.DueMs)
            return a.DueMs < b.DueMs;
        return a.Event.Key < b.Event.Key;
    });

    RemoveGone(target);

    // Every row left is in the target; walk the target and bring the rows into its order.
    QSet<QString> present;
    present.reserve(qsizetype(m_rows.size()));
    for (const TimelineRow &r : m_rows)
        present.insert(r.Event.Key);
    std::vector<bool> changed;
    changed.reserve(target.size());
    for (size_t i = 0; i < target.size();) {
        const QString &key = target[i].Event.Key;
        if (!present.contains(key)) {
            // A run of new events goes in at once.
            size_t last = i;
            while (last + 1 < target.size() && !present.contains(target[last + 1].Event.Key))
                ++last;
            beginInsertRows(QModelIndex(), int(i), int(last));
            m_rows.insert(m_rows.begin() + qsizetype(i),
                          std::make_move_iterator(target.begin() + qsizetype(i)),
                          std::make_move_iterator(target.begin() + qsizetype(last) + 1));
            endInsertRows();
            changed.insert(changed.end(), last - i + 1, false);
            i = last + 1;
            continue;
        }
        if (m_rows[i].Event.Key != key) {
            size_t from = i + 1;
            while (m_rows[from].Event.Key != key)
                ++from;
            beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(i));
            std::rotate(m_rows.begin() + qsizetype(i), m_rows.begin() + qsizetype(from),
                        m_rows.begin() + qsizetype(from) + 1);
            endMoveRows();
        }
        TimelineRow &row = m_rows[i];
        changed.push_back(row.DueMs != target[i].DueMs || !SameTexts(row.Event, target[i].Event));
        row = std::move(target[i]);
        ++i;
    }
    EmitChanged(changed);
}

int TimelineModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TimelineModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TimelineModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TimelineRow &row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case CountdownColumn:
            return DurationText(float(row.Event.SecondsLeft));
        case TimeColumn:
            return TimeText(row.Due(), m_now);
        case PlaceColumn:
            return ComingEventPlace(row.Event);
        case EventColumn:
            return ComingEventText(row.Event);
        }
        return {};
    case Qt::ForegroundRole:
        return index.column() == CountdownColumn ? TimeColour : TextColour;
    case Qt::TextAlignmentRole:
        return index.column() <= TimeColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        return QString(ComingEventKindText(row.Event.Kind) + u" — "_s +
                       ComingEventPlace(row.Event) + u": "_s + ComingEventText(row.Event));
    case KeyRole:
        return row.Event.Key;
    }
    return {};
}

QVariant TimelineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QString captions[ColumnCount] = {u"Осталось"_s, u"Время"_s, u"Планета / флот"_s,
                                                  u"Событие"_s};
    return section >= 0 && section < ColumnCount ? captions[section] : QVariant();
}
