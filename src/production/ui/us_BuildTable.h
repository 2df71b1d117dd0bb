#pragma once

#include "app/WheelSteps.h"
#include "components/DrawingSurface.h"
#include "components/WindowCanvas.h"

#include <QWidget>

class AppState;
class QScrollBar;

// The build options of the selected planet, one custom-drawn row per building. It shows
// information only: the scroll bar and the wheel move it, clicks do nothing.
class us_BuildTable : public QWidget {
    Q_OBJECT
public:
    explicit us_BuildTable(AppState &state, QWidget *parent = nullptr);
    ~us_BuildTable() override;

    // Redraws from the scroll value, so the building under construction counts down.
    Q_INVOKABLE void sRePaintByTimer();
    // One building picture into the row at rowTop of surface s.
    void sPaintTabPicture(SurfaceHandle s, qint32 pictureNumber, int rowTop);

    void DrawTable();
    // The wheel's step: 1 one building up, 2 one building down, within the scroll bar's range.
    void ScrollStep(int step);

    QScrollBar *VScroll = nullptr;
    WindowCanvas Canvas;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlaceScrollBar();

    AppState &m_state;
    WheelNotches m_wheel;
    bool m_painting = false;
    bool m_drawing = false;
    bool m_redrawPending = false;
    bool m_drawn = false;
};
