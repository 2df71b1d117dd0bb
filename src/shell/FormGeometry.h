#pragma once

#include <QRect>
#include <QtGlobal>

class SettingsStore;

// Window states as stored in "FORMSTATE".
enum class FormState { Normal = 0, Minimized = 1, Maximized = 2 };

// The main window's place as the settings keep it.
struct FormGeometry {
    FormState State = FormState::Normal;
    QRect Twips; // left, top, width, height of the window in twips
};

// The stored geometry, or the defaults (8000 × 6000 twips at 1000, 1000, normal). A value
// that does not read as a number keeps the default.
FormGeometry StoredGeometry(const SettingsStore *store);

// Stores the geometry: the place and size only in the normal state (a maximized window's
// rectangle is the screen's), the state always.
void StoreGeometry(SettingsStore *store, const FormGeometry &geometry);

// Pixels ↔ twips at the screen's logical resolution.
int PixelsToTwips(int pixels, qreal dpi);
int TwipsToPixels(int twips, qreal dpi);
