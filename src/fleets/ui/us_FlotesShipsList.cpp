#include "fleets/ui/us_FlotesShipsList.h"

#include "shell/ui/us_MainTable.h"

using namespace Qt::Literals::StringLiterals;

us_FlotesShipsList::us_FlotesShipsList(DrawingSurfaceComponent *surface, QWidget *parent)
    : QWidget(parent) {
    us_FloteList = new us_MainTable(surface, this);
    us_FloteList->setObjectName(u"us_FloteList"_s);
    connect(us_FloteList, &us_MainTable::ItemClick, this, &us_FlotesShipsList::FloteCLick);
}

QString us_FlotesShipsList::TableData() const {
    return us_FloteList->Text();
}

void us_FlotesShipsList::SetTableData(const QString &text) {
    us_FloteList->SetText(text);
}

void us_FlotesShipsList::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    us_FloteList->setGeometry(rect());
}
