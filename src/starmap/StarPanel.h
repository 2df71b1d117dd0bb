#pragma once

#include "components/DrawingSurface.h"
#include "components/ScrollState.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class WindowCanvas;
struct ComponentSet;

// The panel's vertical bar: its value is the number of pixels scrolled plus 1.
using StarPanelScroll = ScrollState;

// The star panel without its widget: draws a star information text (planet rows with a
// fleet mark, the detail lines, the planet's picture) into a surface as tall as the text and
// shows the part the bar has scrolled to. A left release over a planet row chooses that
// planet; a right release over a detail line hands the line over for a pop-up.
class StarPanel {
public:
    static constexpr int RowHeight = 20;
    // The height of the letter "O" in the panel's font (Tahoma 8.25 pt bold at 96 dpi): a
    // planet row's separator and its clickable height lie that far plus 7 below the row.
    static constexpr int LetterHeight = 13;
    static constexpr WinColor LineColour = 7228480; // RGB(64, 76, 110)
    static constexpr int PictureSize = 200;
    static constexpr int TextLeft = 10;
    static constexpr float FontSize = 14;
    // FitText measures in the panel's own font, Tahoma 8.25 pt bold: 11 pixels at 96 dpi.
    static constexpr float MeasureFontSize = 11;
    inline static const QString FontName = QStringLiteral("tahoma");
    inline static const QString FleetIcon = QStringLiteral(":/bitmaps/100.png");

    StarPanel(const ComponentSet &components, WindowCanvas *window);
    ~StarPanel();
    StarPanel(const StarPanel &) = delete;
    StarPanel &operator=(const StarPanel &) = delete;

    std::function<void()> ScrollBarChanged;
    // ItemName is "star index:row"; Button is 1 (left).
    std::function<void(const QString &ItemName, qint16 Button)> PlanetClick;
    std::function<void(const QString &Text)> LineRightClick;

    const QString &Text() const { return m_text; }
    // A text different from the current one is drawn at once; the same text does nothing.
    void SetText(const QString &text);

    // The panel's size in pixels and the width of its scroll bar; then the drawing.
    void Resize(int width, int height, int scrollBarWidth);
    void DrawStarPanel();
    // Shows the part of the drawing the bar points at.
    void Paint();
    // A button release at y: 1 left, 2 right, 4 middle.
    void Release(float y, qint16 button);
    // WheelStep::Away scrolls 20 pixels up, Towards 20 down, within the bar's range.
    void WheelStep(int step);
    void SetScrollValue(qint32 value);

    // How many characters of text fit the drawing width less 20 pixels, measured in the
    // panel's font, cut back to the last blank. Never more than the drawing width in pixels.
    qsizetype FitText(const QString &text) const;

    const StarPanelScroll &VScroll1() const { return m_scroll; }
    int DrawingWidth() const { return qMax(m_width - m_barWidth, 0); }
    int SurfaceHeight() const { return m_surfaceHeight; }

private:
    void ReleaseSurface();
    void DrawPanelText(int y, const QString &text, bool marked);
    void SetValue(qint32 value);

    const ComponentSet &m_components;
    WindowCanvas *m_window;
    QString m_text;
    StarPanelScroll m_scroll;
    int m_width = 0;
    int m_height = 0;
    int m_barWidth = 0;
    SurfaceHandle m_surface = 0;
    qint32 m_firstHandle = 0;
    qint32 m_secondHandle = 0;
    int m_surfaceHeight = 0;
};
