#pragma once

#include <QtGlobal>

// Step numbers a custom-drawn view's wheel handler receives: 1 for a notch away from the
// user (scroll up, zoom out on the map), 2 for a notch towards the user.
namespace WheelStep {
constexpr int Away = 1;
constexpr int Towards = 2;
} // namespace WheelStep

// Turns wheel deltas (eighths of a degree, 120 per notch) into whole notches. High-resolution
// wheels and touchpads send many small deltas; they add up here, so a view moves one step
// per notch whatever the device, and a burst that carries two notches moves two.
class WheelNotches {
public:
    static constexpr int NotchDelta = 120;

    // Adds a delta and returns the whole notches it completes: positive away from the user,
    // negative towards. A change of direction drops what was left of the other direction.
    int Add(int delta);
    void Reset() { m_rest = 0; }

private:
    int m_rest = 0;
};
