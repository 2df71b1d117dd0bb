#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The small "Выбор обзора" tool window: the user types a map centre ("x - y" or "x:y") and
// an optional zoom; "&Показать" passes values inside the map on as ViewChosen, which the
// map section connects to its sSetViewData. The window stays open for other tries.
class frmSetView : public QDialog {
    Q_OBJECT
public:
    explicit frmSetView(QWidget *owner = nullptr);

    QLineEdit *txtCoord = nullptr;
    QLineEdit *txtZoom = nullptr;
    QPushButton *cmdShow = nullptr;

public Q_SLOTS:
    void ShowClicked();

Q_SIGNALS:
    // sZoom −1 (or any value not above 0) keeps the current zoom.
    void ViewChosen(qint32 sX, qint32 sY, qint32 sZoom);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
