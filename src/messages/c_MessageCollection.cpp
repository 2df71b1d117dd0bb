#include "messages/c_MessageCollection.h"

c_MessageIndexs &c_MessageCollection::Add() {
    return m_records.emplace_back();
}

c_MessageIndexs &c_MessageCollection::Item(qint32 index) {
    Q_ASSERT(Contains(index));
    return m_records[size_t(index - 1)];
}

const c_MessageIndexs &c_MessageCollection::Item(qint32 index) const {
    Q_ASSERT(Contains(index));
    return m_records[size_t(index - 1)];
}

void c_MessageCollection::Remove(qint32 index) {
    if (Contains(index))
        m_records.erase(m_records.begin() + (index - 1));
}
