#include "app/ShellHelpers.h"

#include "app/AppState.h"
#include "app/Clock.h"

#include <QCursor>

std::pair<qint32, qint32> CursorPosition() {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void DrawProgress(AppState &state, quint8 percent, ProgressBar *bar) {
    const float fill = bar ? bar->InnerWidth() / 100.0f * float(qMin<quint8>(percent, 100)) : 0.0f;
    const float now = state.clock.Now();
    // A negative interval means the clock passed midnight: that is not "just drawn".
    const float elapsed = now - state.LastProgressTime;
    if (state.LastProgressTime != 0.0f && elapsed >= 0.0f && elapsed <= 0.3f)
        return;
    if (bar) {
        bar->FillBox(fill, bar->InnerHeight());
        bar->RefreshWindow();
    }
    state.LastProgressTime = now;
}
