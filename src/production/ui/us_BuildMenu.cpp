#include "production/ui/us_BuildMenu.h"

#include "production/ui/us_BuildTable.h"

using namespace Qt::Literals::StringLiterals;

us_BuildMenu::us_BuildMenu(const ProductionSectionParts &parts, QWidget *parent) : QWidget(parent) {
    setObjectName(u"us_BuildMenu"_s);
    Table = new us_BuildTable(parts, this);
}

void us_BuildMenu::sRePaintByTimer() {
    Table->sRePaintByTimer();
}

void us_BuildMenu::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Table->setGeometry(0, 0, width(), height());
}
