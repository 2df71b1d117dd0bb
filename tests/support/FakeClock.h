#pragma once

#include "base/Clock.h"

#include <optional>

// A clock that stands still until a test moves it.
class FakeClock : public Clock {
public:
    float Seconds = 36000.0f; // 10:00:00
    int Day = 15;
    QDate Date{2026, 12, 15};
    // The machine's counters. Unset they follow Seconds: a clock nobody sets on a machine that
    // never sleeps. Jump and Sleep set them.
    std::optional<double> Boot;
    std::optional<double> Awake;

    float Now() const override { return Seconds; }
    int DayOfMonth() const override { return Day; }
    QDateTime LocalDateTime() const override {
        return QDateTime(Date, QTime::fromMSecsSinceStartOfDay(int(Seconds * 1000.0f) % 86400000));
    }
    double BootSeconds() const override { return Boot.value_or(double(Seconds)); }
    double AwakeSeconds() const override { return Awake.value_or(BootSeconds()); }

    // Time passing: the wall clock and both counters move on.
    void Advance(float seconds) {
        Seconds += seconds;
        if (Boot)
            *Boot += seconds;
        if (Awake)
            *Awake += seconds;
    }
    // The wall clock set forward or back; the counters stay.
    void Jump(float seconds) {
        Pin();
        MoveWall(seconds);
    }
    // A suspend: the wall clock and the boot counter move on, the awake counter stays.
    void Sleep(float seconds) {
        Pin();
        MoveWall(seconds);
        *Boot += seconds;
    }

private:
    void Pin() {
        Awake = AwakeSeconds();
        Boot = BootSeconds();
    }
    // Past midnight either way, with the day and the date.
    void MoveWall(float seconds) {
        Seconds += seconds;
        while (Seconds >= 86400.0f) {
            Seconds -= 86400.0f;
            ++Day;
            Date = Date.addDays(1);
        }
        while (Seconds < 0.0f) {
            Seconds += 86400.0f;
            --Day;
            Date = Date.addDays(-1);
        }
    }
};
