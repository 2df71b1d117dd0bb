#include "shell/ui/us_MainTable.h"
#include "components/QImageSurface.h"
#include <QScrollBar>
#include <QApplication>
#include <gtest/gtest.h>
using namespace Qt::Literals::StringLiterals;
TEST(TmpShot, shot) {
    QImageSurface real;
    us_MainTable t(&real);
    t.resize(300, 120);
    t.SetText(u"$##^^Склады планеты##^^Кол.\r\nЖелезо##^^12##^^7\r\nМедь##^^3\r\n$##^^Флоты\r\nAlpha##^^##^^812\r\nBeta##^^1##^^813\r\nGamma##^^2##^^814\r\nDelta##^^2##^^815\r\n"_s);
    t.show();
    QApplication::processEvents();
    qDebug() << t.VScroll->geometry() << t.VScroll->isVisible() << t.VScroll->maximum();
    t.grab().save(u"/tmp/table.png"_s);
}
