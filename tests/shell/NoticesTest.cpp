#include "shell/Notices.h"

#include "app/AppState.h"
#include "support/DayMessageForm.h"
#include "support/FakeClock.h"
#include "support/FakeFace.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString notice(int number, const QString &third) {
    return u"[RADEVIDOZO]\r\n"_s + QString::number(number) + u"\r\n"_s + third;
}

class NoticesTest : public ::testing::Test {
protected:
    NoticesTest() : state(clock, prompts), server(InstallFakeTransport(state)) {
        state.SiteUrl = u"http://site.test/"_s;
        state.MainForm = &form;
    }

    void Publish(int number, const QString &version, const QString &message) {
        server.Route(u"/client/newsn\\.txt$"_s, notice(number, version));
        server.Route(u"/client/news\\.txt$"_s, notice(number, message));
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &server;
    DayMessageForm form;
};

const QString Down = u"Сервер новостей недоступен!"_s;

} // namespace

TEST_F(NoticesTest, a_notice_needs_the_exact_marker_on_its_first_line) {
    EXPECT_EQ(ReadNoticeFile(notice(7, u"2.0.57"_s))->Number, 7);
    EXPECT_EQ(ReadNoticeFile(notice(7, u"2.0.57"_s))->ThirdLine, u"2.0.57"_s);
    for (const QString &bad :
         {QString(), u"[radevidozo]\r\n7\r\nx"_s, u" [RADEVIDOZO]\r\n7"_s, u"<html>404</html>"_s})
        EXPECT_FALSE(ReadNoticeFile(bad)) << bad.toStdString();
}

TEST_F(NoticesTest, versions_compare_by_their_three_parts) {
    EXPECT_EQ(VersionNumber(u"2.0.56"_s), 131128);
    EXPECT_LT(VersionNumber(u"2.0.56"_s), VersionNumber(u"2.0.57"_s));
    EXPECT_EQ(VersionNumber(u"не версия"_s), 0);
}

TEST_F(NoticesTest, a_message_number_seen_before_shows_only_when_forced) {
    Publish(5, u"2.0.56"_s, u"Привет<br>мир"_s);
    state.LastDayMessageNumber = 5;
    ShowDayMessage(state.Channel, state, state.LastDayMessageNumber, false);
    EXPECT_EQ(server.Calls.size(), 1u);
    EXPECT_TRUE(form.Shown.isEmpty());

    ShowDayMessage(state.Channel, state, state.LastDayMessageNumber, true);
    EXPECT_EQ(server.Urls().last(), u"http://site.test/client/news.txt"_s);
    EXPECT_EQ(form.Shown, QStringList{u"Привет\r\nмир"_s});
    EXPECT_EQ(state.LastDayMessageNumber, 5);
    EXPECT_TRUE(prompts.Boxes.empty());

    server.Reset();
    Publish(6, u"2.0.56"_s, u"<b>не разметка</b>"_s);
    ShowDayMessage(state.Channel, state, state.LastDayMessageNumber, false);
    EXPECT_EQ(form.Shown.last(), u"<b>не разметка</b>"_s);
    EXPECT_EQ(state.LastDayMessageNumber, 6);
}

TEST_F(NoticesTest, a_site_that_is_down_is_a_box_once_a_run_then_a_status_line_notice) {
    auto face = std::make_unique<StatusOnlyFace>();
    StatusOnlyFace &shown = *face;
    state.WindowFace = std::move(face);
    server.Failure = u"сервер не найден"_s;
    ShowDayMessage(state.Channel, state, state.LastDayMessageNumber, true);
    CheckForUpdate(state.Channel, state);
    server.Route(u"/client/newsn\\.txt$"_s, notice(9, u"2.0.56"_s));
    server.Route(u"/client/news\\.txt$"_s, u"<html>Not found</html>"_s);
    ShowDayMessage(state.Channel, state, state.LastDayMessageNumber, false);
    EXPECT_EQ(prompts.Texts(), QStringList{Down});
    EXPECT_EQ(prompts.Boxes[0].Icon, PromptIcon::Error);
    EXPECT_EQ(shown.Notices, (QStringList{Down, Down}));
    EXPECT_TRUE(form.Shown.isEmpty());
    EXPECT_EQ(state.LastDayMessageNumber, 0);
    // The indicator is the game server's: the news site's failures neither turn nor count.
    EXPECT_TRUE(shown.Connections.empty());
    EXPECT_FALSE(state.Connection.Known);
    EXPECT_EQ(state.FailedRequests, 0);
}

TEST_F(NoticesTest, the_update_check_names_the_published_version) {
    const std::pair<QString, QString> cases[] = {
        {u"2.0.57"_s, u"Появилась новая версия клиента: 2.0.57"_s},
        {u"2.0.56"_s, u"Обновлений нет. Доступная версия для загрузки: 2.0.56"_s},
        {u"abc"_s, u"Обновлений нет. Доступная версия для загрузки: abc"_s},
    };
    for (const auto &[published, text] : cases) {
        server.Reset();
        prompts.Boxes.clear();
        Publish(1, published, QString());
        CheckForUpdate(state.Channel, state);
        ASSERT_EQ(prompts.Boxes.size(), 1u);
        EXPECT_EQ(prompts.Boxes[0].Text, text);
        EXPECT_EQ(prompts.Boxes[0].Icon, PromptIcon::Information);
    }
}
