#include "shell/ui/WheelHook.h"

#include <QWheelEvent>

#include <cstdlib>

void DeliverWheelSteps(QWheelEvent *event, WheelNotches &notches,
                       const std::function<void(int step)> &step) {
    event->accept();
    const int count = notches.Add(event->angleDelta().y());
    const int number = count > 0 ? WheelStep::Away : WheelStep::Towards;
    for (int i = 0; i < std::abs(count); ++i)
        if (step)
            step(number);
}
