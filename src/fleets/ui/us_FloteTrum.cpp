#include "fleets/ui/us_FloteTrum.h"

#include "shell/ui/us_MainTable.h"

using namespace Qt::Literals::StringLiterals;

us_FloteTrum::us_FloteTrum(DrawingSurfaceComponent *surface, QWidget *parent) : QWidget(parent) {
    us_FloteTrumTable = new us_MainTable(surface, this);
    us_FloteTrumTable->setObjectName(u"us_FloteTrumTable"_s);
}

QString us_FloteTrum::TrumText() const {
    return us_FloteTrumTable->Text();
}

void us_FloteTrum::SetTrumText(const QString &text) {
    us_FloteTrumTable->SetText(text);
}

void us_FloteTrum::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    us_FloteTrumTable->setGeometry(rect());
}
