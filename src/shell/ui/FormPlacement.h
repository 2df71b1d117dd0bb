#pragma once

#include "shell/FormGeometry.h"

class QWidget;
class SettingsStore;

// Where the main window goes at start and what the close stores of it.
namespace FormPlacement {

// Restores the stored size, place and state (the defaults without a store).
void Restore(QWidget &window, const SettingsStore *store);

// The window's geometry and state as the close stores them.
FormGeometry Current(const QWidget &window);

} // namespace FormPlacement
