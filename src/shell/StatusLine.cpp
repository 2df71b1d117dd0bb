#include "shell/StatusLine.h"

#include "base/Settings.h"
#include "protocol/SessionState.h"

using namespace Qt::Literals::StringLiterals;

QString IdleStatusText(qint32 kb, const SessionState &session, const ClientSettings &settings) {
    QString text = u"Клиент в режиме ожидания... ("_s + QString::number(kb) + u" KB)"_s;
    // Without automatic connection the start shows empty figures; the line says why.
    if (session.SessionKey.isEmpty()) {
        if (settings.UserName.isEmpty())
            text += u" — нет учётной записи: введите имя и пароль в «Сервис» → «Настройки»"_s;
        else
            text += u" — не подключен: выберите раздел слева (Alt+1 — Обзор), чтобы войти "
                    u"в игру"_s;
    }
    return text;
}

QString BusyStatusText(qint32 kb) {
    return u"Клиент занят. Загрузка данных... ("_s + QString::number(kb) + u" KB)"_s;
}
