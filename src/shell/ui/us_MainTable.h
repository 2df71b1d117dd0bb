#pragma once

#include "app/WheelSteps.h"
#include "components/WindowCanvas.h"

#include <QString>
#include <QWidget>

class DrawingSurfaceComponent;
class QScrollBar;

// The general-purpose list: a custom-drawn table of one text column and a narrow right
// column, with optional section header rows, filled from Text (rows separated by CR LF,
// cells by "##^^", a first cell "$" marks a header). A release over an item row with a
// third cell raises ItemClick with the row's section number and that cell.
class us_MainTable : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
    explicit us_MainTable(QWidget *parent = nullptr);
    // surface is the application's drawing surface; without one the table draws nothing.
    explicit us_MainTable(DrawingSurfaceComponent *surface, QWidget *parent = nullptr);
    ~us_MainTable() override;

    void SetDrawingSurface(DrawingSurfaceComponent *surface);

    QString Text() const { return m_text; }
    // A different text redraws at once; the same text does nothing.
    void SetText(const QString &text);

    // Draws the table from the scroll bar's row on; probeY is a release's y, −1 to only paint.
    void DrawTable(int probeY = -1);
    // The wheel's step: 1 one row up, 2 one row down, within the scroll bar's range.
    void ScrollStep(int step);

    QScrollBar *VScroll = nullptr;
    // The finished picture that paintEvent shows.
    WindowCanvas Canvas;

Q_SIGNALS:
    void ItemClick(qint32 lTableIndex, const QString &lValue);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlaceScrollBar();

    DrawingSurfaceComponent *m_surface = nullptr;
    QString m_text;
    WheelNotches m_wheel;
    bool m_painting = false;
    bool m_drawing = false;
    bool m_redrawPending = false;
};
