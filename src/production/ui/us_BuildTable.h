#pragma once

#include "components/DrawingSurface.h"
#include "production/ui/ProductionSectionParts.h"
#include "shell/ui/ScrolledCanvas.h"

// The build options of the selected planet, one custom-drawn row per building. It shows
// information only: the scroll bar and the wheel move it, clicks do nothing.
class us_BuildTable : public ScrolledCanvas {
    Q_OBJECT
public:
    explicit us_BuildTable(const ProductionSectionParts &parts, QWidget *parent = nullptr);

    // Redraws from the scroll value, so the building under construction counts down.
    Q_INVOKABLE void sRePaintByTimer();
    // One building picture into the row at rowTop of surface s.
    void sPaintTabPicture(SurfaceHandle s, qint32 pictureNumber, int rowTop);

    void DrawTable();

    // The wheel and ScrollStep move it one building a notch.
    QScrollBar *VScroll = nullptr;

protected:
    void PaintCanvas() override;
    bool CanvasDrawn() const override { return m_drawn; }
    void CanvasResized() override { DrawTable(); }
    void showEvent(QShowEvent *event) override;

private:
    ProductionSectionParts m_parts;
    bool m_drawing = false;
    bool m_redrawPending = false;
    bool m_drawn = false;
};
