#pragma once

#include <QColor>

class QApplication;
class QFont;
class QGroupBox;
class QLabel;
class QPixmap;
class QTableView;
class QString;
class QWidget;

// The game's palette: black and deep or plain navy backgrounds, lines and boxes, ordinary text,
// running times and titles.
namespace GameColours {
inline const QColor Black(0, 0, 0);
inline const QColor Navy(0, 0, 128);
inline const QColor Deep(0, 0, 48);
inline const QColor Lines(64, 76, 110);
inline const QColor Text(0, 200, 255);
inline const QColor Running(0, 255, 0);
inline const QColor Title(200, 184, 0);
} // namespace GameColours

// The game's own palette for every standard widget (menus, boxes, lists, dialogs), so the
// client looks like one piece with its custom-drawn views: dark by nature.
void ApplyGameLook(QApplication &app);

// The client's emblem (a planet with its sun and moon) at size × size pixels: the window and
// tray icon and the about window's logo.
QPixmap GameEmblem(int size);

// The forms' bold Tahoma 8.25 pt: frame captions, section links, labels on the dark sections.
QFont BoldFormFont();

// A frame with a bold caption; its controls set QFont() to keep the ordinary font.
QGroupBox *BoldFrame(const QString &caption, QWidget *parent);

// A section's link: white, bold and underlined with a pointing hand, greyed while disabled.
// A style sheet, as the game's application palette would otherwise colour it.
QLabel *SectionLink(const QString &text, QWidget *parent);

// A list of rows in the game's look: read-only, one whole row chosen at a time, rows 20 pixels
// high without numbers or a grid, the last column stretched, black and navy with the palette's
// lines and a title-coloured header.
void SetUpGameTable(QTableView *table);
