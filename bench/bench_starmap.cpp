// The star catalogue over 10 000, 100 000 and 1 000 000 stars: reading "Maplist.txt" text
// into records and the server's star list ("o3=1"), each against decoding the same bytes and
// splitting them with QString::split in the same iterations; and what the catalogue holds in
// memory per star, alone and with the map section's two views holding their copies.

#include "BenchSupport.h"
#include "app/MapSectionPartsOf.h"
#include "base/Cp1251.h"
#include "protocol/AnswerFields.h"
#include "starmap/GalaxyMap.h"
#include "starmap/MapRefresh.h"
#include "starmap/StarCatalogue.h"
#include "starmap/StarsList.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <map>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

struct GeneratedStar {
    int flags[4];
    int number;
    QString name;
    int x;
    int y;
    int own;
};

std::vector<GeneratedStar> generateStars(int count) {
    std::mt19937 rng(20240601);
    const QString stems[] = {u"Звезда"_s, u"Vega"_s,   u"Альфа Центавра"_s,
                             u"Deneb"_s,  u"Сириус"_s, u"Tau Ceti"_s};
    std::vector<GeneratedStar> out;
    out.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        GeneratedStar s;
        s.flags[0] = int(rng() % 2);
        s.flags[1] = rng() % 50 == 0 ? 1 : 0;
        s.flags[2] = int(rng() % 3);
        s.flags[3] = rng() % 20 == 0 ? 1 : 0;
        s.number = 1000 + i;
        s.name = stems[rng() % 6] + u'-' + QString::number(i);
        s.x = int(rng() % 100000);
        s.y = int(rng() % 100000);
        s.own = rng() % 500 == 0 ? 1 : 0;
        out.push_back(std::move(s));
    }
    return out;
}

// The "Maplist.txt" bytes of `count` generated stars.
const QByteArray &mapListBytes(int count) {
    static std::map<int, QByteArray> made;
    QByteArray &bytes = made[count];
    if (bytes.isEmpty()) {
        QString text;
        for (const GeneratedStar &s : generateStars(count)) {
            const auto flag = [](int f) {
                return f ? u"True"_s : u"False"_s;
            };
            text += flag(s.flags[0]) + u':' + flag(s.flags[1]) + u':' +
                    QString::number(s.flags[2]) + u':' + QString::number(s.flags[3]) + u':' +
                    QString::number(s.number) + u':' + s.name + u':' + QString::number(s.x) + u':' +
                    QString::number(s.y) + u':' + QString::number(s.own) + u"\r\n"_s;
        }
        bytes = EncodeCp1251(text);
    }
    return bytes;
}

const QByteArray &starListAnswerBytes(int count) {
    static std::map<int, QByteArray> made;
    QByteArray &bytes = made[count];
    if (bytes.isEmpty()) {
        QString text = u"er=0&pl="_s;
        for (const GeneratedStar &s : generateStars(count)) {
            text += QString::number(s.flags[0]) + QString::number(s.flags[1]) +
                    QString::number(s.flags[2]) + QString::number(s.flags[3]) + u':' +
                    QString::number(s.number) + u':' + s.name + u':' + QString::number(s.x) + u'-' +
                    QString::number(s.y) + u';';
        }
        text += u"&nm=0"_s;
        bytes = EncodeCp1251(text);
    }
    return bytes;
}

// The yardstick: what any reader of the text must at least do.
void decodeAndSplit(const QByteArray &bytes) {
    const QString text = DecodeCp1251(bytes);
    const QStringList lines = text.split(u"\r\n"_s);
    qsizetype fields = 0;
    for (const QString &line : lines) {
        const QStringList parts = line.split(u':');
        fields += parts.size();
        benchmark::DoNotOptimize(parts.constData());
    }
    benchmark::DoNotOptimize(fields);
}

void BM_LoadMapList_TextToRecords(benchmark::State &st) {
    const int count = int(st.range(0));
    const QByteArray &bytes = mapListBytes(count);
    quint8 lastPercent = 0;
    RunCompared(st,
                [&] {
                    // The loader's path without the file: decode, then records, with a progress
                    // hook.
                    const StarCatalogue stars = ParseMapList(
                        DecodeCp1251(bytes), {}, [&lastPercent](quint8 p) { lastPercent = p; });
                    if (stars.Count() != count)
                        st.SkipWithError("wrong star count");
                    benchmark::DoNotOptimize(&stars);
                },
                {{"split", [&] {
                      decodeAndSplit(bytes);
                  }}});
    benchmark::DoNotOptimize(lastPercent);
    st.SetBytesProcessed(st.iterations() * bytes.size());
}
BENCHMARK(BM_LoadMapList_TextToRecords)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StarListAnswer_TextToRecords(benchmark::State &st) {
    const int count = int(st.range(0));
    const QByteArray &bytes = starListAnswerBytes(count);
    RunCompared(st,
                [&] {
                    // What the refresh does with the answer: decode, take "pl", read its entries.
                    const StarListParse parsed =
                        ParseStarListValue(GetField(DecodeCp1251(bytes), u"pl"_s));
                    if (parsed.Malformed || parsed.Stars.Count() != count)
                        st.SkipWithError("answer not read");
                    benchmark::DoNotOptimize(&parsed);
                },
                {{"split", [&] {
                      decodeAndSplit(bytes);
                  }}});
    st.SetBytesProcessed(st.iterations() * bytes.size());
}
BENCHMARK(BM_StarListAnswer_TextToRecords)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The heap the catalogue read from "Maplist.txt" holds, per star; the text itself is not
// counted.
void BM_Memory_Catalogue(benchmark::State &st) {
    const int count = int(st.range(0));
    const QString text = DecodeCp1251(mapListBytes(count));
    size_t bytes = 0;
    for (auto _ : st) {
        const size_t before = HeapBytes();
        const StarCatalogue stars = ParseMapList(text);
        bytes = HeapBytes() - before;
        benchmark::DoNotOptimize(&stars);
    }
    st.counters["bytes_per_star"] = double(bytes) / count;
    st.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_Memory_Catalogue)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The heap of the map section's star data, per star: the catalogue, and the galaxy map and
// the star list that take their copies (sSetAllStars) on a 1600 × 1000 view and draw it.
void BM_Memory_MapSection(benchmark::State &st) {
    const int count = int(st.range(0));
    const QString text = DecodeCp1251(mapListBytes(count));
    size_t bytes = 0;
    for (auto _ : st) {
        DrawingBench app;
        app.window.Resize(1600, 1000);
        WindowCanvas listWindow;
        listWindow.Resize(220, 800);
        const size_t before = HeapBytes();
        {
            app.state.StarList = ParseMapList(text);
            GalaxyMap map(MapSectionPartsOf(app.state), &app.window);
            map.Resize(1600, 1000);
            StarsList list(app.state, app.state.components(), &listWindow);
            list.Resize(220, 800);
            map.sSetPlans();
            list.sSetPlans();
            bytes = HeapBytes() - before;
            benchmark::DoNotOptimize(&map);
        }
        app.state.StarList = StarCatalogue();
    }
    st.counters["bytes_per_star"] = double(bytes) / count;
    st.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_Memory_MapSection)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
