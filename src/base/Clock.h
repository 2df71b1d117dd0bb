#pragma once

#include <QDateTime>

// The system clock as the client reads it. Now() is the seconds since midnight as a
// single-precision number, as every refresh time is kept; tests use a fake.
//
// The wall clock can be set forward or back, and a suspend moves it on in one step. The two
// counters cannot be set: BootSeconds counts from the machine's start with the time it was
// suspended (the game's fleets fly on while the machine sleeps), AwakeSeconds without it, so
// they drift apart by exactly the time slept.
class Clock {
public:
    virtual ~Clock() = default;
    virtual float Now() const = 0;
    virtual int DayOfMonth() const = 0;
    virtual QDateTime LocalDateTime() const = 0;
    virtual double BootSeconds() const = 0;
    virtual double AwakeSeconds() const = 0;
};

class SystemClock : public Clock {
public:
    float Now() const override {
        return float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
    }
    int DayOfMonth() const override { return QDate::currentDate().day(); }
    QDateTime LocalDateTime() const override { return QDateTime::currentDateTime(); }
    double BootSeconds() const override;
    double AwakeSeconds() const override;
};

// A moment as the client keeps it: its time of day, which is what is stored, shown and
// compared by the refresh rules, together with the clock's counters at that moment, which
// tell how long ago it really was after the wall clock was set or the machine slept. A bare
// time of day (0 for "never", or a test's value) converts to a stamp without counters, and a
// stamp reads as its time of day.
class ClockStamp {
public:
    ClockStamp() = default;
    ClockStamp(float timeOfDay) : m_timeOfDay(timeOfDay) {}
    static ClockStamp Take(const Clock &clock);

    operator float() const { return m_timeOfDay; }
    bool HasCounters() const { return m_boot >= 0.0; }
    double Boot() const { return m_boot; }
    double Awake() const { return m_awake; }

private:
    float m_timeOfDay = 0;
    double m_boot = -1.0;
    double m_awake = -1.0;
};

// How far the wall clock may run apart from the boot counter, and how long the machine may
// sleep, before the times measured earlier no longer count.
inline constexpr double ClockJumpSlack = 5.0;

// Seconds from the stamp to now. While the wall clock runs with the boot counter this is the
// difference of the times of day with a day added for each midnight in between (a stamp taken
// before midnight and read after it is a day earlier, not in the future); once the wall clock
// was set it is the counter's time.
float SecondsSince(const Clock &clock, const ClockStamp &since);

// Whether the wall clock was set forward or back since the stamp, or the machine slept for
// more than a few seconds: what was fetched before then is worth fetching again.
bool ClockJumpedSince(const Clock &clock, const ClockStamp &since);

// A refresh time is stale when more than 600 seconds old, from the future or past midnight,
// or never set.
inline bool IsStale(float time, float now) {
    return time == 0.0f || now <= time || now - time > 600.0f;
}

// The same for a stamp, which is also stale when the clock jumped or the machine slept since.
bool IsStale(const ClockStamp &time, const Clock &clock);
