#pragma once

#include "base/WheelSteps.h"

#include <functional>

class QWheelEvent;

// The wheel handling every custom-drawn view shares: each whole notch of the vertical wheel
// calls step with 1 (away from the user) or 2 (towards), and the event is taken so that no
// surrounding widget scrolls as well.
void DeliverWheelSteps(QWheelEvent *event, WheelNotches &notches,
                       const std::function<void(int step)> &step);
