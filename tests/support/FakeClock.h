#pragma once

#include "base/Clock.h"

// A clock that stands still until a test moves it.
class FakeClock : public Clock {
public:
    float Seconds = 36000.0f; // 10:00:00
    int Day = 15;
    QDate Date{2026, 12, 15};

    float Now() const override { return Seconds; }
    int DayOfMonth() const override { return Day; }
    QDateTime LocalDateTime() const override {
        return QDateTime(Date, QTime::fromMSecsSinceStartOfDay(int(Seconds * 1000.0f) % 86400000));
    }
    void Advance(float seconds) { Seconds += seconds; }
};
