#pragma once

#include <QString>
#include <QWidget>

class DrawingSurfaceComponent;
class QLabel;
class us_MainTable;

// A ship project: its hull and components in the table, its figures in the label under it.
class us_ProjectInfo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString ProjList READ ProjList WRITE SetProjList)
    Q_PROPERTY(QString InfoBottom READ InfoBottom WRITE SetInfoBottom)
public:
    static constexpr int LabelHeight = 80;

    explicit us_ProjectInfo(DrawingSurfaceComponent *surface, QWidget *parent = nullptr);

    QString ProjList() const;
    void SetProjList(const QString &text);
    QString InfoBottom() const;
    void SetInfoBottom(const QString &text);

    us_MainTable *us_ProjTable = nullptr;
    QLabel *lblInfoProj = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
