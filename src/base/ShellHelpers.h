#pragma once

#include <QtGlobal>

#include <utility>

class Clock;

// The mouse cursor's screen position in pixels.
std::pair<qint32, qint32> CursorPosition();

// A progress bar as DrawProgress sees it: a box it fills from the left.
class ProgressBar {
public:
    virtual ~ProgressBar() = default;
    virtual float InnerWidth() const = 0;
    virtual float InnerHeight() const = 0;
    // Fills (0, 0)–(width, height) in the button-shadow colour.
    virtual void FillBox(float width, float height) = 0;
    // Shows the bar's window at once.
    virtual void RefreshWindow() = 0;
};

// Draws the bar at percent (0..100), but at most once every 0.3 seconds: drawing for every
// star of a large map would cost more than the loading itself. The first call always draws.
// lastDrawn is when the bar was drawn last (0: never), kept by the caller across calls.
void DrawProgress(const Clock &clock, float &lastDrawn, quint8 percent, ProgressBar *bar);
