#pragma once

#include <QWidget>

class AppState;
class us_BuildTable;

// The construction section: the build table over its whole area.
class us_BuildMenu : public QWidget {
    Q_OBJECT
public:
    explicit us_BuildMenu(AppState &state, QWidget *parent = nullptr);

    Q_INVOKABLE void sRePaintByTimer();

    us_BuildTable *Table = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
