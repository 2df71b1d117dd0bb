#pragma once

#include "production/ui/ProductionSectionParts.h"

#include <QWidget>

class us_BuildTable;

// The construction section: the build table over its whole area.
class us_BuildMenu : public QWidget {
    Q_OBJECT
public:
    explicit us_BuildMenu(const ProductionSectionParts &parts, QWidget *parent = nullptr);

    Q_INVOKABLE void sRePaintByTimer();

    us_BuildTable *Table = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
