// The timeline of 3 000 own fleets and 200 planets with all four queues running: counting the
// events from the caches, and one tick of the open window (the events counted again and the
// list's model brought up to date in place), against a bare count of the same timers.

#include "BenchSupport.h"
#include "timeline/ComingEvents.h"
#include "timeline/TimelineModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// 10:00 on the 15th, as a date too: the window's times of day need one.
class DatedClock : public StillClock {
public:
    QDateTime LocalDateTime() const override { return {QDate(2026, 12, 15), QTime(10, 0)}; }
};

constexpr int FleetCount = 3000;
constexpr int PlanetCount = 200;

class Bench : public BenchApp<DatedClock> {
public:
    Bench() {
        for (int n = 1; n <= 150; ++n) {
            state.BuildingCatalogue.SetEntry(n, u"%1#Здание %1#Описание"_s.arg(n));
            state.ComponentCatalogue.SetEntry(n, u"%1#Деталь %1#Описание"_s.arg(n));
        }
        for (int n = 1; n <= 60; ++n) {
            ProjectRecord p;
            p.Number = n;
            p.Name = u"Проект %1"_s.arg(n);
            state.ProjectList.Append(p);
        }
        QString planets;
        for (int i = 1; i <= PlanetCount; ++i)
            planets += u"%1:%2:Планета %3;"_s.arg(1000 + i).arg(1 + i % 5).arg(i);
        state.PlanetListText = planets;
        state.Planets = PlanetList(PlanetCount);
        for (int i = 1; i <= PlanetCount; ++i) {
            PlanetRecord &p = state.Planets[i];
            p.StarNumber = 1000 + i;
            p.PlanetNumber = quint8(1 + i % 5);
            p.LoadTime = 35000.0f + float(i);
            p.ConstructionQueue = u"%1=%2"_s.arg(1 + i % 150).arg(3600 + i * 7);
            p.ResearchQueue = u"%1=%2"_s.arg(1 + (i * 3) % 150).arg(7200 + i * 11);
            p.AssemblyQueue = u"%1:2:1=%2"_s.arg(1 + (i * 7) % 150).arg(900 + i * 13);
            p.ShipQueue = u"%1:3=%2"_s.arg(1 + i % 60).arg(1800 + i * 17);
        }
        state.FleetLoadTime = 35990.0f;
        for (int i = 1; i <= FleetCount; ++i) {
            FleetRecord f;
            f.Number = 10000 + i;
            f.Name = u"Эскадра %1"_s.arg(i);
            f.State = i % 7 == 0 ? 10 : 2;
            f.LocationStar = 57;
            f.LocationPlanet = 2;
            f.LocationName = u"Вега"_s;
            if (f.State == 2) {
                // Every third one flies home.
                f.TargetStar = i % 3 == 0 ? 1000 + i % PlanetCount + 1 : 88;
                f.TargetPlanet = i % 3 == 0 ? 1 + (i % PlanetCount + 1) % 5 : 4;
                f.TargetName = u"Денеб"_s;
                f.TargetX = 4000;
                f.TargetY = 6000;
            }
            f.RemainingTime = 60 + (i * 37) % 86400;
            f.FlightTime = f.RemainingTime + 600;
            state.OwnFleetList.Append(f);
        }
    }

    std::vector<ComingEvent> Events() const {
        return ComingEvents(state, state, state, state.services());
    }
};

void BM_Timeline_ComingEvents_3000Fleets_200Planets(benchmark::State &s) {
    Bench b;
    for (auto _ : s) {
        std::vector<ComingEvent> events = b.Events();
        benchmark::DoNotOptimize(events.data());
    }
    s.counters["events"] = double(b.Events().size());
}

// The window's once-a-second work: count again, update the rows in place (nothing moved).
void BM_Timeline_WindowTick_3000Fleets_200Planets(benchmark::State &s) {
    Bench b;
    TimelineModel model;
    const QDateTime now = b.clock.LocalDateTime();
    model.Update(b.Events(), now);
    for (auto _ : s) {
        model.Update(b.Events(), now);
        benchmark::DoNotOptimize(model.Rows().data());
    }
    s.counters["rows"] = double(model.Rows().size());
}

// The same timers without names, keys or texts: each time left, sorted.
void BM_Timeline_BareTimers_3000Fleets_200Planets(benchmark::State &s) {
    Bench b;
    for (auto _ : s) {
        std::vector<double> left;
        left.reserve(FleetCount + 4 * PlanetCount);
        const float elapsed = b.clock.Now() - b.state.FleetLoadTime;
        for (const FleetRecord &f : b.state.OwnFleetList)
            left.push_back(double(float(f.RemainingTime) - elapsed));
        for (const PlanetRecord &p : b.state.Planets) {
            for (const QString *q :
                 {&p.ConstructionQueue, &p.ResearchQueue, &p.AssemblyQueue, &p.ShipQueue})
                left.push_back(
                    double(q->section(u'=', 1).toFloat() - (b.clock.Now() - p.LoadTime)));
        }
        std::sort(left.begin(), left.end());
        benchmark::DoNotOptimize(left.data());
    }
}

} // namespace

BENCHMARK(BM_Timeline_ComingEvents_3000Fleets_200Planets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Timeline_WindowTick_3000Fleets_200Planets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Timeline_BareTimers_3000Fleets_200Planets)->Unit(benchmark::kMillisecond);
