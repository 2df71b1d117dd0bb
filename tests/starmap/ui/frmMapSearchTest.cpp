#include "starmap/ui/frmMapSearch.h"

#include "app/AppState.h"
#include "components/QImageSurface.h"
#include "shell/ui/us_MainTable.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class MapSearchWindowTest : public ::testing::Test {
protected:
    MapSearchWindowTest() : Transport(InstallFakeTransport(State)) {
        State.DrawingSurface = std::make_unique<QImageSurface>();
        for (qint32 i = 1; i <= 4; ++i) {
            StarRecord s;
            s.Name = u"Vega %1"_s.arg(i);
            s.Number = 50 + i;
            s.X = 100 * i;
            s.Y = 100;
            s.Explored = true;
            State.StarList.Append(s);
        }
        Dialog = new frmMapSearch(State, State.Channel, State.DrawingSurface.get());
        Dialog->setAttribute(Qt::WA_DeleteOnClose);
        Dialog->show();
    }
    ~MapSearchWindowTest() override { delete Dialog.data(); }

    FakeClock Clock;
    ScriptedPrompts Prompts;
    AppState State{Clock, Prompts};
    FakeTransport &Transport;
    QPointer<frmMapSearch> Dialog;
};

TEST_F(MapSearchWindowTest, each_kind_shows_its_inputs_and_labels) {
    EXPECT_EQ(Dialog->windowTitle(), u"Поиск звезд"_s);
    EXPECT_TRUE(Dialog->optRearchType[0]->isChecked());
    struct Case {
        int kind;
        QString label; // empty: the first input is hidden
        bool second;
        bool box;
    };
    const Case cases[] = {
        {0, u"Название звезды:"_s, false, false},
        {1, u"Номер звезды:"_s, false, false},
        {2, u"Координаты звезды:"_s, true, false},
        {3, u"Ник владельца:"_s, false, true},
        {4, QString(), false, true},
        {5, QString(), false, false},
    };
    for (const Case &c : cases) {
        Dialog->chSearch->setChecked(false);
        Dialog->optRearchType[size_t(c.kind)]->click();
        EXPECT_EQ(Dialog->SearchType(), c.kind);
        EXPECT_EQ(Dialog->txtSearchData->isVisible(), !c.label.isEmpty()) << c.kind;
        if (!c.label.isEmpty()) {
            EXPECT_EQ(Dialog->lbldataName->text(), c.label);
        }
        EXPECT_EQ(Dialog->txtSecondData->isVisible(), c.second) << c.kind;
        EXPECT_EQ(Dialog->lblSecondData->isVisible(), c.second) << c.kind;
        EXPECT_EQ(Dialog->chSearch->isVisible(), c.box) << c.kind;
        if (c.box) {
            EXPECT_TRUE(Dialog->chSearch->isChecked());
            EXPECT_EQ(Dialog->chSearch->text(), u"&Обновлять устаревшую информацию с сервера"_s);
        }
    }
    EXPECT_EQ(Dialog->lblSecondData->text(), u"Радиус:"_s);
}

TEST_F(MapSearchWindowTest, results_fill_the_table_and_a_row_chooses_its_star) {
    Dialog->optRearchType[2]->click();
    Dialog->txtSearchData->setText(u"250:100"_s);
    Dialog->txtSecondData->setText(u"50"_s);
    Dialog->cmdSearch->click();
    EXPECT_EQ(Dialog->Table->Text(),
              u"Vega 2 (52) 200-100##^^##^^2\r\nVega 3 (53) 300-100##^^##^^3\r\n"_s);
    EXPECT_FALSE(Dialog->pScrollBar->isVisible());

    QList<qint32> chosen;
    QObject::connect(Dialog, &frmMapSearch::StarChosen, [&](qint32 i) { chosen << i; });
    for (const QString &cell : {u"0"_s, QString(), u"x"_s, u"3"_s})
        Q_EMIT Dialog->Table->ItemClick(0, cell);
    EXPECT_EQ(chosen, QList<qint32>{3});
    EXPECT_TRUE(Dialog->isVisible()); // the window stays open
}

TEST_F(MapSearchWindowTest, a_search_tells_what_it_found_and_the_name_box_its_wildcards) {
    EXPECT_TRUE(Dialog->lblFound->text().isEmpty());
    EXPECT_TRUE(Dialog->txtSearchData->placeholderText().contains(u"*"_s));
    EXPECT_TRUE(Dialog->txtSearchData->placeholderText().contains(u"?"_s));
    const struct {
        QString name;
        QString found;
    } cases[] = {
        {u"ve"_s, u"Ничего не найдено"_s}, // a whole name, as typed
        {u"ve*"_s, u"Найдено звезд: 4"_s},
        {u"*?a ?"_s, u"Найдено звезд: 4"_s},
        {u"?ega 3"_s, u"Найдено звезд: 1"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Dialog->txtSearchData->setText(c.name);
        Dialog->cmdSearch->click();
        EXPECT_EQ(Dialog->lblFound->text(), c.found);
        EXPECT_TRUE(Dialog->lblFound->isVisible());
    }
    // The number box hints at a number; the name's wildcards are the name box's alone.
    Dialog->optRearchType[1]->click();
    EXPECT_FALSE(Dialog->txtSearchData->placeholderText().contains(u"*"_s));
}

TEST_F(MapSearchWindowTest, closing_the_window_stops_a_fetching_search) {
    Dialog->optRearchType[4]->click();
    Transport.Answer = [this](const QString &) {
        Dialog->close();
        return QString();
    };
    Dialog->cmdSearch->click();
    EXPECT_EQ(Transport.GameParameters(), QStringList{u"z=51"_s});
    ASSERT_FALSE(Dialog.isNull()); // not deleted under the search
    EXPECT_FALSE(Dialog->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Dialog.isNull());
}

} // namespace
