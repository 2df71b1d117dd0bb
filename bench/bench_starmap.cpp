// Reading the star catalogue: "Maplist.txt" text into records, and the server's star list
// ("o3=1"), each against decoding the same bytes and splitting them with QString::split.

#include "base/Cp1251.h"
#include "protocol/AnswerFields.h"
#include "starmap/MapRefresh.h"
#include "starmap/StarCatalogue.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int StarCount = 100000;

struct GeneratedStar {
    int flags[4];
    int number;
    QString name;
    int x;
    int y;
    int own;
};

const std::vector<GeneratedStar> &generatedStars() {
    static const std::vector<GeneratedStar> stars = [] {
        std::mt19937 rng(20240601);
        const QString stems[] = {u"Звезда"_s, u"Vega"_s,   u"Альфа Центавра"_s,
                                 u"Deneb"_s,  u"Сириус"_s, u"Tau Ceti"_s};
        std::vector<GeneratedStar> out;
        out.reserve(StarCount);
        for (int i = 1; i <= StarCount; ++i) {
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
    }();
    return stars;
}

const QByteArray &mapListBytes() {
    static const QByteArray bytes = [] {
        QString text;
        for (const GeneratedStar &s : generatedStars()) {
            const auto flag = [](int f) {
                return f ? u"True"_s : u"False"_s;
            };
            text += flag(s.flags[0]) + u':' + flag(s.flags[1]) + u':' +
                    QString::number(s.flags[2]) + u':' + QString::number(s.flags[3]) + u':' +
                    QString::number(s.number) + u':' + s.name + u':' + QString::number(s.x) + u':' +
                    QString::number(s.y) + u':' + QString::number(s.own) + u"\r\n"_s;
        }
        return EncodeCp1251(text);
    }();
    return bytes;
}

const QByteArray &starListAnswerBytes() {
    static const QByteArray bytes = [] {
        QString text = u"er=0&pl="_s;
        for (const GeneratedStar &s : generatedStars()) {
            text += QString::number(s.flags[0]) + QString::number(s.flags[1]) +
                    QString::number(s.flags[2]) + QString::number(s.flags[3]) + u':' +
                    QString::number(s.number) + u':' + s.name + u':' + QString::number(s.x) + u'-' +
                    QString::number(s.y) + u';';
        }
        text += u"&nm=0"_s;
        return EncodeCp1251(text);
    }();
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

void BM_Baseline_DecodeAndSplit_MapList(benchmark::State &state) {
    const QByteArray &bytes = mapListBytes();
    for (auto _ : state)
        decodeAndSplit(bytes);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Baseline_DecodeAndSplit_MapList)->Unit(benchmark::kMillisecond);

void BM_LoadMapList_TextToRecords(benchmark::State &state) {
    const QByteArray &bytes = mapListBytes();
    quint8 lastPercent = 0;
    for (auto _ : state) {
        // The loader's path without the file: decode, then records, with a progress hook.
        const StarCatalogue stars =
            ParseMapList(DecodeCp1251(bytes), {}, [&lastPercent](quint8 p) { lastPercent = p; });
        if (stars.Count() != StarCount)
            state.SkipWithError("wrong star count");
        benchmark::DoNotOptimize(stars.Stars().data());
    }
    benchmark::DoNotOptimize(lastPercent);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_LoadMapList_TextToRecords)->Unit(benchmark::kMillisecond);

void BM_Baseline_DecodeAndSplit_StarListAnswer(benchmark::State &state) {
    const QByteArray &bytes = starListAnswerBytes();
    for (auto _ : state)
        decodeAndSplit(bytes);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Baseline_DecodeAndSplit_StarListAnswer)->Unit(benchmark::kMillisecond);

void BM_StarListAnswer_TextToRecords(benchmark::State &state) {
    const QByteArray &bytes = starListAnswerBytes();
    for (auto _ : state) {
        // What the refresh does with the answer: decode, take "pl", read its entries.
        const StarListParse parsed = ParseStarListValue(GetField(DecodeCp1251(bytes), u"pl"_s));
        if (parsed.Malformed || parsed.Stars.Count() != StarCount)
            state.SkipWithError("answer not read");
        benchmark::DoNotOptimize(parsed.Stars.Stars().data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_StarListAnswer_TextToRecords)->Unit(benchmark::kMillisecond);

} // namespace
