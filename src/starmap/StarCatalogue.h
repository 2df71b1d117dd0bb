#pragma once

#include "base/HugePageAllocator.h"
#include "starmap/StarGrid.h"

#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <vector>

struct ClientSettings;
struct Services;
struct StarMapState;

// One star of the galaxy map, in the field order of a "Maplist.txt" line: what the catalogue
// takes in and hands out whole. The catalogue itself keeps its stars packed.
struct StarRecord {
    bool Explored = false;
    bool Beacon = false;
    quint8 StarKind = 0; // 1 radioactive, 2 the red kind, anything else ordinary
    qint32 Marker = 0;
    qint32 Number = 0; // the star's key on the server
    QString Name;
    qint32 X = 0;
    qint32 Y = 0;
    qint32 OwnFlags = 0; // bit 0: the player owns a planet here

    bool operator==(const StarRecord &) const = default;
};

// The star catalogue: stars 1 to UpperBound() in delivery order. Index 0 is a blank star
// that is always there, so an empty catalogue is "a single blank record at index 0" and a
// loop from 1 to the upper bound does nothing.
//
// A catalogue can have a million stars and the map section holds three of them (StarList and
// the copies of the map and the star list), so the stars are packed (32 bytes each, the
// names in one shared buffer) and a copy shares them until one side changes (copy on write).
// Reading a field costs no copy: the per-field readers below; operator[] gives a whole record.
class StarCatalogue {
public:
    StarCatalogue() : StarCatalogue(0) {}
    // `count` blank stars.
    explicit StarCatalogue(qint32 count);

    qint32 UpperBound() const { return qint32(d->Stars.size()) - 1; }
    qint32 Count() const { return UpperBound(); }
    bool IsEmpty() const { return d->Stars.size() == 1; }
    bool Contains(qint32 index) const { return index >= 1 && index <= UpperBound(); }

    // The star as a record, its name copied.
    StarRecord operator[](qint32 index) const;

    bool Explored(qint32 i) const { return (at(i).Flags & ExploredFlag) != 0; }
    bool Beacon(qint32 i) const { return (at(i).Flags & BeaconFlag) != 0; }
    quint8 StarKind(qint32 i) const { return at(i).StarKind; }
    qint32 Marker(qint32 i) const { return at(i).Marker; }
    qint32 Number(qint32 i) const { return at(i).Number; }
    // Valid until the catalogue changes.
    QStringView Name(qint32 i) const {
        const Packed &s = at(i);
        return QStringView(d->Names.data() + s.NameAt, qsizetype(s.NameSize));
    }
    qint32 X(qint32 i) const { return at(i).X; }
    qint32 Y(qint32 i) const { return at(i).Y; }
    qint32 OwnFlags(qint32 i) const { return at(i).OwnFlags; }

    void SetExplored(qint32 i, bool v) { setFlag(i, ExploredFlag, v); }
    void SetBeacon(qint32 i, bool v) { setFlag(i, BeaconFlag, v); }
    void SetStarKind(qint32 i, quint8 v) { edit(i).StarKind = v; }
    void SetMarker(qint32 i, qint32 v) { edit(i).Marker = v; }
    void SetNumber(qint32 i, qint32 v) { edit(i).Number = v; }
    void SetName(qint32 i, QStringView name);
    void SetX(qint32 i, qint32 v) { edit(i).X = v; }
    void SetY(qint32 i, qint32 v) { edit(i).Y = v; }
    void SetOwnFlags(qint32 i, qint32 v) { edit(i).OwnFlags = v; }
    void Set(qint32 index, const StarRecord &star);

    void Append(const StarRecord &star);
    void Reserve(qint32 count);
    // Gives back the room that growing left unused.
    void Squeeze();

    // Star i of this catalogue and star j of the other are the same in every field.
    bool SameStar(qint32 i, const StarCatalogue &other, qint32 j) const;
    bool operator==(const StarCatalogue &other) const;

    // Where the stars lie; built at the first call after a change, and shared with copies.
    const StarGrid &Grid() const;

    // Calls visit(index), in catalogue order, for every star whose point (X, Y) passes
    // accept(x, y); visit returns false to stop. The stars outside `box` must fail accept:
    // the box only narrows the search. A box that is not finite, or holds most stars, is
    // tested star by star.
    template <typename Accept, typename Visit>
    void ForEachIn(const MapBox &box, const Accept &accept, const Visit &visit) const {
        ForEachIn(
            box, [](const MapBox &) { return BoxTest::Some; }, accept, visit);
    }
    // The same, with testCell(box) telling of a whole cell of the grid whether accept fails
    // for every point in the box, passes for every one (the cell's stars are then taken
    // without asking accept), or must be asked star by star.
    template <typename TestCell, typename Accept, typename Visit>
    void ForEachIn(const MapBox &box, const TestCell &testCell, const Accept &accept,
                   const Visit &visit) const;
    // Whether ForEachIn tests every star in turn for this box: one that is not finite, or
    // whose cells hold a quarter of the stars or more, for which one pass in order costs less
    // than gathering and ordering.
    bool ScansEveryStar(const MapBox &box) const;

    // The heap the catalogue holds (its grid not included).
    size_t MemoryBytes() const;

private:
    enum : quint8 { ExploredFlag = 1, BeaconFlag = 2 };
    struct Packed {
        qint32 X = 0;
        qint32 Y = 0;
        qint32 Number = 0;
        qint32 Marker = 0;
        qint32 OwnFlags = 0;
        quint32 NameAt = 0; // in Names
        quint32 NameSize = 0;
        quint8 StarKind = 0;
        quint8 Flags = 0;
    };
    struct Data : QSharedData {
        std::vector<Packed, HugePageAllocator<Packed>> Stars;
        std::vector<char16_t, HugePageAllocator<char16_t>> Names;
        qsizetype UnusedNames = 0; // characters of names replaced since
        mutable std::shared_ptr<const StarGrid> Grid;
    };

    const Packed &at(qint32 i) const {
        Q_ASSERT(i >= 0 && i <= UpperBound());
        return d->Stars[size_t(i)];
    }
    // The data for a change: unshared, its grid dropped.
    Data &changing();
    Packed &edit(qint32 i) {
        Q_ASSERT(i >= 0 && i <= UpperBound());
        return changing().Stars[size_t(i)];
    }
    void setFlag(qint32 i, quint8 flag, bool on) {
        Packed &s = edit(i);
        s.Flags = on ? quint8(s.Flags | flag) : quint8(s.Flags & ~flag);
    }
    QSharedDataPointer<Data> d;
};

template <typename TestCell, typename Accept, typename Visit>
void StarCatalogue::ForEachIn(const MapBox &box, const TestCell &testCell, const Accept &accept,
                              const Visit &visit) const {
    const qint32 count = UpperBound();
    if (count == 0)
        return;
    if (ScansEveryStar(box)) {
        const Packed *stars = d->Stars.data();
        for (qint32 i = 1; i <= count; ++i) {
            if (accept(stars[i].X, stars[i].Y) && !visit(i))
                return;
        }
        return;
    }
    const StarGrid &grid = Grid();
    const StarGrid::CellRange range = grid.CellsIn(box);
    std::vector<quint32> hits;
    for (qint32 row = range.FirstRow; row <= range.LastRow; ++row) {
        for (qint32 column = range.FirstColumn; column <= range.LastColumn; ++column) {
            const std::span<const StarGrid::Entry> cell = grid.Cell(column, row);
            if (cell.empty())
                continue;
            switch (testCell(grid.CellBox(column, row))) {
            case BoxTest::None:
                break;
            case BoxTest::All:
                for (const StarGrid::Entry &e : cell)
                    hits.push_back(e.Index);
                break;
            case BoxTest::Some:
                for (const StarGrid::Entry &e : cell) {
                    if (accept(e.X, e.Y))
                        hits.push_back(e.Index);
                }
                break;
            }
        }
    }
    // Catalogue order: a few hits are sorted, many are marked in a bit per star and read
    // back in order, which costs a pass over count / 64 words.
    if (hits.size() * 64 < size_t(count)) {
        std::sort(hits.begin(), hits.end());
    } else {
        std::vector<quint64> marked(size_t(count) / 64 + 1);
        for (const quint32 i : hits)
            marked[i / 64] |= quint64(1) << (i % 64);
        hits.clear();
        for (size_t w = 0; w < marked.size(); ++w) {
            for (quint64 word = marked[w]; word != 0; word &= word - 1)
                hits.push_back(quint32(w * 64 + size_t(std::countr_zero(word))));
        }
    }
    // The hits lie far apart in memory and the visits read their stars and names: those are
    // asked of the memory a few visits ahead, so that the waits overlap.
    constexpr size_t Ahead = 64;
    const Packed *stars = d->Stars.data();
    const char16_t *names = d->Names.data();
    for (size_t k = 0; k < hits.size(); ++k) {
        if (k + Ahead < hits.size())
            __builtin_prefetch(&stars[hits[k + Ahead]]);
        if (k + Ahead / 2 < hits.size())
            __builtin_prefetch(names + stars[hits[k + Ahead / 2]].NameAt);
        if (!visit(qint32(hits[k])))
            return;
    }
}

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
void LoadMapList(StarMapState &map, const ClientSettings &settings, const Services &services);
void SaveMapList(StarMapState &map, const ClientSettings &settings, const Services &services);

// The index of the nearest beacon star (0 when none lies nearer than 200000). The best
// distance so far is kept rounded, so a later beacon must be nearer than that whole number.
qint32 NearestBeacon(const StarCatalogue &stars, qint32 x, qint32 y);
// The distance from (x, y) to star `index`, rounded half to even; 0 for an index outside the
// list, the largest value when it does not fit.
qint32 StarDistance(const StarCatalogue &stars, qint32 x, qint32 y, qint32 index);
// The index of the first star with this number; 0 when there is none.
qint32 FindStarByNumber(const StarCatalogue &stars, qint32 number);
