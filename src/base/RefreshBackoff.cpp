#include "base/RefreshBackoff.h"

#include <algorithm>

namespace {

constexpr float Day = 86400.0f;

} // namespace

void RefreshBackoff::Failed(float now) {
    ++m_failures;
    float delay = FirstDelay;
    for (int i = 1; i < m_failures && delay < MaxDelay; ++i)
        delay *= 2.0f;
    delay = std::min(delay, MaxDelay);
    m_nextTry = now + delay;
    if (m_nextTry >= Day)
        m_nextTry -= Day;
}

bool RefreshBackoff::Waiting(float now) const {
    if (m_failures == 0)
        return false;
    // The wait is never longer than MaxDelay, so a difference beyond half a day is the clock
    // having passed midnight one way or the other.
    float left = m_nextTry - now;
    if (left > Day / 2)
        left -= Day;
    else if (left < -Day / 2)
        left += Day;
    return left > 0.0f && left <= MaxDelay;
}
