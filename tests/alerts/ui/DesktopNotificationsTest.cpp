#include "alerts/ui/DesktopNotifications.h"

#include "AlertClient.h"
#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"

#include "base/AppInfo.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

Alert MakeAlert(AlertKind kind, const QString &title, const QString &text, int section) {
    Alert a;
    a.Kind = kind;
    a.Title = title;
    a.Text = text;
    a.Section = section;
    return a;
}

Alert FleetArrived(const QString &name) {
    return MakeAlert(AlertKind::Fleet, u"Флот прибыл"_s, u"«"_s + name + u"», цель: Вега"_s, 3);
}

// The sections the notifications' actions ask for, while it lives.
class OpenedSections {
public:
    explicit OpenedSections(DesktopNotifications &desktop) {
        QObject::connect(&desktop, &DesktopNotifications::OpenSection, &m_context,
                         [this](int section) { Sections.push_back(section); });
    }
    std::vector<int> Sections;

private:
    QObject m_context;
};

// A private bus with the test's notification service on it, named as the session's.
class NotificationBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PrivateSessionBus::DaemonPath().isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(bus.Start()) << bus.Errors().toStdString();
        m_session.emplace(bus.Address());
        server = std::make_unique<FakeNotificationServer>(bus.Address());
    }

    bool WaitReceived(size_t count) {
        return WaitUntil([&] { return server->Received.size() >= count; });
    }
    const ReceivedNotification *Received(const QString &body) const {
        for (const ReceivedNotification &n : server->Received)
            if (n.Body == body)
                return &n;
        return nullptr;
    }

    PrivateSessionBus bus;
    std::unique_ptr<FakeNotificationServer> server;

private:
    std::optional<SessionBusScope> m_session;
};

// The client on that bus, with a message alert at hand.
class ClientOnBusTest : public NotificationBusTest {
protected:
    void SetUp() override {
        NotificationBusTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        client = std::make_unique<AlertClient>();
        ASSERT_NE(client->window, nullptr);
        desktop = client->window->findChild<DesktopNotifications *>();
        ASSERT_NE(desktop, nullptr);
        client->state.SummaryLoadTime = client->clock.Now();
        client->Tick(); // the first summary's count raises nothing
    }
    // One more new message: an alert of its own.
    void NewMessage() {
        ++client->state.NewMessageCount;
        client->Tick();
    }
    QString MessageNotice() const {
        return u"Новые сообщения: Новых сообщений: "_s +
               QString::number(client->state.NewMessageCount);
    }

    std::unique_ptr<AlertClient> client;
    DesktopNotifications *desktop = nullptr;
};

} // namespace

TEST_F(ClientOnBusTest,
       an_alert_reaches_the_service_as_the_client_and_its_action_opens_the_section) {
    ASSERT_TRUE(server->Register());
    ASSERT_TRUE(WaitUntil([&] { return desktop->Available(); }));
    client->AddFlyingFleet(u"Alpha"_s, 5);
    client->Tick(6);
    ASSERT_TRUE(WaitReceived(1));
    const ReceivedNotification n = server->Received[0];
    EXPECT_EQ(n.AppName, AppTitle);
    EXPECT_EQ(n.AppIcon, u"ru.galvor.Client"_s);
    EXPECT_EQ(n.Hints.value(u"desktop-entry"_s).toString(), u"ru.galvor.Client"_s);
    EXPECT_EQ(n.Summary, u"Флот прибыл"_s);
    EXPECT_EQ(n.Body, u"«Alpha», цель: Вега"_s);
    EXPECT_EQ(n.Actions, (QStringList{u"default"_s, u"Открыть"_s, u"open"_s, u"Открыть"_s}));
    EXPECT_EQ(n.ReplacesId, 0u);
    EXPECT_EQ(n.ExpireTimeout, -1);
    EXPECT_TRUE(client->Notices().isEmpty()) << "the status line is left alone";

    // A click on the bubble sends "default" on most servers, the button its own key. Another
    // notification's id and an unknown action come first: signals arrive in order, so they
    // have been handled once the real one has.
    OpenedSections opened(*desktop);
    for (const QString &action : {u"default"_s, u"open"_s}) {
        client->window->SendEvent(1);
        client->window->hide();
        opened.Sections.clear();
        server->Choose(n.Id + 1, action);
        server->Choose(n.Id, u"snooze"_s);
        server->Choose(n.Id, action);
        ASSERT_TRUE(WaitUntil([&] { return client->state.CurrentSection == 3; }))
            << action.toStdString();
        EXPECT_EQ(opened.Sections, std::vector<int>{3});
        EXPECT_TRUE(client->window->isVisible());
    }
}

TEST_F(ClientOnBusTest, without_a_service_the_status_line_tells_it_until_one_appears) {
    NewMessage();
    EXPECT_EQ(client->Notices(), QStringList{MessageNotice()});

    ASSERT_TRUE(server->Register());
    ASSERT_TRUE(WaitUntil([&] { return desktop->Available(); }));
    NewMessage();
    ASSERT_TRUE(WaitReceived(1));
    EXPECT_EQ(server->Received[0].Body, u"Новых сообщений: 2"_s);
    EXPECT_EQ(client->Notices().size(), 1);
}

TEST_F(ClientOnBusTest, an_alert_a_stuck_or_vanished_service_drops_reaches_the_status_line) {
    ASSERT_TRUE(server->Register());
    ASSERT_TRUE(WaitUntil([&] { return desktop->Available(); }));
    server->Silent = true;
    NewMessage();
    ASSERT_TRUE(WaitReceived(1));
    ASSERT_TRUE(WaitUntil([&] { return !client->Notices().isEmpty(); },
                          3 * DesktopNotifications::CallTimeoutMs));
    EXPECT_EQ(client->Notices(), QStringList{MessageNotice()});

    // Meanwhile the next one goes to the status line at once and the service is asked again.
    server->Silent = false;
    NewMessage();
    EXPECT_EQ(client->Notices().size(), 2);
    ASSERT_TRUE(WaitUntil([&] { return desktop->Available(); }));
    NewMessage();
    ASSERT_TRUE(WaitReceived(2));
    EXPECT_EQ(server->Received[1].Body, u"Новых сообщений: 3"_s);

    server->Unregister();
    NewMessage();
    EXPECT_TRUE(WaitUntil([&] { return client->Notices().size() == 3; }));
    EXPECT_EQ(client->Notices().back(), MessageNotice());
}

TEST_F(NotificationBusTest, the_next_alert_of_a_kind_replaces_its_open_notification) {
    ASSERT_TRUE(server->Register());
    DesktopNotifications desktop;
    ASSERT_TRUE(WaitUntil([&] { return desktop.Available(); }));
    OpenedSections opened(desktop);

    ASSERT_TRUE(desktop.Show(FleetArrived(u"Alpha"_s)));
    ASSERT_TRUE(WaitReceived(1));
    const uint fleetId = server->Received[0].Id;
    EXPECT_EQ(server->Received[0].ReplacesId, 0u);
    desktop.Show(FleetArrived(u"Beta"_s));
    desktop.Show(MakeAlert(AlertKind::Messages, u"Новые сообщения"_s, u"Новых сообщений: 1"_s, 4));
    ASSERT_TRUE(WaitReceived(3));
    ASSERT_NE(Received(u"«Beta», цель: Вега"_s), nullptr);
    EXPECT_EQ(Received(u"«Beta», цель: Вега"_s)->ReplacesId, fleetId);
    ASSERT_NE(Received(u"Новых сообщений: 1"_s), nullptr);
    EXPECT_EQ(Received(u"Новых сообщений: 1"_s)->ReplacesId, 0u) << "another kind stands beside";

    // Closed on the desktop, it is not replaced: the next one is new. The messages' action
    // comes after the closing, so once it is handled the closing is too.
    server->Dismiss(fleetId);
    server->Choose(Received(u"Новых сообщений: 1"_s)->Id, u"default"_s);
    ASSERT_TRUE(WaitUntil([&] { return !opened.Sections.empty(); }));
    EXPECT_EQ(opened.Sections, std::vector<int>{4});
    desktop.Show(FleetArrived(u"Gamma"_s));
    ASSERT_TRUE(WaitReceived(4));
    EXPECT_EQ(server->Received[3].ReplacesId, 0u);

    // A service started anew gives ids of its own: nothing of the old one is replaced. The
    // client asks the new one what it can show once it has seen the change.
    const int queries = server->CapabilityQueries;
    server->Unregister();
    ASSERT_TRUE(server->Register());
    ASSERT_TRUE(WaitUntil([&] { return server->CapabilityQueries > queries; }));
    desktop.Show(FleetArrived(u"Delta"_s));
    ASSERT_TRUE(WaitReceived(5));
    EXPECT_EQ(server->Received[4].ReplacesId, 0u);

    // Three of a kind at once: the first goes, the last replaces it once its id is known, and
    // the one between, replaced at once anyway, is never sent.
    const size_t before = server->Received.size();
    for (const QString &planet : {u"Terra"_s, u"Luna"_s, u"Mars"_s})
        desktop.Show(
            MakeAlert(AlertKind::Queue, u"Строительство завершено"_s, planet + u": Шахта"_s, 8));
    ASSERT_TRUE(WaitUntil([&] { return Received(u"Mars: Шахта"_s) != nullptr; }));
    EXPECT_EQ(server->Received.size(), before + 2);
    ASSERT_NE(Received(u"Terra: Шахта"_s), nullptr);
    EXPECT_EQ(Received(u"Mars: Шахта"_s)->ReplacesId, Received(u"Terra: Шахта"_s)->Id);
    EXPECT_EQ(Received(u"Luna: Шахта"_s), nullptr);
}

TEST_F(NotificationBusTest, the_text_and_actions_follow_what_the_service_can_show) {
    ASSERT_TRUE(server->Register());
    const Alert chat = MakeAlert(AlertKind::Chat, u"Вас упомянули в чате"_s,
                                 u"<Bob> Torvek & \"<b>co</b>\""_s, 11);
    const QStringList open{u"default"_s, u"Открыть"_s, u"open"_s, u"Открыть"_s};
    struct Case {
        QStringList Capabilities;
        QString Summary;
        QString Body;
        QStringList Actions;
    };
    const Case cases[] = {
        {{u"body"_s, u"actions"_s}, chat.Title, chat.Text, open},
        // A service that reads markup gets the text escaped, so it shows as it is.
        {{u"body"_s, u"body-markup"_s, u"actions"_s},
         chat.Title,
         u"&lt;Bob&gt; Torvek &amp; &quot;&lt;b&gt;co&lt;/b&gt;&quot;"_s,
         open},
        // One that shows no body gets it all in the summary, which is never markup.
        {{u"actions"_s}, chat.Title + u": <Bob> Torvek & \"<b>co</b>\""_s, QString(), open},
        {{u"body"_s}, chat.Title, chat.Text, {}},
    };
    for (const Case &c : cases) {
        const std::string label = c.Capabilities.join(u' ').toStdString();
        server->Capabilities = c.Capabilities;
        DesktopNotifications desktop;
        ASSERT_TRUE(WaitUntil([&] { return desktop.Available(); })) << label;
        const size_t before = server->Received.size();
        ASSERT_TRUE(desktop.Show(chat)) << label;
        ASSERT_TRUE(WaitReceived(before + 1)) << label;
        const ReceivedNotification &n = server->Received.back();
        EXPECT_EQ(n.Summary, c.Summary) << label;
        EXPECT_EQ(n.Body, c.Body) << label;
        EXPECT_EQ(n.Actions, c.Actions) << label;
    }
}
