#pragma once

#include "starmap/StarCatalogue.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <vector>

class Clock;
struct ClientSettings;
struct RequestChannel;
struct Services;
struct StarMapState;

// What the server told about one star: up to five planet slots and when it was asked. Slot k
// (1 to 5) is element k − 1 of each array.
struct StarInfoRecord {
    static constexpr int SlotCount = 5;

    qint32 Star = 0;                              // the star's Number, the key of the entry
    std::array<qint32, SlotCount> PlanetNumber{}; // below 1: the slot is empty; 5: the beacon
    std::array<qint32, SlotCount> Picture{};
    std::array<qint32, SlotCount> Atmosphere{}; // 0: an asteroid
    std::array<qint32, SlotCount> Temperature{};
    std::array<qint32, SlotCount> Resource{};
    std::array<QString, SlotCount> OwnerNick;
    std::array<qint32, SlotCount> OwnerRating{};
    std::array<qint32, SlotCount> FleetsInOrbit{};
    float Stamp = 0; // day of the month × 86400 + seconds since midnight

    void ClearSlot(int slot);
    bool operator==(const StarInfoRecord &) const = default;
};

// The star details cache: entries 1 to UpperBound() in the order stars were first asked
// about, with a blank record at index 0 that is always there (an empty cache has upper
// bound 0).
class StarInfoCache {
public:
    StarInfoCache() : m_records(1) {}
    explicit StarInfoCache(qint32 count) : m_records(size_t(qMax(count, 0)) + 1) {}

    qint32 UpperBound() const { return qint32(m_records.size()) - 1; }
    bool IsEmpty() const { return m_records.size() == 1; }
    StarInfoRecord &operator[](qint32 index) {
        Q_ASSERT(index >= 0 && index <= UpperBound());
        return m_records[size_t(index)];
    }
    const StarInfoRecord &operator[](qint32 index) const {
        Q_ASSERT(index >= 0 && index <= UpperBound());
        return m_records[size_t(index)];
    }
    // The first entry of this star, 0 when there is none.
    qint32 Find(qint32 star) const;
    // Adds a blank entry at the end and returns its index.
    qint32 Append();

    bool operator==(const StarInfoCache &) const = default;

private:
    std::vector<StarInfoRecord> m_records;
};

// A nick as the cache keeps it: its first FieldLimits::Nick characters, with the separators
// of "StarInfoList.txt" (";" and ":") and control characters made blanks, so the file always
// reads back to what it held.
QString StoredNick(QStringView nick);

// Fields 0 to 7 of one slot part ("number:picture:…", split at ":") into slot `slot` (1 to 5)
// of the entry; a field the part lacks or that does not convert keeps its value.
void ReadStarInfoSlot(QStringView part, int slot, StarInfoRecord &entry);

// The stamp clock of the cache: day of the month × 86400 + seconds since midnight.
float StarInfoNow(const Clock &clock);
// Stale after an hour, and when now lies before the stamp (a new month began).
bool StarInfoStale(float stamp, float now);

// Reads a "z=" answer into the entry: item k (items split at "&") fills slot k from its
// fields 1 to 8 after a three-character key; slots without an item are cleared; items after
// the fifth are ignored. A field that does not convert keeps its value. Returns the star
// number that the last item read names (0 when none does).
qint32 ApplyStarInfoAnswer(QStringView answer, StarInfoRecord &entry);

// The details of the star with this number: from the cache, or fetched with "z=" when the
// entry is missing or stale and mayFetch is set, or always when forceFetch is set. Without
// mayFetch a star not in the cache gives a blank record and leaves the cache as it was. Every
// answer that came is also handed to the map's ScanReceived.
StarInfoRecord GetStarInfo(StarMapState &map, RequestChannel &channel, qint32 star, bool mayFetch,
                           bool forceFetch);

// "StarInfoList.txt": one line per entry, five slot parts, the stamp and the star joined by
// ";", each slot part eight fields joined by ":", every line ended by CR LF. Nicks are
// written as StoredNick has them.
QString StarInfoLine(const StarInfoRecord &entry);
QString StarInfoListText(const StarInfoCache &cache, const StepProgress &onProgress = {});
// A field that does not convert stays blank; the load goes on.
StarInfoCache ParseStarInfoList(QStringView text, const StepProgress &onProgress = {});

// Start-up and close, each right after the star catalogue's step; both close the progress
// window that step leaves open.
void LoadStarInfoList(StarMapState &map, const ClientSettings &settings, const Services &services);
void SaveStarInfoList(StarMapState &map, const ClientSettings &settings, const Services &services);
