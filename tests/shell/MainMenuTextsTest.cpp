#include "shell/MainMenuTexts.h"

#include "base/Settings.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(MessageCountAnswer, accepts_one_to_one_hundred_ninety_nine) {
    const std::pair<QString, int> cases[] = {{u"1"_s, 1},       {u"10"_s, 10},   {u"199"_s, 199},
                                             {u"200"_s, 0},     {u"0"_s, 0},     {u"-3"_s, 0},
                                             {u"abc"_s, 0},     {u" 1 5"_s, 15}, {u"2.5"_s, 2},
                                             {u"198.5"_s, 198}, {u"199.5"_s, 0}};
    for (const auto &[text, count] : cases)
        EXPECT_EQ(MessageCountAnswer(text), count) << text.toStdString();
}

TEST(AutoLoginUrl, needs_name_and_password_and_encodes_both) {
    ClientSettings settings;
    settings.LoginHost = u"game.example:8080"_s;
    settings.UserName = u"Пилот"_s;
    EXPECT_TRUE(AutoLoginUrl(settings).isEmpty());
    settings.Password = u"a&b#c"_s;
    EXPECT_EQ(AutoLoginUrl(settings),
              u"http://game.example:8080/i/Gl=1&l=1&Log=%CF%E8%EB%EE%F2&Pas=a%26b%23c"_s);
    settings.UserName.clear();
    EXPECT_TRUE(AutoLoginUrl(settings).isEmpty());
}
