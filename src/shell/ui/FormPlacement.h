#pragma once

#include "shell/FormGeometry.h"

class QWidget;
class SettingsStore;

// Where the main window goes at start and what the close stores of it.
namespace FormPlacement {

// False where the window system does not let a window place itself (Wayland): the window
// is then only sized, and its stored place is left for the next X11 session.
bool PlaceIsKnown();

// Restores the stored size, place and state, in the screen's free area; a first start opens
// at a size that fits the overview, centred.
void Restore(QWidget &window, const SettingsStore *store);

// The window's geometry and state as the close stores them.
FormGeometry Current(const QWidget &window);

// Puts a window of its present size over the middle of the window it was opened from, not
// wherever the window manager would put it; nothing without an owner.
void CentreOver(QWidget &window, const QWidget *owner);

} // namespace FormPlacement
