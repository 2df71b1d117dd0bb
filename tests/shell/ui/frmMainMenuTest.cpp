#include "app/AppState.h"
#include "app/ui/DesktopLifecycle.h"
#include "base/SettingsStore.h"
#include "shell/ClientOperations.h"
#include "shell/ui/frmMain.h"
#include "starmap/StarCatalogue.h"
#include "starmap/ui/frmSetView.h"
#include "support/ClientWindow.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/RecordingOps.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class MainMenuTest : public ::testing::Test, protected ClientWindow {
protected:
    MainMenuTest() : ClientWindow(makeOps) { Start(); }

    void Trigger(const QString &name) {
        QAction *a = window->MenuAction(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        a->trigger();
    }

    // Every entry of a menu as "caption" or "-" for a separator.
    static QStringList Entries(QMenu *menu) {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? u"-"_s : a->text());
        return out;
    }

    static std::unique_ptr<ClientActions> makeOps(AppState &state) {
        auto recording = std::make_unique<RecordingOps>(state);
        recording->ForwardSummary = true;
        recording->MapHandedOn = false;
        return recording;
    }

    RecordingOps *m_ops = static_cast<RecordingOps *>(ops);
    QStringList &calls = m_ops->Calls;
};

} // namespace

TEST_F(MainMenuTest, has_every_menu_with_its_exact_captions_and_separators) {
    QStringList titles;
    QList<QMenu *> menus;
    for (QAction *a : window->menuBar()->actions()) {
        titles << a->text();
        menus << a->menu();
    }
    EXPECT_EQ(titles, (QStringList{u"&Сервис"_s, u"Се&рвер"_s, u"&Карта"_s, u"&Браузер"_s,
                                   u"&Гипер связь"_s, u"Пла&гины"_s, u"С&правка"_s}));
    EXPECT_EQ(Entries(menus[0]), (QStringList{u"&Настройки"_s, u"&История"_s, u"&События"_s}));
    EXPECT_EQ(Entries(menus[1]),
              (QStringList{u"Обновить &информацию о планетах"_s, u"Обновить &карту"_s,
                           u"Обновить &флот"_s, u"-"_s, u"Загрузить сообщения"_s}));
    EXPECT_EQ(Entries(menus[2]),
              (QStringList{u"Обновить &свои планеты на карте"_s,
                           u"&Отправить зонд на выделенную планету"_s,
                           u"&Обновить инфу о выделенгой планете"_s, u"История &звезды…"_s, u"-"_s,
                           u"&Найти..."_s, u"-"_s, u"&Взять фокус на свою планету"_s,
                           u"&Установить параметры обзора"_s, u"-"_s, u"Импорт-Экспорт карты"_s}));
    EXPECT_EQ(Entries(menus[3]), (QStringList{u"&Ввести адрес"_s, u"&Автоматический логин"_s,
                                              u"-"_s, u"&Форум клиента"_s, u"&Сайт клиента"_s,
                                              u"&Главная станица игры Галвор"_s}));
    EXPECT_EQ(Entries(menus[4]), QStringList{u"По&дключить Гипер Связь"_s});
    EXPECT_EQ(Entries(menus[5]), QStringList{QString()});
    EXPECT_FALSE(window->menuBar()->actions()[5]->isVisible());
    EXPECT_EQ(Entries(menus[6]),
              (QStringList{u"Информация &дня"_s, u"-"_s, u"&Проверить обновления"_s, u"-"_s,
                           u"&О программе..."_s}));
    EXPECT_EQ(window->MenuAction(u"mnuSelSendSpyer"_s)->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_Z));
}

TEST_F(MainMenuTest, server_and_help_entries_start_their_operations) {
    const std::pair<QString, QString> cases[] = {
        {u"mnuRefreshMain"_s, u"summary"_s}, {u"mnuRefreshFlote"_s, u"fleets"_s},
        {u"mnuRefreshMap"_s, u"map"_s},      {u"mnuSetOwnStar"_s, u"marks"_s},
        {u"mnuDayMessage"_s, u"day 1"_s},    {u"mnuShowUpdate"_s, u"update"_s}};
    for (const auto &[entry, call] : cases) {
        calls.clear();
        Trigger(entry);
        EXPECT_EQ(calls, QStringList{call}) << entry.toStdString();
    }
}

TEST_F(MainMenuTest, load_messages_asks_for_a_count_of_one_to_199) {
    prompts.Inputs = {u"1"_s, u"200"_s, u"0"_s, QString(), u"25"_s};
    for (int i = 0; i < 5; ++i)
        Trigger(u"mnuLoadMessages"_s);
    EXPECT_EQ(calls, (QStringList{u"messages 1 1"_s, u"messages 25 1"_s}));
    EXPECT_EQ(prompts.InputPrompts.front(),
              u"Введите число последних сообщений которые будут добавленны к уже загруженным "
              u"сообщениям. (Не меньше 1-го)|Загрузка сообщений"_s);
}

TEST_F(MainMenuTest, auto_login_without_a_password_does_not_even_switch_sections) {
    window->SendEvent(1);
    calls.clear();
    state.UserName = u"demo"_s;
    Trigger(u"mnuAutoLogin"_s);
    EXPECT_EQ(state.CurrentSection, 1);
    prompts.Inputs = {QString()};
    Trigger(u"mnuInterLink"_s); // cancelled: nothing
    EXPECT_EQ(state.CurrentSection, 1);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(MainMenuTest, the_planet_selector_keeps_its_row_over_a_new_summary) {
    FakeTransport &server = InstallFakeTransport(state);
    server.Route(u"o1=1&o2=1"_s, u"er=0&nk=demo&pm=1205:3:Terra;77:1:Luna;"_s);
    server.Route(u"[?&]sr="_s, [](const QString &url) -> QString {
        const QString star = url.section(u"sr="_s, 1).section(u':', 0, 0);
        QStringList parts;
        for (int k = 0; k <= 27; ++k)
            parts << QString::number(k);
        parts[0] = star;
        return u"er=0&sr="_s + parts.join(u'#');
    });
    Trigger(u"mnuRefreshMain"_s);
    QComboBox *selector = window->cmbPlanetList;
    ASSERT_EQ(selector->count(), 2);
    EXPECT_EQ(selector->itemText(0), u"Terra:3 (1205)"_s);
    EXPECT_EQ(selector->currentIndex(), 0);
    EXPECT_EQ(state.SelectedPlanet, 1);

    selector->setCurrentIndex(1);
    Q_EMIT selector->activated(1);
    EXPECT_EQ(state.SelectedPlanet, 2);
    server.Calls.clear();
    Trigger(u"mnuRefreshMain"_s);
    EXPECT_EQ(selector->currentIndex(), 1);
    EXPECT_TRUE(selector->isEnabled());
    // The summary reset the details, so the chosen planet is loaded again, and no other.
    EXPECT_EQ(server.GameParameters().filter(u"sr="_s), QStringList{u"sr=77:1"_s});
}

TEST_F(MainMenuTest, focus_on_own_planet_selects_its_star_on_the_map) {
    FakeTransport &server = InstallFakeTransport(state);
    server.Route(u"o1=1&o2=1"_s, u"er=0&pm=1205:3:Terra;77:1:Luna;"_s);
    Trigger(u"mnuRefreshMain"_s); // the details fail to load; the selector is filled anyway
    for (qint32 number : {500, 77, 1205}) {
        StarRecord star;
        star.Number = number;
        star.X = number * 10;
        star.Y = number * 5;
        state.StarList.Append(star);
    }
    window->sSetAllStars();
    window->cmbPlanetList->setCurrentIndex(1);
    Trigger(u"mnuSetOwnStarFocus"_s);
    EXPECT_EQ(window->SectionControl(2)->property("MapIndex").toInt(), 2);
    window->cmbPlanetList->setCurrentIndex(0);
    Trigger(u"mnuSetOwnStarFocus"_s);
    EXPECT_EQ(window->SectionControl(2)->property("MapIndex").toInt(), 3);
    EXPECT_NE(state.CurrentSection, 2); // the section is not switched
}

TEST_F(MainMenuTest, the_selector_names_only_the_planet_whose_values_are_shown) {
    FakeTransport &server = InstallFakeTransport(state);
    QString planets = u"77:1:Luna;1205:3:Terra;"_s;
    server.Route(u"o1=1&o2=1"_s, [&planets](const QString &) -> QString {
        return u"er=0&nk=demo&pm="_s + planets;
    });
    // Terra's details load; Luna's answer is cut short every time.
    server.Route(u"[?&]sr="_s, [](const QString &url) -> QString {
        if (!url.contains(u"sr=1205:3"_s))
            return u"er=0&sr=x"_s;
        QStringList parts;
        for (int k = 0; k <= 27; ++k)
            parts << QString::number(k);
        parts[0] = u"1205"_s;
        return u"er=0&sr="_s + parts.join(u'#');
    });
    QComboBox *selector = window->cmbPlanetList;
    auto choose = [selector](int row) {
        selector->setCurrentIndex(row);
        Q_EMIT selector->activated(row);
    };

    Trigger(u"mnuRefreshMain"_s); // Luna first: nothing is shown, so nothing is named
    EXPECT_EQ(selector->currentIndex(), -1);
    EXPECT_EQ(state.SelectedPlanet, 0);
    choose(1);
    EXPECT_EQ(selector->currentIndex(), 1);
    EXPECT_EQ(state.SelectedPlanet, 2);
    choose(0); // Luna fails again: back to Terra, whose values stay on the screen
    EXPECT_EQ(selector->currentText(), u"Terra:3 (1205)"_s);
    EXPECT_EQ(state.SelectedPlanet, 2);
    EXPECT_TRUE(selector->isEnabled());

    planets.clear();
    Trigger(u"mnuRefreshMain"_s);
    EXPECT_EQ(selector->count(), 0);
    EXPECT_EQ(state.SelectedPlanet, 0);
}

TEST_F(MainMenuTest, the_view_parameters_window_is_one_window_brought_to_the_front) {
    auto openOnes = [] {
        QList<frmSetView *> out;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<frmSetView *>(w); d && d->isVisible())
                out << d;
        }
        return out;
    };
    Trigger(u"mnuSetParamView"_s);
    const QList<frmSetView *> first = openOnes();
    ASSERT_EQ(first.size(), 1);
    first[0]->showMinimized(); // out of sight: the command brings back the same window
    Trigger(u"mnuSetParamView"_s);
    EXPECT_EQ(openOnes(), first);
    EXPECT_FALSE(first[0]->isMinimized());

    first[0]->close(); // deleted on close; the next command makes a new one
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Trigger(u"mnuSetParamView"_s);
    EXPECT_EQ(openOnes().size(), 1);
    openOnes().value(0)->close();
}
