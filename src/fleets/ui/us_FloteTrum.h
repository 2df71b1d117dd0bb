#pragma once

#include <QString>
#include <QWidget>

class DrawingSurfaceComponent;
class us_MainTable;

// A fleet's hold and its three figures.
class us_FloteTrum : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString TrumText READ TrumText WRITE SetTrumText)
public:
    explicit us_FloteTrum(DrawingSurfaceComponent *surface, QWidget *parent = nullptr);

    QString TrumText() const;
    void SetTrumText(const QString &text);

    us_MainTable *us_FloteTrumTable = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
