#pragma once

class QApplication;

// The game's own palette for every standard widget (menus, boxes, lists, dialogs), so the
// client looks like one piece with its custom-drawn views: dark by nature.
void ApplyGameLook(QApplication &app);
