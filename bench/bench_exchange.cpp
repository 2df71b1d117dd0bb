// Exporting a 100 000-star map with 20 000 star details to a compressed archive and importing
// it back, against zlib's own compress2/uncompress of the same texts plus writing and reading
// the star lines alone.

#include "BenchSupport.h"
#include "base/Cp1251.h"
#include "exchange/ImportExport.h"
#include "exchange/MapArchive.h"
#include "starmap/StarCatalogue.h"
#include "starmap/StarInfo.h"

#include <benchmark/benchmark.h>

#include <random>

#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int StarCount = 100000;
constexpr int DetailCount = 20000;
constexpr float Now = 15 * 86400.0f + 36000.0f;

const StarCatalogue &stars() {
    static const StarCatalogue catalogue = [] {
        std::mt19937 rng(7);
        const QString stems[] = {u"Звезда"_s, u"Vega"_s, u"Альфа Центавра"_s, u"Deneb"_s};
        StarCatalogue c;
        c.Reserve(StarCount);
        for (int i = 1; i <= StarCount; ++i) {
            StarRecord s;
            s.Explored = rng() % 2;
            s.Beacon = rng() % 50 == 0;
            s.StarKind = quint8(rng() % 3);
            s.Number = i;
            s.Name = stems[rng() % 4] + u' ' + QString::number(i);
            s.X = int(rng() % 65000);
            s.Y = int(rng() % 65000);
            s.OwnFlags = rng() % 100 == 0;
            c.Append(s);
        }
        return c;
    }();
    return catalogue;
}

// Stale entries, so that the import refills every one of them.
const StarInfoCache &details() {
    static const StarInfoCache cache = [] {
        std::mt19937 rng(11);
        StarInfoCache c;
        for (int i = 1; i <= DetailCount; ++i) {
            StarInfoRecord &e = c[c.Append()];
            e.Star = int(rng() % StarCount) + 1;
            e.Stamp = Now - 7200;
            for (int k = 0; k < StarInfoRecord::SlotCount; ++k) {
                e.PlanetNumber[k] = k + 1;
                e.Picture[k] = int(rng() % 33);
                e.Atmosphere[k] = int(rng() % 6);
                e.Temperature[k] = int(rng() % 200) - 100;
                e.Resource[k] = int(rng() % 9);
                e.OwnerNick[k] = rng() % 3 ? QString() : u"Игрок%1"_s.arg(rng() % 500);
                e.OwnerRating[k] = int(rng() % 10000);
                e.FleetsInOrbit[k] = int(rng() % 4);
            }
        }
        return c;
    }();
    return cache;
}

void BM_ExportImportCompressed(benchmark::State &st) {
    NoPrompts prompts;
    for (auto _ : st) {
        const MapExchangeData out{MapListText(stars()), StarInfoListText(details())};
        const std::optional<QByteArray> bytes = ExchangeArchiveBytes(prompts, out, 1);
        const std::optional<MapExchangeData> in = ReadExchangeArchive(prompts, QString(), *bytes);
        std::optional<StarCatalogue> imported = TextToStarList(in->StarsText);
        StarInfoCache merged = details();
        MergeStarInfoText(merged, in->DetailsText, Now);
        benchmark::DoNotOptimize(imported);
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_ExportImportCompressed)->Unit(benchmark::kMillisecond);

QByteArray zlibRoundTrip(const QByteArray &bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
              reinterpret_cast<const Bytef *>(bytes.constData()), uLong(bytes.size()), 9);
    packed.resize(qsizetype(size));
    uLongf back = uLongf(bytes.size());
    QByteArray out(bytes.size(), '\0');
    uncompress(reinterpret_cast<Bytef *>(out.data()), &back,
               reinterpret_cast<const Bytef *>(packed.constData()), uLong(packed.size()));
    return out;
}

void BM_ZlibAndStarLinesAlone(benchmark::State &st) {
    const QByteArray detailBytes = EncodeCp1251(StarInfoListText(details()));
    for (auto _ : st) {
        const QString lines = MapListText(stars());
        const QByteArray starBytes = zlibRoundTrip(EncodeCp1251(lines));
        benchmark::DoNotOptimize(zlibRoundTrip(detailBytes));
        std::optional<StarCatalogue> imported = TextToStarList(lines);
        benchmark::DoNotOptimize(starBytes);
        benchmark::DoNotOptimize(imported);
    }
}
BENCHMARK(BM_ZlibAndStarLinesAlone)->Unit(benchmark::kMillisecond);

} // namespace
