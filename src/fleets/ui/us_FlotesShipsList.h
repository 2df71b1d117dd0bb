#pragma once

#include <QString>
#include <QWidget>

class DrawingSurfaceComponent;
class us_MainTable;

// The ship list of an own fleet: one row per project with its ship count; a click on a row
// raises FloteCLick with the row's section number and the project number it carries.
class us_FlotesShipsList : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString TableData READ TableData WRITE SetTableData)
public:
    explicit us_FlotesShipsList(DrawingSurfaceComponent *surface, QWidget *parent = nullptr);

    QString TableData() const;
    void SetTableData(const QString &text);

    us_MainTable *us_FloteList = nullptr;

Q_SIGNALS:
    void FloteCLick(qint32 row, const QString &value);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
