#pragma once

#include "starmap/ViewRequest.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

// The small "Выбор обзора" tool window: the user types a map centre ("x - y" or "x:y") and
// an optional zoom; "&Показать" passes values inside the map on as ViewChosen, which the
// map section connects to its sSetViewData. The window stays open for other tries. Whenever
// it is shown or comes to the front, a box the user has not typed into shows the map's
// current view (CurrentView), so changing only the zoom keeps the place.
class frmSetView : public QDialog {
    Q_OBJECT
public:
    explicit frmSetView(QWidget *owner = nullptr);

    QLineEdit *txtCoord = nullptr;
    QLineEdit *txtZoom = nullptr;
    QPushButton *cmdShow = nullptr;
    // The view the map shows now; unset: the boxes keep their own texts.
    std::function<MapView()> CurrentView;

public Q_SLOTS:
    void ShowClicked();

Q_SIGNALS:
    // sZoom −1 (or any value not above 0) keeps the current zoom.
    void ViewChosen(qint32 sX, qint32 sY, qint32 sZoom);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The boxes the user has not typed into take the current view: "x - y" for a centre on
    // the map, the zoom when it is above 0.
    void ShowCurrentView();
};
