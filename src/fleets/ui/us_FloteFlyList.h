#pragma once

#include <QString>
#include <QWidget>

class DrawingSurfaceComponent;
class us_MainTable;

// A fleet's order queue, one row per order.
class us_FloteFlyList : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString FlyData READ FlyData WRITE SetFlyData)
public:
    explicit us_FloteFlyList(DrawingSurfaceComponent *surface, QWidget *parent = nullptr);

    QString FlyData() const;
    void SetFlyData(const QString &text);

    us_MainTable *us_FloteFly = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
