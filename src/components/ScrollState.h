#pragma once

#include <QtGlobal>

// A custom-drawn list's vertical bar as its core keeps it, 1-based like the window system's
// bars; the widget shows it on its QScrollBar.
struct ScrollState {
    qint32 Min = 1;
    qint32 Max = 1;
    qint32 Value = 1;
    bool Accepts(double value) const { return value >= Min && value <= Max; }
};
