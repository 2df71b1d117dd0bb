#include "chat/ui/us_ChatTable.h"

#include "app/AppState.h"
#include "app/ui/DesktopLifecycle.h"
#include "base/SettingsStore.h"
#include "chat/ChatFakes.h"
#include "chat/ChatModule.h"
#include "chat/ChatState.h"
#include "chat/ui/us_RichText.h"
#include "shell/ClientOperations.h"
#include "shell/ui/frmMain.h"
#include "support/ClientWindow.h"
#include "support/FakeClock.h"
#include "support/RecordingOps.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ChatPanelFixture : ::testing::Test {
    FakeClock clock;
    RecordingSurface surface;
    ChatSettings settings{u"irc.default.invalid"_s, u"http://client.galvor.test"_s};
    ChatState state;
    std::unique_ptr<us_ChatTable> chat;

    ChatPanelFixture() {
        chat = std::make_unique<us_ChatTable>(state, clock, &surface, [this] { return settings; });
        // A hidden widget gets its size only when shown.
        chat->show();
    }
    RecordingSurface &Surface() { return surface; }
    void PressEnter() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(chat->txtSendText, &press);
    }
    QStringList Shown() const { return RowsOf(*chat->lstUserList->model()); }
    // What the view drew in its last pass, from the bottom up.
    QStringList Drawn() {
        Surface().Clear();
        chat->RichText->DrawChatLines(-1);
        return Surface().TextStrings();
    }
};

using ChatPanelTest = ChatPanelFixture;

} // namespace

TEST_F(ChatPanelTest, lays_out_the_view_the_list_and_the_input_line) {
    chat->resize(800, 600);
    EXPECT_EQ(chat->lstUserList->geometry(), QRect(635, 0, 165, 576));
    EXPECT_EQ(chat->txtSendText->geometry(), QRect(0, 579, 800, 21));
    EXPECT_EQ(chat->RichText->geometry(), QRect(0, 0, 632, 576));
}

TEST_F(ChatPanelTest, enter_sends_the_typed_text_and_empties_the_box) {
    chat->resize(800, 600);
    state.ChatOwnNick = u"me"_s;
    chat->txtSendText->setText(u"  hello  "_s);
    PressEnter();
    EXPECT_TRUE(chat->txtSendText->text().isEmpty());
    PressEnter();
    EXPECT_EQ(chat->Text(), u"[10:00:00] <me> hello\r\n[10:00:00] <me> \r\n"_s);
    chat->txtSendText->setText(u"/join #other"_s);
    PressEnter();
    EXPECT_EQ(chat->RichText->History().Lines().last(), ChatStyle::Red + u"[join #other]"_s);
}

TEST_F(ChatPanelTest, clicking_a_user_addresses_the_input_to_them) {
    chat->sLoadUserList(u"carl @Ann +Bob"_s);
    EXPECT_EQ(Shown(), QStringList({u"+Bob"_s, u"@Ann"_s, u"carl"_s}));
    chat->txtSendText->setText(u"/MSG bob hi"_s);
    const QModelIndex ann = chat->lstUserList->model()->index(1, 0);
    chat->lstUserList->setCurrentIndex(ann);
    Q_EMIT chat->lstUserList->clicked(ann);
    EXPECT_EQ(chat->txtSendText->text(), u"/MSG Ann hi"_s);
    EXPECT_EQ(chat->txtSendText->cursorPosition(), 11);
}

TEST_F(ChatPanelTest, the_user_list_shows_each_change_and_keeps_the_chosen_user) {
    chat->resize(800, 600);
    state.ChatOwnNick = u"me"_s;
    chat->Module().ReceiveChatData(u":s 353 me = #c :carl @Ann +Bob\r\n"_s);
    chat->lstUserList->setCurrentIndex(chat->lstUserList->model()->index(2, 0));
    chat->Module().ReceiveChatData(u":dave!d@h JOIN :#c\r\n:Aaron!a@h JOIN :#c\r\n"
                                   u":me!u@h MODE #c +o bob\r\n:ann!a@h NICK :Zoe\r\n"
                                   u":aaron!a@h PART #c\r\n"_s);
    QApplication::processEvents();
    EXPECT_EQ(Shown(), QStringList({u"@Bob"_s, u"@Zoe"_s, u"carl"_s, u"dave"_s}));
    EXPECT_EQ(chat->lstUserList->currentIndex().data().toString(), u"carl"_s)
        << "others coming and going leave the chosen user chosen";
    Q_EMIT chat->lstUserList->clicked(chat->lstUserList->currentIndex());
    EXPECT_EQ(chat->txtSendText->text(), u"/MSG carl "_s);
}

TEST_F(ChatPanelTest, an_empty_server_connects_to_the_default_server_and_channel) {
    settings.IrcServer = u"127.0.0.1:1"_s;
    chat->sRunConnect(QString(), u"#given"_s, u"Ann"_s, QString());
    EXPECT_EQ(chat->ActiveChannel(), u"#galvorR"_s);
    EXPECT_TRUE(chat->ChatGreeting().contains(u"JOIN #galvorR\r\n"_s));
    EXPECT_TRUE(chat->ChatGreeting().contains(u" \"127.0.0.1:1\" :"_s));
    EXPECT_FALSE(chat->ChatGreeting().contains(u"IDENTIFY"_s));
}

TEST_F(ChatPanelTest, the_view_follows_new_lines_only_at_the_bottom) {
    chat->resize(800, 100);
    us_RichText &view = *chat->RichText;
    for (int i = 1; i <= 20; ++i)
        chat->AppendChatText(u"line %1\r\n"_s.arg(i));
    EXPECT_EQ(view.VScroll->maximum(), 20);
    EXPECT_EQ(view.VScroll->value(), 20);
    EXPECT_EQ(Drawn().first(), u"line 20"_s);

    view.ScrollStep(1);
    view.ScrollStep(1);
    EXPECT_EQ(Drawn().first(), u"line 18"_s);
    chat->AppendChatText(u"line 21\r\n"_s);
    EXPECT_EQ(Drawn().first(), u"line 18"_s) << "scrolled up, the view holds";
    view.VScroll->setValue(view.VScroll->maximum());
    chat->AppendChatText(u"line 22\r\n"_s);
    EXPECT_EQ(Drawn().first(), u"line 22"_s);

    Surface().Clear();
    chat->AppendChatText(u"line 23\r\nline 24\r\n"_s);
    QApplication::processEvents();
    EXPECT_EQ(Surface().TextStrings().value(0), u"line 24"_s)
        << "a write is drawn at the next paint";

    chat->SetText(u"a\r\nb\r\n\r\n\r\n"_s);
    EXPECT_EQ(Drawn(), QStringList({u"b"_s, u"a"_s})) << "no empty lines at the bottom";
}

TEST_F(ChatPanelTest, a_right_click_offers_a_piece_to_copy_and_a_double_click_clears) {
    chat->resize(800, 100);
    us_RichText &view = *chat->RichText;
    chat->SetText(u"first\r\nsecond\r\n"_s);
    // The newest row's band starts at height − 18.
    const QPointF bottomRow(20, view.height() - 12);
    QMouseEvent right(QEvent::MouseButtonRelease, bottomRow, bottomRow, Qt::RightButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &right);
    EXPECT_TRUE(view.txtcopy->isVisible());
    EXPECT_EQ(view.txtcopy->text(), u"second"_s);
    QMouseEvent left(QEvent::MouseButtonRelease, bottomRow, bottomRow, Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &left);
    EXPECT_FALSE(view.txtcopy->isVisible());

    QMouseEvent twice(QEvent::MouseButtonDblClick, bottomRow, bottomRow, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &twice);
    EXPECT_TRUE(chat->Text().isEmpty());
    // Not connected: the emptied view tells how to connect again.
    EXPECT_FALSE(Drawn().join(QString()).contains(u"second"_s));
}

TEST_F(ChatPanelTest, until_connected_the_view_tells_how_to_connect) {
    chat->resize(800, 300);
    // Drawn from the bottom up: the pieces of the wrapped line in reverse.
    QStringList pieces = Drawn();
    std::reverse(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces.join(QString()), ChatConnectHint.mid(8));
    EXPECT_EQ(pieces.size(), 1) << "one line";
    EXPECT_TRUE(pieces.join(QString()).contains(u"«Гипер связь» → «Подключить Гипер Связь»"_s));
    EXPECT_TRUE(chat->Text().isEmpty()) << "the hint is no line of the chat";
    EXPECT_EQ(chat->RichText->VScroll->maximum(), 1);
    // The first line of the chat takes its place.
    chat->AppendChatText(u"*Соединение закрыто\r\n"_s);
    EXPECT_EQ(Drawn(), QStringList{u"*Соединение закрыто"_s});
}

TEST(ChatSectionTest, the_chat_menu_entry_connects_section_11_with_the_login_and_settings) {
    QTemporaryDir folder;
    ClientWindow client([](AppState &s) { return std::make_unique<RecordingOps>(s); });
    AppState &state = client.state;
    state.DataFolder = folder.path() + u"/"_s;
    frmMain *window = client.Start();
    ASSERT_NE(window, nullptr);
    auto *chat = qobject_cast<us_ChatTable *>(window->SectionControl(11));
    ASSERT_NE(chat, nullptr);
    state.ChatServer = u"127.0.0.1:1"_s;
    state.ChatChannel = u"#galvor"_s;
    state.ChatNick = u"Ann"_s;
    state.ChatPassword = u"pw"_s;
    window->MenuAction(u"mnuChatAtcive"_s)->trigger();
    EXPECT_EQ(chat->ActiveChannel(), u"#galvor"_s);
    EXPECT_TRUE(chat->ChatGreeting().startsWith(u"NICK Ann\r\n"_s));
    EXPECT_TRUE(chat->ChatGreeting().endsWith(u"PRIVMSG nickserv :IDENTIFY pw\r\n"_s));
    EXPECT_NE(state.CurrentSection, 11) << "the section is not switched";
}
