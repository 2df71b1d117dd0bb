#pragma once

// The wait of a refresh that failed: 5 s after the first failure, twice as long after each
// further one, never more than 5 minutes; a success starts afresh (Reset). Times are seconds
// since midnight, as every refresh time is kept, so a wait may run across midnight.
class RefreshBackoff {
public:
    static constexpr float FirstDelay = 5.0f;
    static constexpr float MaxDelay = 300.0f;

    void Failed(float now);
    void Reset() { m_failures = 0; }

    int Failures() const { return m_failures; }
    // True while the wait after the last failure runs.
    bool Waiting(float now) const;
    // Whether the schedule may run the refresh now: when its data are stale, or after a
    // failure; in both cases not before the wait is over.
    bool Due(bool stale, float now) const { return (stale || m_failures > 0) && !Waiting(now); }

private:
    int m_failures = 0;
    float m_nextTry = 0;
};
