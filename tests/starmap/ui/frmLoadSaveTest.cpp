#include "starmap/ui/frmLoadSave.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(frmLoadSave, shows_fresh_bars_with_the_callers_captions) {
    frmLoadSave window;
    EXPECT_EQ(window.windowTitle(), u"Карта"_s);
    EXPECT_EQ(window.lblSaveLoadMap->text(), u"Сохранение карты:"_s);
    EXPECT_EQ(window.lblSaveLoadInfo->text(), u"Сохранение данных карты:"_s);

    ProgressBar *bar = window.pMapStars();
    const QRgb shadow = window.MapStarsBar()->palette().color(QPalette::Dark).rgb();
    bar->FillBox(bar->InnerWidth() / 2, bar->InnerHeight());
    const QImage &picture = window.MapStarsBar()->Picture();
    EXPECT_EQ(picture.pixel(0, 0), shadow);
    EXPECT_NE(picture.pixel(picture.width() - 1, 0), shadow);

    window.Show(u"Загрузка карты:"_s, u"Загрузка данных карты:"_s);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.lblSaveLoadMap->text(), u"Загрузка карты:"_s);
    EXPECT_EQ(window.lblSaveLoadInfo->text(), u"Загрузка данных карты:"_s);
    EXPECT_NE(window.MapStarsBar()->Picture().pixel(0, 0), shadow);
    window.Close();
    EXPECT_FALSE(window.isVisible());
}
