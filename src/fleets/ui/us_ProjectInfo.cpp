#include "fleets/ui/us_ProjectInfo.h"

#include "shell/ui/GameLook.h"
#include "shell/ui/us_MainTable.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

us_ProjectInfo::us_ProjectInfo(DrawingSurfaceComponent *surface, QWidget *parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, Qt::black);
    setPalette(back);
    us_ProjTable = new us_MainTable(surface, this);
    us_ProjTable->setObjectName(u"us_ProjTable"_s);
    lblInfoProj = new QLabel(this);
    lblInfoProj->setObjectName(u"lblInfoProj"_s);
    // Server text, shown as it is.
    lblInfoProj->setTextFormat(Qt::PlainText);
    lblInfoProj->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette pal = lblInfoProj->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    lblInfoProj->setPalette(pal);
    lblInfoProj->setFont(BoldFormFont());
}

QString us_ProjectInfo::ProjList() const {
    return us_ProjTable->Text();
}

void us_ProjectInfo::SetProjList(const QString &text) {
    us_ProjTable->SetText(text);
}

QString us_ProjectInfo::InfoBottom() const {
    return lblInfoProj->text();
}

void us_ProjectInfo::SetInfoBottom(const QString &text) {
    lblInfoProj->setText(text);
}

void us_ProjectInfo::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int tableHeight = qMax(0, height() - LabelHeight);
    us_ProjTable->setGeometry(0, 0, width(), tableHeight);
    lblInfoProj->setGeometry(20, tableHeight, qMax(0, width() - 20), LabelHeight);
}
