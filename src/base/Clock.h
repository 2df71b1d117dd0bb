#pragma once

#include <QDateTime>

// The system clock as the client reads it. Now() is the seconds since midnight as a
// single-precision number, as every refresh time is kept; tests use a fake.
class Clock {
public:
    virtual ~Clock() = default;
    virtual float Now() const = 0;
    virtual int DayOfMonth() const = 0;
    virtual QDateTime LocalDateTime() const = 0;
};

class SystemClock : public Clock {
public:
    float Now() const override {
        return float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
    }
    int DayOfMonth() const override { return QDate::currentDate().day(); }
    QDateTime LocalDateTime() const override { return QDateTime::currentDateTime(); }
};

// A refresh time is stale when more than 600 seconds old, from the future or past midnight,
// or never set.
inline bool IsStale(float time, float now) {
    return time == 0.0f || now <= time || now - time > 600.0f;
}
