#pragma once

#include "shell/ui/ScrolledCanvas.h"

#include <QString>

class DrawingSurfaceComponent;

// The general-purpose list: a custom-drawn table of one text column and a narrow right
// column, with optional section header rows, filled from Text (rows separated by CR LF,
// cells by "##^^", a first cell "$" marks a header). A release over an item row with a
// third cell raises ItemClick with the row's section number and that cell.
class us_MainTable : public ScrolledCanvas {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
    explicit us_MainTable(QWidget *parent = nullptr);
    // surface is the application's drawing surface; without one the table draws nothing.
    explicit us_MainTable(DrawingSurfaceComponent *surface, QWidget *parent = nullptr);

    void SetDrawingSurface(DrawingSurfaceComponent *surface);

    QString Text() const { return m_text; }
    // A different text redraws at once; the same text does nothing.
    void SetText(const QString &text);

    // Draws the table from the scroll bar's row on; probeY is a release's y, −1 to only paint.
    void DrawTable(int probeY = -1);

    // The wheel and ScrollStep move it one row a notch.
    QScrollBar *VScroll = nullptr;

Q_SIGNALS:
    void ItemClick(qint32 lTableIndex, const QString &lValue);

protected:
    void PaintCanvas() override { DrawTable(-1); }
    bool CanvasDrawn() const override { return m_surface != nullptr; }
    void CanvasResized() override { DrawTable(-1); }
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    DrawingSurfaceComponent *m_surface = nullptr;
    QString m_text;
    bool m_drawing = false;
    bool m_redrawPending = false;
};
