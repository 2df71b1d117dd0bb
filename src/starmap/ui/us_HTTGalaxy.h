#pragma once

#include "shell/ui/ScrolledCanvas.h"
#include "starmap/StarPanel.h"

#include <QColor>

struct ComponentSet;

// The star panel over the splitter of the map section: the chosen star's planets, its
// details and the planet's picture. A left release over a planet row raises PlanetClick, a
// right release over a detail line LineRightClick.
//
// The drawing and the hit tests are the core's StarPanel; this widget forwards its events
// and shows the finished picture.
class us_HTTGalaxy : public ScrolledCanvas {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)
public:
    explicit us_HTTGalaxy(const ComponentSet &components, QWidget *parent = nullptr);
    ~us_HTTGalaxy() override;

    QString Text() const { return m_panel.Text(); }
    void SetText(const QString &text) { m_panel.SetText(text); }
    QColor BackColor() const { return m_back; }
    void SetBackColor(const QColor &colour);
    StarPanel &Panel() { return m_panel; }

    QScrollBar *VScroll1 = nullptr;

Q_SIGNALS:
    void PlanetClick(const QString &ItemName, qint16 Button);
    void LineRightClick(const QString &Text);

protected:
    void PaintCanvas() override { m_panel.Paint(); }
    bool CanvasDrawn() const override;
    void CanvasResized() override;
    void WheelNotch(int step) override { m_panel.WheelStep(step); }
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ShowScrollBar();

    const ComponentSet &m_components;
    StarPanel m_panel;
    QColor m_back = Qt::black;
};
