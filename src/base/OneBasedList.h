#pragma once

#include <QtGlobal>

#include <vector>

// A list counted from 1, as the client's data lists are: items 1 to Count(); an empty list
// has no items at all.
template <class T> class OneBasedList {
public:
    OneBasedList() = default;
    explicit OneBasedList(qint32 count) : m_items(size_t(qMax(count, 0))) {}

    qint32 Count() const { return qint32(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    bool Contains(qint32 index) const { return index >= 1 && index <= Count(); }

    T &operator[](qint32 index) {
        Q_ASSERT(Contains(index));
        return m_items[size_t(index - 1)];
    }
    const T &operator[](qint32 index) const {
        Q_ASSERT(Contains(index));
        return m_items[size_t(index - 1)];
    }

    void Append(T item) { m_items.push_back(std::move(item)); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    bool operator==(const OneBasedList &) const = default;

private:
    std::vector<T> m_items;
};
