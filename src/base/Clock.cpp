#include "base/Clock.h"

#include <cmath>
#include <ctime>
#include <optional>

namespace {

constexpr double Day = 86400.0;

// -1 when the system cannot tell: stamps then keep no counters and count by the times of day.
double Reading(clockid_t id) {
    timespec t{};
    if (clock_gettime(id, &t) != 0)
        return -1.0;
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// What the counters say happened since the stamp, and how the wall clock moved against them.
struct Since {
    float Wall = 0;   // now's time of day less the stamp's, as it is
    double Boot = 0;  // the boot counter's seconds
    double Drift = 0; // the wall clock's move beyond the counter's, whole days apart
    double Days = 0;  // whole days the wall clock came round
    double Slept = 0; // seconds the machine was suspended
};

std::optional<Since> Measure(const Clock &clock, const ClockStamp &since) {
    const double now = clock.BootSeconds();
    if (!since.HasCounters() || now < 0.0)
        return std::nullopt;
    const double boot = now - since.Boot();
    // The counters never run back; a reading below the stamp's (a fake clock that models
    // midnight with its time of day alone) measures nothing.
    if (boot < 0.0)
        return std::nullopt;
    Since s;
    s.Boot = boot;
    s.Wall = clock.Now() - float(since);
    s.Days = std::round((boot - double(s.Wall)) / Day);
    s.Drift = double(s.Wall) + s.Days * Day - boot;
    const double awake = clock.AwakeSeconds();
    if (awake >= 0.0 && since.Awake() >= 0.0)
        s.Slept = boot - (awake - since.Awake());
    return s;
}

} // namespace

double SystemClock::BootSeconds() const {
    return Reading(CLOCK_BOOTTIME);
}

double SystemClock::AwakeSeconds() const {
    return Reading(CLOCK_MONOTONIC);
}

ClockStamp ClockStamp::Take(const Clock &clock) {
    ClockStamp s(clock.Now());
    s.m_boot = clock.BootSeconds();
    s.m_awake = clock.AwakeSeconds();
    return s;
}

float SecondsSince(const Clock &clock, const ClockStamp &since) {
    const std::optional<Since> s = Measure(clock, since);
    if (!s) {
        const float elapsed = clock.Now() - float(since);
        return elapsed < 0.0f ? elapsed + float(Day) : elapsed;
    }
    if (std::abs(s->Drift) > ClockJumpSlack)
        return float(s->Boot);
    // The times of day as they are (a midnight in between adds its day), so a clock that did
    // not jump keeps the times of day's own arithmetic.
    return s->Wall + float(s->Days) * float(Day);
}

bool ClockJumpedSince(const Clock &clock, const ClockStamp &since) {
    const std::optional<Since> s = Measure(clock, since);
    return s && (std::abs(s->Drift) > ClockJumpSlack || s->Slept > ClockJumpSlack);
}

bool IsStale(const ClockStamp &time, const Clock &clock) {
    return IsStale(float(time), clock.Now()) || ClockJumpedSince(clock, time);
}
