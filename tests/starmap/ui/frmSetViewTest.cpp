#include "starmap/ui/frmSetView.h"

#include "app/AppState.h"
#include "app/MapSectionPartsOf.h"
#include "components/QImageSurface.h"
#include "starmap/ui/us_GalaxyMap.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

TEST(frmSetView, is_the_small_view_tool_window) {
    frmSetView dialog;
    EXPECT_EQ(dialog.windowTitle(), u"Выбор обзора"_s);
    EXPECT_TRUE(dialog.windowFlags() & Qt::Tool);
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.txtCoord->text(), u"33000 - 32300"_s);
    EXPECT_TRUE(dialog.txtZoom->text().isEmpty());
    EXPECT_EQ(dialog.cmdShow->text(), u"&Показать"_s);
    EXPECT_TRUE(dialog.cmdShow->isDefault());
}

TEST(frmSetView, passes_on_only_a_centre_inside_the_map_and_a_sane_zoom) {
    struct Case {
        QString coord, zoom;
        QString shown;
        std::optional<std::tuple<qint32, qint32, qint32>> passed;
    };
    const Case cases[] = {
        {u"12000:8000"_s, {}, u"12000-8000"_s, std::tuple(12000, 8000, -1)},
        {u"33000 - 32300"_s, u"150"_s, u"33000-32300"_s, std::tuple(33000, 32300, 150)},
        {u"95000-100"_s, {}, u"95000-100"_s, std::nullopt},
        {u"100-92001"_s, {}, u"100-92001"_s, std::nullopt},
        {u"92000-92000"_s, u"59999"_s, u"92000-92000"_s, std::tuple(92000, 92000, 59999)},
        {u"500-600"_s, u"60000"_s, u"500-600"_s, std::nullopt},
        {u"500-600"_s, u"-5"_s, u"500-600"_s, std::tuple(500, 600, -5)},
        {u"500"_s, u"0"_s, u"500"_s, std::tuple(500, 0, -1)}, // a missing part reads 0
        {u"1-2-3"_s, {}, u"1-2-3"_s, std::tuple(1, 2, -1)},
        {u"x-y"_s, u"abc"_s, u"x-y"_s, std::tuple(0, 0, -1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.coord + u" / "_s + c.zoom).toStdString());
        frmSetView dialog;
        std::optional<std::tuple<qint32, qint32, qint32>> passed;
        QObject::connect(&dialog, &frmSetView::ViewChosen, &dialog,
                         [&](qint32 x, qint32 y, qint32 z) { passed = std::tuple(x, y, z); });
        dialog.txtCoord->setText(c.coord);
        dialog.txtZoom->setText(c.zoom);
        dialog.cmdShow->click();
        EXPECT_EQ(dialog.txtCoord->text(), c.shown);
        EXPECT_EQ(passed, c.passed);
    }
}

TEST(frmSetView, centres_the_map_on_the_typed_point_and_keeps_the_zoom) {
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state(clock, prompts);
    state.DrawingSurface = std::make_unique<QImageSurface>();
    for (const auto &[x, y] : {std::pair(0, 0), std::pair(60000, 60000)}) {
        StarRecord s;
        s.X = x;
        s.Y = y;
        state.StarList.Append(s);
    }
    state.MapZoom = 300;
    {
        us_GalaxyMap map(MapSectionPartsOf(state));
        map.resize(200, 150);
        map.sSetPlans();
        frmSetView dialog;
        QObject::connect(&dialog, &frmSetView::ViewChosen, &map, &us_GalaxyMap::sSetViewData);
        dialog.txtCoord->setText(u"12000:8000"_s);
        dialog.cmdShow->click();
        EXPECT_EQ(map.HScroll1->value(), 4000);
        EXPECT_EQ(map.VScroll1->value(), 2667);
        EXPECT_EQ(map.Map().Zoom(), 300);
        EXPECT_EQ(state.MapX, 12000);
        EXPECT_EQ(state.MapY, 8001); // the bar holds a third of the centre
    }
}

TEST(frmSetView, a_click_into_a_box_selects_its_text) {
    frmSetView dialog;
    dialog.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog.txtCoord, &press);
    QApplication::processEvents();
    EXPECT_EQ(dialog.txtCoord->selectedText(), u"33000 - 32300"_s);
}

TEST(frmSetView, shows_the_current_view_so_a_new_zoom_alone_keeps_the_place) {
    MapView view{12000, 8000, 450};
    frmSetView dialog;
    dialog.CurrentView = [&view] {
        return view;
    };
    std::optional<std::tuple<qint32, qint32, qint32>> passed;
    QObject::connect(&dialog, &frmSetView::ViewChosen, &dialog,
                     [&](qint32 x, qint32 y, qint32 z) { passed = std::tuple(x, y, z); });
    const auto type = [](QLineEdit *box, const QString &text) {
        box->selectAll();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(box, &key);
    };
    const auto reopen = [&dialog] {
        dialog.hide();
        dialog.show();
    };
    dialog.show();
    EXPECT_EQ(dialog.txtCoord->text(), u"12000 - 8000"_s);
    EXPECT_EQ(dialog.txtZoom->text(), u"450"_s);

    type(dialog.txtZoom, u"100"_s);
    view = {15000, 9000, 300}; // the map moved meanwhile: what was typed stays
    reopen();
    EXPECT_EQ(dialog.txtZoom->text(), u"100"_s);
    EXPECT_EQ(dialog.txtCoord->text(), u"15000 - 9000"_s);
    dialog.cmdShow->click();
    EXPECT_EQ(passed, std::tuple(15000, 9000, 100));

    // Once shown, both boxes follow the map again; a centre off the map is not offered.
    view = {20000, 21000, 90};
    reopen();
    EXPECT_EQ(dialog.txtCoord->text(), u"20000 - 21000"_s);
    EXPECT_EQ(dialog.txtZoom->text(), u"90"_s);
    view = {0, 0, 0};
    reopen();
    EXPECT_EQ(dialog.txtCoord->text(), u"20000 - 21000"_s);
    EXPECT_EQ(dialog.txtZoom->text(), u"90"_s);
}
