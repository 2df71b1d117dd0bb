#include "shell/StatusLine.h"

#include "base/Settings.h"
#include "protocol/SessionState.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(StatusLine, until_a_login_the_idle_line_says_how_to_get_into_the_game) {
    const struct {
        QString user;
        QString key;
        QString text;
    } cases[] = {
        {QString(), QString(),
         u"Клиент в режиме ожидания... (12 KB) — нет учётной записи: введите имя и пароль в "
         u"«Сервис» → «Настройки»"_s},
        {u"demo"_s, QString(),
         u"Клиент в режиме ожидания... (12 KB) — не подключен: выберите раздел слева (Alt+1 — "
         u"Обзор), чтобы войти в игру"_s},
        {u"demo"_s, u"K1"_s, u"Клиент в режиме ожидания... (12 KB)"_s},
    };
    for (const auto &c : cases) {
        ClientSettings settings;
        settings.UserName = c.user;
        SessionState session;
        session.SessionKey = c.key;
        EXPECT_EQ(IdleStatusText(12, session, settings), c.text) << c.user.toStdString();
    }
    EXPECT_EQ(BusyStatusText(3), u"Клиент занят. Загрузка данных... (3 KB)"_s);
}
