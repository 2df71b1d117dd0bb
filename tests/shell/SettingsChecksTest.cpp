#include "shell/SettingsChecks.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(SettingsChecksTest, ports_read_leniently_round_and_stay_in_range) {
    const std::tuple<QString, bool, qint32> cases[] = {
        {u"8080"_s, true, 8080},   {u"8080.6"_s, true, 8081}, {u"0"_s, true, 0},
        {u"65535"_s, true, 65535}, {u"65536"_s, false, 0},    {u"-1"_s, false, 0},
        {u"1e9"_s, false, 0},
    };
    for (const auto &[text, ok, value] : cases) {
        qint32 port = -7;
        EXPECT_EQ(CheckPort(text, port).Ok(), ok) << text.toStdString();
        if (ok) {
            EXPECT_EQ(port, value) << text.toStdString();
        }
    }
}

TEST(SettingsChecksTest, a_timeout_is_at_least_one_second) {
    qint32 seconds = 0;
    EXPECT_TRUE(CheckTimeout(u"1"_s, seconds).Ok());
    EXPECT_EQ(seconds, 1);
    EXPECT_FALSE(CheckTimeout(u"0.4"_s, seconds).Ok());
    EXPECT_FALSE(CheckTimeout(u"-5"_s, seconds).Ok());
    EXPECT_FALSE(CheckTimeout(u"abc"_s, seconds).Ok());
}

TEST(SettingsChecksTest, addresses_have_no_path_no_blank_and_a_real_port) {
    const std::pair<QString, bool> hosts[] = {
        {u"www.galvor.example"_s, true}, {u"127.0.0.1:8080"_s, true},
        {u"[::1]:6667"_s, true},         {u"host name"_s, false},
        {u"host/cgi-bin"_s, false},      {u"http://host"_s, false},
        {u"host:99999"_s, false},        {u"host:"_s, false},
        {u"host:80x"_s, false},          {u":80"_s, false},
    };
    for (const auto &[text, ok] : hosts)
        EXPECT_EQ(CheckHostAddress(text, false).Ok(), ok) << text.toStdString();
    EXPECT_TRUE(CheckHostAddress(QString(), true).Ok());
    EXPECT_FALSE(CheckHostAddress(QString(), false).Ok());

    const std::pair<QString, bool> sites[] = {
        {u"http://client.galvor.example"_s, true},
        {u"https://127.0.0.1:8080/"_s, true},
        {u"client.galvor.example"_s, false},
        {u"http://site/client/"_s, false},
        {u"http://a b"_s, false},
    };
    for (const auto &[text, ok] : sites)
        EXPECT_EQ(CheckSiteUrl(text).Ok(), ok) << text.toStdString();
}
