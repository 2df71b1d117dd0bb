#include "fleets/ui/us_FloteFlyList.h"

#include "shell/ui/us_MainTable.h"

using namespace Qt::Literals::StringLiterals;

us_FloteFlyList::us_FloteFlyList(DrawingSurfaceComponent *surface, QWidget *parent)
    : QWidget(parent) {
    us_FloteFly = new us_MainTable(surface, this);
    us_FloteFly->setObjectName(u"us_FloteFly"_s);
}

QString us_FloteFlyList::FlyData() const {
    return us_FloteFly->Text();
}

void us_FloteFlyList::SetFlyData(const QString &text) {
    us_FloteFly->SetText(text);
}

void us_FloteFlyList::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    us_FloteFly->setGeometry(rect());
}
