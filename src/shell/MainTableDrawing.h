#pragma once

#include "components/DrawingSurface.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class WindowCanvas;

// The table control's look. Colours are Windows colour values.
namespace MainTableLook {
constexpr int RowHeight = 18;
constexpr WinColor Background = WinRgb(0, 0, 0);
constexpr WinColor ItemText = WinRgb(0, 200, 255);
constexpr WinColor HeaderText = WinRgb(200, 184, 0);
constexpr WinColor BandAndLines = WinRgb(0, 0, 128);
constexpr int LineWidth = 2;
constexpr int TextLeft = 5;
constexpr int TextTop = 2;
constexpr float FontSize = 13;
constexpr int SeparatorFromRight = 60;   // the right column's line at width − 60
constexpr int RightCentreFromRight = 40; // its text centred on width − 40
inline const QString FontName = QStringLiteral("Tahoma");
inline const QString CellSeparator = QStringLiteral("##^^");
inline const QString HeaderMark = QStringLiteral("$");
} // namespace MainTableLook

// The rows of a table text: one trailing line break is ignored; an empty text has no rows.
QStringList MainTableRows(const QString &text);

// A row's cells; a row is a header when its first cell is exactly "$".
QStringList MainTableCells(const QString &row);
bool IsMainTableHeader(const QStringList &cells);

struct MainTableScroll {
    qint32 Maximum = 1;
    bool Visible = false;
};

// The scroll range for rowCount rows in a view height pixels high.
MainTableScroll MainTableScrollRange(int rowCount, int height);

struct MainTableClick {
    qint32 lTableIndex = 0; // the row's section number
    QString lValue;         // the row's third cell
    bool operator==(const MainTableClick &) const = default;
};

struct MainTableDrawResult {
    bool Drawn = false; // false when there is no drawing surface or no surface could be made
    MainTableScroll Scroll;
    std::vector<MainTableClick> Clicks; // in row order
};

// Draws the table from the 1-based row firstRow on into window (width × height logical
// pixels) and reports the scroll range. probeY is the y of a mouse button release, −1 when
// only painting: every item row with a third cell whose top..bottom (both included) holds it
// is reported as a click, so a release on the line between two rows reports both.
MainTableDrawResult DrawMainTable(DrawingSurfaceComponent *surface, WindowCanvas *window,
                                  const QString &text, int width, int height, int firstRow,
                                  int probeY);
