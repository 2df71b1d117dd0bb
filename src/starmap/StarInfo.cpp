#include "starmap/StarInfo.h"

#include "base/Clock.h"
#include "base/Cp1251.h"
#include "base/DataFile.h"
#include "base/FieldLimits.h"
#include "base/Numbers.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "base/ShellHelpers.h"
#include "protocol/RequestChannel.h"
#include "protocol/Session.h"
#include "starmap/LoadSaveProgress.h"
#include "starmap/StarFields.h"
#include "starmap/StarMapState.h"
#include "starmap/StarScans.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString StarInfoFileName = u"StarInfoList.txt"_s;
constexpr qsizetype SlotFieldCount = 8;
constexpr qsizetype LinePartCount = 7;
constexpr float FreshSeconds = 3600.0f;
// The separators of a line of the file; a nick never holds them.
constexpr QStringView FileSeparators = u";:";

void setNumber(QStringView field, qint32 &into) {
    if (const auto v = starfields::ReadInt32(field))
        into = *v;
}

// Fields 0 to 7 of a slot part, in the order of the record, into slot index i; fields that
// are missing or do not convert keep what the slot held.
void setSlot(const QStringView *f, qsizetype found, int i, StarInfoRecord &e) {
    qint32 *numbers[SlotFieldCount] = {&e.PlanetNumber[i], &e.Picture[i],      &e.Atmosphere[i],
                                       &e.Temperature[i],  &e.Resource[i],     nullptr,
                                       &e.OwnerRating[i],  &e.FleetsInOrbit[i]};
    for (qsizetype k = 0; k < found && k < SlotFieldCount; ++k) {
        if (numbers[k])
            setNumber(f[k], *numbers[k]);
        else
            e.OwnerNick[i] = StoredNick(f[k]);
    }
}

// Calls onProgress with 100 / count × i, only when the percentage moves.
class Percent {
public:
    Percent(const StepProgress &onProgress, qint32 count) : m_on(onProgress), m_count(count) {}
    void Step(qint32 i) {
        if (!m_on || m_count <= 0)
            return;
        const int p = int(qBound(0.0, RoundHalfEven(100.0 / m_count * i), 100.0));
        if (p != m_last) {
            m_last = p;
            m_on(quint8(p));
        }
    }

private:
    const StepProgress &m_on;
    qint32 m_count;
    int m_last = -1;
};

} // namespace

void StarInfoRecord::ClearSlot(int slot) {
    if (slot < 1 || slot > SlotCount)
        return;
    const int i = slot - 1;
    PlanetNumber[i] = Picture[i] = Atmosphere[i] = Temperature[i] = Resource[i] = 0;
    OwnerRating[i] = FleetsInOrbit[i] = 0;
    OwnerNick[i].clear();
}

qint32 StarInfoCache::Find(qint32 star) const {
    for (qint32 i = 1; i <= UpperBound(); ++i) {
        if (m_records[size_t(i)].Star == star)
            return i;
    }
    return 0;
}

qint32 StarInfoCache::Append() {
    m_records.emplace_back();
    return UpperBound();
}

QString StoredNick(QStringView nick) {
    return StoredField(nick, FieldLimits::Nick, FileSeparators);
}

void ReadStarInfoSlot(QStringView part, int slot, StarInfoRecord &entry) {
    if (slot < 1 || slot > StarInfoRecord::SlotCount)
        return;
    QStringView f[SlotFieldCount];
    setSlot(f, starfields::SplitInto(part, u':', f, SlotFieldCount), slot - 1, entry);
}

float StarInfoNow(const Clock &clock) {
    return float(double(clock.DayOfMonth()) * 86400.0 + double(clock.Now()));
}

bool StarInfoStale(float stamp, float now) {
    return now - stamp >= FreshSeconds || now < stamp;
}

qint32 ApplyStarInfoAnswer(QStringView answer, StarInfoRecord &entry) {
    qint32 named = 0;
    qsizetype pos = 0;
    bool more = !answer.isEmpty();
    for (int slot = 1; slot <= StarInfoRecord::SlotCount; ++slot) {
        if (!more) {
            entry.ClearSlot(slot);
            continue;
        }
        const qsizetype end = answer.indexOf(u'&', pos);
        const QStringView item = end < 0 ? answer.sliced(pos) : answer.sliced(pos, end - pos);
        more = end >= 0;
        pos = end + 1;

        QStringView f[SlotFieldCount + 1];
        const qsizetype found = starfields::SplitInto(
            item.size() > 3 ? item.sliced(3) : QStringView(), u':', f, SlotFieldCount + 1);
        if (found > 0) {
            named = 0;
            setNumber(f[0], named);
        }
        if (found > 1)
            setSlot(f + 1, found - 1, slot - 1, entry);
    }
    return named;
}

StarInfoRecord GetStarInfo(StarMapState &map, RequestChannel &channel, qint32 star, bool mayFetch,
                           bool forceFetch) {
    qint32 index = map.StarInfoList.Find(star);
    if (index > 0 && !forceFetch &&
        !(mayFetch &&
          StarInfoStale(map.StarInfoList[index].Stamp, StarInfoNow(channel.services.clock))))
        return map.StarInfoList[index];
    if (index == 0 && !mayFetch)
        return StarInfoRecord();

    const QString answer = GameRequest(channel, u"z="_s + QString::number(star));
    // The request keeps events flowing, so the cache may have changed meanwhile (a map
    // import replaces it): look the entry up again.
    index = map.StarInfoList.Find(star);
    if (index == 0)
        index = map.StarInfoList.Append();
    StarInfoRecord &entry = map.StarInfoList[index];
    if (!answer.isEmpty())
        ApplyStarInfoAnswer(answer, entry);
    // The entry stays filed under the star that was asked for, whatever star the answer
    // names, so it is found again and the cache does not grow with every refresh.
    entry.Star = star;
    entry.Stamp = StarInfoNow(channel.services.clock);
    const StarInfoRecord fetched = entry;
    // An answer that came is part of the star's past; one that did not says nothing of it.
    if (!answer.isEmpty() && map.ScanReceived)
        map.ScanReceived(star, StarScanLine(answer));
    return fetched;
}

QString StarInfoLine(const StarInfoRecord &e) {
    QString line;
    line.reserve(128);
    for (int i = 0; i < StarInfoRecord::SlotCount; ++i) {
        line += QString::number(e.PlanetNumber[i]) + u':' + QString::number(e.Picture[i]) + u':' +
                QString::number(e.Atmosphere[i]) + u':' + QString::number(e.Temperature[i]) + u':' +
                QString::number(e.Resource[i]) + u':' +
                StoredField(e.OwnerNick[i], FieldLimits::Nick, FileSeparators) + u':' +
                QString::number(e.OwnerRating[i]) + u':' + QString::number(e.FleetsInOrbit[i]) +
                u';';
    }
    line += SingleText(e.Stamp) + u';' + QString::number(e.Star);
    return line;
}

QString StarInfoListText(const StarInfoCache &cache, const StepProgress &onProgress) {
    QString text;
    text.reserve(qsizetype(cache.UpperBound()) * 120);
    Percent progress(onProgress, cache.UpperBound());
    for (qint32 i = 1; i <= cache.UpperBound(); ++i) {
        text += StarInfoLine(cache[i]);
        text += u"\r\n";
        progress.Step(i);
    }
    return text;
}

StarInfoCache ParseStarInfoList(QStringView text, const StepProgress &onProgress) {
    const qint32 count = qint32(text.count(u"\r\n"));
    StarInfoCache cache(count);
    Percent progress(onProgress, count);
    qsizetype pos = 0;
    for (qint32 i = 1; i <= count; ++i) {
        const qsizetype end = text.indexOf(u"\r\n", pos);
        const QStringView line = text.sliced(pos, end - pos);
        pos = end + 2;
        StarInfoRecord &e = cache[i];

        QStringView parts[LinePartCount];
        const qsizetype found = starfields::SplitInto(line, u';', parts, LinePartCount);
        for (qsizetype k = 0; k < found && k < StarInfoRecord::SlotCount; ++k)
            ReadStarInfoSlot(parts[k], int(k) + 1, e);
        // A stamp beyond the range of a Single could not be written back as a number; it
        // reads as never fetched.
        if (found > 5) {
            const float stamp = ReadSingle(parts[5]);
            e.Stamp = std::isfinite(stamp) ? stamp : 0.0f;
        }
        if (found > 6)
            setNumber(parts[6], e.Star);
        progress.Step(i);
    }
    return cache;
}

void LoadStarInfoList(StarMapState &map, const ClientSettings &settings, const Services &services) {
    QByteArray bytes;
    ReadDataFile(settings.DataFolder + StarInfoFileName, bytes);
    ProgressBar *bar = map.frmLoadSave ? map.frmLoadSave->pMapInfo() : nullptr;
    map.StarInfoList =
        bytes.isEmpty() ? StarInfoCache() : ParseStarInfoList(DecodeCp1251(bytes), [&](quint8 p) {
            DrawProgress(services.clock, map.LastProgressTime, p, bar);
        });
    if (map.frmLoadSave)
        map.frmLoadSave->Close();
}

void SaveStarInfoList(StarMapState &map, const ClientSettings &settings, const Services &services) {
    ProgressBar *bar = map.frmLoadSave ? map.frmLoadSave->pMapInfo() : nullptr;
    const QByteArray bytes = EncodeCp1251(StarInfoListText(map.StarInfoList, [&](quint8 p) {
        DrawProgress(services.clock, map.LastProgressTime, p, bar);
    }));
    if (map.frmLoadSave)
        map.frmLoadSave->Close();
    // A failed write leaves the previous file whole; the cache is only a cache.
    SaveDataFile(settings, StarInfoFileName, bytes);
}
