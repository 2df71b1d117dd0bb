// One redraw of the fleet table on a 1000 × 700 view: with 1 000 own, 1 000 foreign and
// 1 000 drifting fleets against 20 of each. The drawing stops at the first row that does not
// fit, so both should cost the same.

#include "BenchSupport.h"
#include "fleets/FleetTable.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fleets of every row shape in turn: in orbit, flying with a destination, a timer without
// one, and a finished flight.
template <class Record> Record Fleet(int i) {
    Record f;
    f.Number = 10000 + i;
    f.Name = u"Эскадра %1"_s.arg(i);
    f.Kind = i % 4 == 1 ? 1 : 0;
    f.LocationName = u"Vega"_s;
    f.LocationPlanet = 3;
    f.LocationStar = 57;
    f.LocationX = 1000 + i;
    f.LocationY = 2000;
    switch (i % 4) {
    case 0:
        break;
    case 1:
    case 3:
        f.State = 2;
        f.TargetName = u"Deneb"_s;
        f.TargetX = 4000;
        f.TargetY = 6000;
        f.FlightTime = 3600;
        f.RemainingTime = i % 4 == 1 ? 1800 : -5;
        break;
    case 2:
        f.State = 10;
        f.RemainingTime = 600;
        f.FlightTime = 1200;
        break;
    }
    return f;
}

class Bench : public DrawingBench {
public:
    explicit Bench(int perGroup) {
        state.FleetLoadTime = 35990.0f;
        for (int i = 1; i <= perGroup; ++i) {
            FleetRecord own = Fleet<FleetRecord>(i);
            own.Ships.Append({12, 3});
            state.OwnFleetList.Append(own);
            state.ForeignFleetList.Append(Fleet<ForeignFleetRecord>(i));
            state.DriftingFleetList.Append({30000 + i, i % 2, i, 2 * i, u"Дрейф"_s, 0, 0});
        }
        window.Resize(1000, 700);
        table.Resize(1000, 700);
    }

    FleetTable table{state.fleets(), state.services(), state.components(), &window};
};

void Redraw(benchmark::State &s, int perGroup, qint32 first) {
    Bench b(perGroup);
    for (auto _ : s) {
        b.table.DrawFleetTable(first, 0);
        benchmark::DoNotOptimize(b.window.Image.constBits());
    }
}

void BM_FleetTable_20PerGroup(benchmark::State &s) {
    Redraw(s, 20, 1);
}
void BM_FleetTable_1000PerGroup(benchmark::State &s) {
    Redraw(s, 1000, 1);
}
// Scrolled into the foreign fleets: headings of the own group above, the rows from there.
void BM_FleetTable_1000PerGroup_Scrolled(benchmark::State &s) {
    Redraw(s, 1000, 1500);
}

} // namespace

BENCHMARK(BM_FleetTable_20PerGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FleetTable_1000PerGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FleetTable_1000PerGroup_Scrolled)->Unit(benchmark::kMicrosecond);
