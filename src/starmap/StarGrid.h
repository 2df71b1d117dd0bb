#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

class StarCatalogue;

// A box of map points, bounds included; a bound that is not a finite number makes the box
// unbounded.
struct MapBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool IsFinite() const;
};

// What a test of points says of all the points of a box: none passes, every one does, or some
// may and each must be asked.
enum class BoxTest { None, All, Some };

// Where the stars of a catalogue lie: a uniform grid over their extent whose cells list
// their stars in catalogue order, with the star's point beside its index so that a query
// reads a cell in one run. Built once for a catalogue and never changed.
class StarGrid {
public:
    struct Entry {
        quint32 Index;
        qint32 X, Y;
    };
    struct CellRange {
        qint32 FirstColumn = 0, LastColumn = -1, FirstRow = 0, LastRow = -1;
        bool IsEmpty() const { return LastColumn < FirstColumn || LastRow < FirstRow; }
    };

    explicit StarGrid(const StarCatalogue &stars);

    qint32 Count() const { return m_count; }
    // The extent of the stars (Count() > 0).
    qint32 MinX() const { return m_minX; }
    qint32 MaxX() const { return m_maxX; }
    qint32 MinY() const { return m_minY; }
    qint32 MaxY() const { return m_maxY; }

    // The cells that a finite box overlaps.
    CellRange CellsIn(const MapBox &box) const;
    // The points a cell's stars can lie on: its part of the stars' extent.
    MapBox CellBox(qint32 column, qint32 row) const;
    qsizetype CellCount() const { return qsizetype(m_columns) * m_rows; }
    // The stars of the cells of a range, how many there are at most (cheap: row sums).
    qsizetype EntriesIn(const CellRange &range) const;
    std::span<const Entry> Cell(qint32 column, qint32 row) const {
        const qsizetype c = qsizetype(row) * m_columns + column;
        return {m_entries.data() + m_cellStart[size_t(c)],
                size_t(m_cellStart[size_t(c) + 1] - m_cellStart[size_t(c)])};
    }

    size_t MemoryBytes() const {
        return m_cellStart.capacity() * sizeof(quint32) + m_entries.capacity() * sizeof(Entry);
    }

private:
    qint32 ColumnOf(double x) const;
    qint32 RowOf(double y) const;

    qint32 m_count = 0;
    qint32 m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
    qint32 m_columns = 1, m_rows = 1;
    qint64 m_cellWidth = 1, m_cellHeight = 1;
    std::vector<quint32> m_cellStart; // cell c holds entries m_cellStart[c] .. m_cellStart[c + 1]
    std::vector<Entry> m_entries;
};
