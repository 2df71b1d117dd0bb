#pragma once

#include "components/DrawingSurface.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class WindowCanvas;

// The pop-up note's look. Colours are Windows colour values.
namespace PopupLook {
constexpr int Width = 260;
constexpr int LineHeight = 14;
constexpr int TitleHeight = 18;
constexpr int TextLeft = 5;
constexpr WinColor Background = WinRgb(0, 0, 128);
constexpr WinColor Frame = WinRgb(64, 76, 110);
constexpr WinColor TitleColour = WinRgb(200, 184, 0);
constexpr WinColor TextColour = WinRgb(0, 200, 255);
constexpr float FontSize = 13;
constexpr int StartWidth = 2;   // 30 twips
constexpr int StartHeight = 20; // 300 twips
constexpr double UnfoldStepSeconds = 0.2;
constexpr int CloseMargin = 20;
constexpr int TimerMilliseconds = 500;
// No screen is taller than this many lines; a note is cut to its screen's height as well.
constexpr int MaxLines = 1000;
inline const QString FontName = QStringLiteral("Tahoma");
inline const QString Title = QStringLiteral("Torvek's Galvor Client");
} // namespace PopupLook

// How many characters a line holds: the pop-up's width over the width of the letter "o",
// rounded; at least 1, so that wrapping always moves on.
int PopupMaxChars(float letterWidth);

// How many lines a note on a screen of this height can show: the lines that fit below the
// title band and above the margin; at least 1.
int PopupMaxLines(int screenHeight);

// Wraps one line of text at maxChars characters: a line ends after the last blank within
// its first maxChars characters when that blank lies beyond a third of them, otherwise it is
// cut at maxChars. A remainder shorter than maxChars is one line. Stops after maxLines lines,
// so a long text costs what the note can show, not its length.
QStringList WrapPopupLine(QStringView text, int maxChars, qsizetype maxLines = PopupLook::MaxLines);

// The lines the pop-up shows: the text's own line breaks end lines (one final line break
// adds no empty line), and each line is wrapped at maxChars; at most maxLines lines.
QStringList PopupLines(const QString &text, int maxChars, int maxLines = PopupLook::MaxLines);

// The unfolded height for n lines: the title band, the lines and a margin below them.
constexpr int PopupHeight(int lineCount) {
    return lineCount * PopupLook::LineHeight + 28;
}

// The window's size elapsedSeconds after unfolding began: first the width grows to the full
// width at 260 pixels per 0.2 s, then the height from 20 pixels at (n × 14 + 18) pixels per
// 0.2 s, until it reaches PopupHeight(n).
QSize PopupUnfoldSize(double elapsedSeconds, int lineCount);

// Where a window of size whose top left is wanted at topLeft goes so that it ends inside
// the screen on the right and at the bottom.
QPoint PopupPlace(QPoint topLeft, QSize size, const QRect &screen);

// True when the cursor is more than 20 pixels outside the window on any side. The window's
// right and bottom are its left + width and top + height.
bool PopupMouseFarOutside(QPoint cursor, const QRect &window);

// Draws the note for lines into picture (resized to 260 × PopupHeight(n) logical pixels at
// dpr) through a scratch surface. False when no surface could be made.
bool DrawPopup(DrawingSurfaceComponent &surface, WindowCanvas &picture, const QStringList &lines,
               qreal dpr = 1.0);
