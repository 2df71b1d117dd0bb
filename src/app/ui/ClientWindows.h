#pragma once

class AppState;
class frmMain;

// The composition root of the client's windows: makes every section control under its number
// and every window the main menu opens, and hands them to the main window, which knows a
// section only by its number. A new section or dialog is added here and in its subsystem.
void BuildClientWindows(AppState &state, frmMain &window);
