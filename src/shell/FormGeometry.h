#pragma once

#include <QMargins>
#include <QRect>
#include <QtGlobal>

class SettingsStore;

// Window states as stored in "FORMSTATE".
enum class FormState { Normal = 0, Minimized = 1, Maximized = 2 };

// The main window's place as the settings keep it.
// The left and top are the frame's, the width and height the inside's: those are what a window
// is placed and sized by.
struct FormGeometry {
    FormState State = FormState::Normal;
    QRect Twips; // left, top, width, height of the window in twips
    // Whether the store held a size, and a place: a first start has neither. A window that
    // cannot know its place (on Wayland) has none to store.
    bool HasSize = true;
    bool HasPlace = true;
};

// The stored geometry, or the defaults (8000 × 6000 twips at 1000, 1000, normal). A value
// that does not read as a number keeps the default.
FormGeometry StoredGeometry(const SettingsStore *store);

// Stores the geometry: the place and size only in the normal state (a maximized window's
// rectangle is the screen's), the place only when the window knows it, the state always.
void StoreGeometry(SettingsStore *store, const FormGeometry &geometry);

// The inside size of a first start: the overview's 1120 × 760 pixels, at most 90 % of the
// screen's free area.
QSize FirstStartSize(const QRect &available);

// The room a window manager's frame is taken to need before the real frame is known: enough
// for the usual title bars.
inline constexpr QMargins AssumedFrame(8, 36, 8, 8);

// Where the window starts, in pixels: the frame's top left and the inside's size. The stored
// size and place, or the first start's size centred in the free area; then shrunk and moved
// into the free area, frame and all, so that its title bar is on the screen. The same stored
// geometry always gives the same place.
QRect StartRect(const FormGeometry &stored, qreal dpi, const QRect &available,
                const QMargins &frame = AssumedFrame);

// Where a tool window whose inside is `size` goes so that it leaves the main window in view:
// the frame's top left, level with the main window's top, to the right of the main window's
// frame when the free area has room there, else to its left; else over the main window at
// the left edge of `keep`, the part to cover least (the map, whose centre holds the star a
// search chose). Always inside the free area, frame and all.
QPoint WindowBeside(const QRect &ownerFrame, const QRect &keep, const QSize &size,
                    const QRect &available, const QMargins &frame = AssumedFrame);

// Pixels ↔ twips at the screen's logical resolution.
int PixelsToTwips(int pixels, qreal dpi);
int TwipsToPixels(int twips, qreal dpi);
