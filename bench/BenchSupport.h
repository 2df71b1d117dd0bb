#pragma once

// What the benchmarks share: a clock that stands still, prompts that never show a box, and
// an application state on them, with the real drawing surface for the drawing benchmarks.

#include "app/AppState.h"
#include "base/Clock.h"
#include "base/UserPrompts.h"
#include "components/QImageSurface.h"
#include "components/WindowCanvas.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Always 10:00 on the 15th, so timers and day-dependent texts draw the same every run.
class StillClock : public Clock {
public:
    float Now() const override { return 36000.0f; }
    int DayOfMonth() const override { return 15; }
    QDateTime LocalDateTime() const override { return {}; }
    double BootSeconds() const override { return 1000.0; }
    double AwakeSeconds() const override { return 1000.0; }
};

// Answers every question with "Ok" and shows nothing.
class NoPrompts : public UserPrompts {
public:
    PromptAnswer AskBox(const QString &, const QString &, PromptButtons, PromptIcon,
                        PromptDefault) override {
        return PromptAnswer::Ok;
    }
    std::optional<QString> Input(const QString &, const QString &, const QString &) override {
        return std::nullopt;
    }
    void ErrorReport(const QString &, const QString &) override {}
    void Beep() override {}
};

// An application state on ClockType and silent prompts.
template <class ClockType = StillClock> struct BenchApp {
    ClockType clock;
    NoPrompts prompts;
    AppState state{clock, prompts};
};

// An application state with the real drawing surface, and the canvas a view draws into.
struct DrawingBench : BenchApp<> {
    DrawingBench() {
        auto owned = std::make_unique<QImageSurface>();
        surface = owned.get();
        state.DrawingSurface = std::move(owned);
    }
    QImageSurface *surface = nullptr;
    WindowCanvas window;
};

// The bytes the heap holds now, mapped blocks included: the difference across building a
// structure is what it costs, measured from outside the structure.
inline size_t HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Times a subject against its baselines in the same iterations, in turns, so that each
// repetition gives the ratios of one stretch of the machine's load. The benchmark's time is
// the subject's (set UseManualTime); counters give each baseline's time per iteration in
// milliseconds and the ratio subject / baseline, whose median over repetitions is the figure.
struct Compared {
    const char *Name;
    std::function<void()> Run;
};
inline void RunCompared(benchmark::State &st, const std::function<void()> &subject,
                        std::initializer_list<Compared> baselines) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> spent(baselines.size(), 0.0);
    double subjectSpent = 0;
    bool subjectFirst = true;
    for (auto _ : st) {
        // Turns alternate, so neither side always runs on the caches the other left.
        double took = 0;
        const auto timeSubject = [&] {
            const auto t0 = Clock::now();
            subject();
            took = std::chrono::duration<double>(Clock::now() - t0).count();
        };
        if (subjectFirst)
            timeSubject();
        size_t i = 0;
        for (const Compared &b : baselines) {
            const auto t0 = Clock::now();
            b.Run();
            spent[i++] += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        if (!subjectFirst)
            timeSubject();
        subjectFirst = !subjectFirst;
        subjectSpent += took;
        st.SetIterationTime(took);
    }
    const double n = double(qMax<benchmark::IterationCount>(st.iterations(), 1));
    size_t i = 0;
    for (const Compared &b : baselines) {
        st.counters[std::string(b.Name) + "_ms"] = spent[i] / n * 1e3;
        st.counters[std::string("ratio_") + b.Name] = spent[i] > 0 ? subjectSpent / spent[i] : 0;
        ++i;
    }
}
