#pragma once

class QApplication;
class QPixmap;

// The game's own palette for every standard widget (menus, boxes, lists, dialogs), so the
// client looks like one piece with its custom-drawn views: dark by nature.
void ApplyGameLook(QApplication &app);

// The client's emblem (a planet with its sun and moon) at size × size pixels: the window and
// tray icon and the about window's logo.
QPixmap GameEmblem(int size);
