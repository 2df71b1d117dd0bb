#pragma once

#include "messages/c_MessageIndexs.h"

#include <QtGlobal>

#include <vector>

// An ordered list of messages with 1-based positions and no keys: two records may carry the
// same number.
class c_MessageCollection {
public:
    // Appends a new empty record and returns it for the caller to fill. The reference holds
    // until the next Add or Remove.
    c_MessageIndexs &Add();
    // Appends a copy.
    void Add(const c_MessageIndexs &record) { m_records.push_back(record); }
    // The record at the 1-based position; the caller keeps index within 1..Count().
    c_MessageIndexs &Item(qint32 index);
    const c_MessageIndexs &Item(qint32 index) const;
    bool Contains(qint32 index) const { return index >= 1 && index <= Count(); }
    qint32 Count() const { return qint32(m_records.size()); }
    // Removes the record at the 1-based position; those behind it move up. An index outside
    // 1..Count() removes nothing.
    void Remove(qint32 index);
    void Reserve(qint32 count) { m_records.reserve(size_t(qMax(count, 0))); }

    // Iteration over all records in order (NewEnum).
    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }

    bool operator==(const c_MessageCollection &) const = default;

private:
    std::vector<c_MessageIndexs> m_records;
};
