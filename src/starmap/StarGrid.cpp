#include "starmap/StarGrid.h"

#include "starmap/StarCatalogue.h"

#include <cmath>

namespace {

// About this many stars share a cell: few enough that a small box reads little beyond
// itself, enough that the cells' table stays small beside the entries.
constexpr qint64 StarsPerCell = 8;
constexpr qint64 MaxSide = 4096; // cells along either axis

} // namespace

bool MapBox::IsFinite() const {
    return std::isfinite(Left) && std::isfinite(Top) && std::isfinite(Right) &&
           std::isfinite(Bottom);
}

StarGrid::StarGrid(const StarCatalogue &stars) : m_count(stars.UpperBound()) {
    m_cellStart.assign(2, 0);
    if (m_count == 0)
        return;
    m_minX = m_maxX = stars.X(1);
    m_minY = m_maxY = stars.Y(1);
    for (qint32 i = 2; i <= m_count; ++i) {
        m_minX = qMin(m_minX, stars.X(i));
        m_maxX = qMax(m_maxX, stars.X(i));
        m_minY = qMin(m_minY, stars.Y(i));
        m_maxY = qMax(m_maxY, stars.Y(i));
    }
    // Coordinates are any 32-bit values, so the extent is taken in 64 bits.
    const qint64 width = qint64(m_maxX) - m_minX + 1;
    const qint64 height = qint64(m_maxY) - m_minY + 1;
    const double cells = double(qMax<qint64>(m_count / StarsPerCell, 1));
    const double aspect = double(width) / double(height);
    m_columns = qint32(
        qBound<qint64>(1, std::llround(std::sqrt(cells * aspect)), qMin<qint64>(MaxSide, width)));
    m_rows =
        qint32(qBound<qint64>(1, std::llround(cells / m_columns), qMin<qint64>(MaxSide, height)));
    m_cellWidth = (width + m_columns - 1) / m_columns;
    m_cellHeight = (height + m_rows - 1) / m_rows;

    // A counting sort by cell: taken in catalogue order, each cell's stars stay in that order.
    std::vector<quint32> cellOf(size_t(m_count) + 1);
    m_cellStart.assign(size_t(CellCount()) + 1, 0);
    for (qint32 i = 1; i <= m_count; ++i) {
        const quint32 c = quint32(qint64(RowOf(stars.Y(i))) * m_columns + ColumnOf(stars.X(i)));
        cellOf[size_t(i)] = c;
        ++m_cellStart[c + 1];
    }
    for (size_t c = 1; c < m_cellStart.size(); ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    m_entries.resize(size_t(m_count));
    std::vector<quint32> next(m_cellStart.begin(), m_cellStart.end() - 1);
    for (qint32 i = 1; i <= m_count; ++i)
        m_entries[next[cellOf[size_t(i)]]++] = {quint32(i), stars.X(i), stars.Y(i)};
}

qint32 StarGrid::ColumnOf(double x) const {
    const double c = std::floor((x - double(m_minX)) / double(m_cellWidth));
    return qint32(qBound(0.0, c, double(m_columns - 1)));
}

qint32 StarGrid::RowOf(double y) const {
    const double r = std::floor((y - double(m_minY)) / double(m_cellHeight));
    return qint32(qBound(0.0, r, double(m_rows - 1)));
}

StarGrid::CellRange StarGrid::CellsIn(const MapBox &box) const {
    CellRange range;
    if (m_count == 0 || box.Right < box.Left || box.Bottom < box.Top || box.Right < m_minX ||
        box.Left > m_maxX || box.Bottom < m_minY || box.Top > m_maxY)
        return range;
    range.FirstColumn = ColumnOf(box.Left);
    range.LastColumn = ColumnOf(box.Right);
    range.FirstRow = RowOf(box.Top);
    range.LastRow = RowOf(box.Bottom);
    return range;
}

MapBox StarGrid::CellBox(qint32 column, qint32 row) const {
    const qint64 left = qint64(m_minX) + qint64(column) * m_cellWidth;
    const qint64 top = qint64(m_minY) + qint64(row) * m_cellHeight;
    return {double(left), double(top), double(qMin<qint64>(left + m_cellWidth - 1, m_maxX)),
            double(qMin<qint64>(top + m_cellHeight - 1, m_maxY))};
}

qsizetype StarGrid::EntriesIn(const CellRange &range) const {
    if (range.IsEmpty())
        return 0;
    qsizetype n = 0;
    for (qint32 row = range.FirstRow; row <= range.LastRow; ++row) {
        const qsizetype first = qsizetype(row) * m_columns;
        n += qsizetype(m_cellStart[size_t(first + range.LastColumn) + 1]) -
             qsizetype(m_cellStart[size_t(first + range.FirstColumn)]);
    }
    return n;
}
