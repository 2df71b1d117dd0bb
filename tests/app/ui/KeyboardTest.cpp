#include "app/AppState.h"
#include "app/ui/DesktopLifecycle.h"
#include "base/SettingsStore.h"
#include "fleets/ui/us_FloteMenu.h"
#include "fleets/ui/us_FlotesShipsList.h"
#include "messages/MessageTable.h"
#include "messages/ui/us_MessageMenu.h"
#include "messages/ui/us_SendMessageFrame.h"
#include "shell/ui/QtUserPrompts.h"
#include "shell/ui/frmMain.h"
#include "starmap/ui/frmMapSearch.h"
#include "starmap/ui/frmSetView.h"
#include "support/ClientWindow.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void pressReturn(QWidget *target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// The client's windows as the composition makes them, for a player with an account.
class KeyboardTest : public ::testing::Test, protected ClientWindow {
protected:
    KeyboardTest() {
        store.Values[u"GLVUSERNAME"_s] = u"demo"_s;
        Start();
    }
};

} // namespace

TEST_F(KeyboardTest, each_window_puts_the_keyboard_where_the_player_types) {
    auto *search = qobject_cast<frmMapSearch *>(window->OpenWindow(u"frmSearch"_s));
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->focusWidget(), search->txtSearchData);

    auto *view = qobject_cast<frmSetView *>(window->OpenWindow(u"frmSetView"_s));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->focusWidget(), view->txtCoord);

    // After "Ответить" the recipient and subject are filled; the text is what is left to type.
    state.MessageStore.Add({5, u"Ann"_s, u"d"_s, u"Fleet"_s, u"first"_s});
    auto *messages = qobject_cast<us_MessageMenu *>(window->SectionControl(4));
    ASSERT_NE(messages, nullptr);
    window->ShowSection(4);
    messages->MessClick(1, MessageTable::ReplyButton);
    EXPECT_EQ(messages->SendFrame->txtNick->text(), u"Ann"_s);
    EXPECT_EQ(window->focusWidget(), messages->SendFrame->txtMessage);
}

TEST_F(KeyboardTest, enter_in_a_window_of_one_field_does_what_its_button_does) {
    auto *view = qobject_cast<frmSetView *>(window->OpenWindow(u"frmSetView"_s));
    ASSERT_NE(view, nullptr);
    std::vector<qint32> chosen;
    QObject::connect(view, &frmSetView::ViewChosen, view, [&chosen](qint32 x, qint32 y, qint32) {
        chosen = {x, y};
    });
    view->txtCoord->setText(u"1200 - 3400"_s);
    pressReturn(view->txtCoord);
    EXPECT_EQ(chosen, (std::vector<qint32>{1200, 3400}));

    // The input boxes ("Загрузить сообщения", "Ввести адрес") take Enter as OK.
    QtUserPrompts boxes;
    boxes.SetParentWidget(window);
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto *field = box->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        field->setText(u"25"_s);
        pressReturn(field);
    });
    EXPECT_EQ(boxes.Input(u"Сколько?"_s, u"Загрузка сообщений"_s, u"10"_s), u"25"_s);
}

TEST_F(KeyboardTest, escape_in_a_fleet_pane_goes_back_to_the_table) {
    auto *fleets = qobject_cast<us_FloteMenu *>(window->SectionControl(3));
    ASSERT_NE(fleets, nullptr);
    window->ShowSection(3);
    window->show();
    fleets->ShipsList->show();
    QShortcut *escape = nullptr;
    for (QShortcut *s : fleets->findChildren<QShortcut *>())
        if (s->key() == QKeySequence(Qt::Key_Escape))
            escape = s;
    ASSERT_NE(escape, nullptr);
    Q_EMIT escape->activated();
    EXPECT_TRUE(fleets->ShipsList->isHidden());
}
