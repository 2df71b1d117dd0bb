#include "base/WheelSteps.h"

int WheelNotches::Add(int delta) {
    if (delta == 0)
        return 0;
    if ((delta > 0) != (m_rest > 0) && m_rest != 0)
        m_rest = 0;
    // Kept in 64 bits: a hostile or broken device could send deltas near the int limits.
    const qint64 total = qint64(m_rest) + delta;
    const qint64 notches = total / NotchDelta;
    m_rest = int(total - notches * NotchDelta);
    return int(qBound(qint64(-1000), notches, qint64(1000)));
}
