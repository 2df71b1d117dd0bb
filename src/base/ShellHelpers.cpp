#include "base/ShellHelpers.h"

#include "base/Clock.h"

#include <QCursor>

std::pair<qint32, qint32> CursorPosition() {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void DrawProgress(const Clock &clock, float &lastDrawn, quint8 percent, ProgressBar *bar) {
    const float fill = bar ? bar->InnerWidth() / 100.0f * float(qMin<quint8>(percent, 100)) : 0.0f;
    const float now = clock.Now();
    // A negative interval means the clock passed midnight: that is not "just drawn".
    const float elapsed = now - lastDrawn;
    if (lastDrawn != 0.0f && elapsed >= 0.0f && elapsed <= 0.3f)
        return;
    if (bar) {
        bar->FillBox(fill, bar->InnerHeight());
        bar->RefreshWindow();
    }
    lastDrawn = now;
}
