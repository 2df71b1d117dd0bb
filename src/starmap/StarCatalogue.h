#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <span>
#include <vector>

class AppState;

// One star of the galaxy map, in the field order of a "Maplist.txt" line.
struct StarRecord {
    bool Explored = false;
    bool Beacon = false;
    quint8 StarKind = 0; // 1 radioactive, 2 the red kind, anything else ordinary
    qint32 Marker = 0;
    qint32 Number = 0; // the star's key on the server
    QString Name;
    qint32 X = 0;
    qint32 Y = 0;
    qint32 ScreenX = 0; // used only by the galaxy map's own copy; never stored
    qint32 ScreenY = 0;
    qint32 OwnFlags = 0; // bit 0: the player owns a planet here

    bool operator==(const StarRecord &) const = default;
};

// The star catalogue: stars 1 to UpperBound() in delivery order. Index 0 is a blank record
// that is always there, so an empty catalogue is "a single blank record at index 0" and a
// loop from 1 to the upper bound does nothing.
class StarCatalogue {
public:
    StarCatalogue() : m_records(1) {}
    explicit StarCatalogue(qint32 count) : m_records(size_t(qMax(count, 0)) + 1) {}

    qint32 UpperBound() const { return qint32(m_records.size()) - 1; }
    qint32 Count() const { return UpperBound(); }
    bool IsEmpty() const { return m_records.size() == 1; }

    StarRecord &operator[](qint32 index) {
        Q_ASSERT(index >= 0 && index <= UpperBound());
        return m_records[size_t(index)];
    }
    const StarRecord &operator[](qint32 index) const {
        Q_ASSERT(index >= 0 && index <= UpperBound());
        return m_records[size_t(index)];
    }
    bool Contains(qint32 index) const { return index >= 1 && index <= UpperBound(); }

    // Stars 1 to the upper bound.
    std::span<StarRecord> Stars() { return std::span(m_records).subspan(1); }
    std::span<const StarRecord> Stars() const { return std::span(m_records).subspan(1); }

    void Append(StarRecord star) { m_records.push_back(std::move(star)); }
    void Reserve(qint32 count) { m_records.reserve(size_t(qMax(count, 0)) + 1); }

    bool operator==(const StarCatalogue &) const = default;

private:
    std::vector<StarRecord> m_records;
};

// A step of a long load that failed, with its runtime error number; returns true to go on
// with the next step, false to stop.
using StepFailure = std::function<bool(qint32 runtimeError)>;
// Progress in percent (0..100); called only when the percentage changes.
using StepProgress = std::function<void(quint8 percent)>;

// The number of records of a "Maplist.txt" text: one per CR LF (the rest after the last one
// is not a record).
qint32 MapListLineCount(QStringView text);

// Reads a "Maplist.txt" text. Every field is a step of its own: a failed one keeps its blank
// value, and when onFailure returns false the rest stays blank. No onFailure: go on.
StarCatalogue ParseMapList(QStringView text, const StepFailure &onFailure = {},
                           const StepProgress &onProgress = {});

// A star name as the catalogue keeps it: its first FieldLimits::StarName characters, with ":"
// (the separator of "Maplist.txt" and of the server's star list) and control characters made
// blanks, so a name can never split or shift a line of the file.
QString StoredStarName(QStringView name);
QString StoredStarName(const QString &name);

// One "Maplist.txt" line without its CR LF, and the whole text of a catalogue; names are
// written as StoredStarName has them.
QString MapListLine(const StarRecord &star);
QString MapListText(const StarCatalogue &stars, const StepProgress &onProgress = {});

// Start-up and close: "Maplist.txt" in the data folder, shown in the progress window.
void LoadMapList(AppState &state);
void SaveMapList(AppState &state);

// The index of the nearest beacon star (0 when none lies nearer than 200000). The best
// distance so far is kept rounded, so a later beacon must be nearer than that whole number.
qint32 NearestBeacon(const StarCatalogue &stars, qint32 x, qint32 y);
// The distance from (x, y) to star `index`, rounded half to even; 0 for an index outside the
// list, the largest value when it does not fit.
qint32 StarDistance(const StarCatalogue &stars, qint32 x, qint32 y, qint32 index);
// The index of the first star with this number; 0 when there is none.
qint32 FindStarByNumber(const StarCatalogue &stars, qint32 number);
