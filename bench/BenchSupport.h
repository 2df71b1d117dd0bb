#pragma once

// What the benchmarks share: a clock that stands still, prompts that never show a box, and
// an application state on them, with the real drawing surface for the drawing benchmarks.

#include "app/AppState.h"
#include "base/Clock.h"
#include "base/UserPrompts.h"
#include "components/QImageSurface.h"
#include "components/WindowCanvas.h"

#include <memory>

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
