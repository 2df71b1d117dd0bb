#include "shell/MainTableDrawing.h"

#include "components/WindowCanvas.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace MainTableLook;

namespace {

const QString LineBreak = u"\r\n"_s;

void DrawRightColumn(DrawingSurfaceComponent &surface, SurfaceHandle s, const QString &text,
                     int width, int top, int bottom) {
    const float separator = float(width - SeparatorFromRight);
    surface.DrawLine(s, separator, float(top), separator, float(bottom), BandAndLines, LineWidth);
    const float textWidth = surface.MeasureText(text, FontName, FontSize, true);
    const float x = float(width - RightCentreFromRight) - textWidth / 2;
    surface.DrawText(s, text, x, float(top + TextTop), 0, 0, FontName, FontSize, false, true,
                     false);
}

} // namespace

QStringList MainTableRows(const QString &text) {
    QString body = text;
    if (body.endsWith(LineBreak))
        body.chop(LineBreak.size());
    if (body.isEmpty())
        return {};
    return body.split(LineBreak);
}

QStringList MainTableCells(const QString &row) {
    return row.split(CellSeparator);
}

bool IsMainTableHeader(const QStringList &cells) {
    return !cells.isEmpty() && cells.first() == HeaderMark;
}

MainTableScroll MainTableScrollRange(int rowCount, int height) {
    // A table without rows has nothing to scroll, whatever the height.
    if (rowCount <= 0)
        return {};
    const int visibleRows = int(std::floor(double(qMax(height, 0)) / RowHeight));
    const qint64 m = qint64(rowCount - 1) - visibleRows + 2;
    if (m > 0)
        return {qint32(qMin<qint64>(m, std::numeric_limits<qint32>::max())), true};
    return {};
}

MainTableDrawResult DrawMainTable(DrawingSurfaceComponent *surface, WindowCanvas *window,
                                  const QString &text, int width, int height, int firstRow,
                                  int probeY) {
    MainTableDrawResult result;
    if (!surface)
        return result;
    qint32 first = 0, second = 0;
    const SurfaceHandle s =
        surface->CreateSurface(first, window, second, width, height, Background, ItemText);
    if (s == 0)
        return result;
    result.Drawn = true;

    const QStringList rows = MainTableRows(text);
    int y = 0;
    qint32 section = 0;
    for (int i = 1; i <= rows.size() && y <= height; ++i) {
        const QStringList cells = MainTableCells(rows.at(i - 1));
        const bool header = IsMainTableHeader(cells);
        if (i < firstRow) {
            if (header)
                ++section;
            continue;
        }
        const int bottom = y + RowHeight;
        if (header) {
            surface->SetTextColor(s, HeaderText);
            surface->FillRectangle(s, 0, float(y), float(width), float(bottom), BandAndLines);
            if (cells.size() > 1)
                surface->DrawText(s, cells.at(1), TextLeft, float(y + TextTop), 0, 0, FontName,
                                  FontSize, false, true, false);
            if (cells.size() > 2)
                DrawRightColumn(*surface, s, cells.at(2), width, y, bottom);
            ++section;
        } else {
            surface->SetTextColor(s, ItemText);
            surface->DrawLine(s, 0, float(bottom), float(width), float(bottom), BandAndLines,
                              LineWidth);
            surface->DrawText(s, cells.at(0), TextLeft, float(y + TextTop), 0, 0, FontName,
                              FontSize, false, true, false);
            if (cells.size() > 1 && !cells.at(1).isEmpty())
                DrawRightColumn(*surface, s, cells.at(1), width, y, bottom);
            if (probeY >= y && probeY <= bottom && cells.size() > 2)
                result.Clicks.push_back({section, cells.at(2)});
        }
        y = bottom;
    }

    result.Scroll = MainTableScrollRange(int(rows.size()), height);
    surface->CopyToWindow(s, window, width, height, 0, 0);
    surface->ReleaseSurface(first, s, second);
    return result;
}
