#include "protocol/Session.h"

#include "app/AppState.h"
#include "app/MainFormApi.h"
#include "app/Numbers.h"
#include "app/UserPrompts.h"
#include "components/Transport.h"
#include "protocol/AnswerFields.h"
#include "protocol/RequestChannel.h"
#include "protocol/UrlEncode.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ScriptPath = u"/cgi-bin/gv_klnt.cgi?"_s;

// The login answer names the session server's prefix, which becomes part of every later URL
// (with the session key in it). Only a host name, optionally with a port, is accepted, so
// an answer cannot point the key at another path or host.
bool IsHostPrefix(const QString &prefix) {
    if (prefix.isEmpty())
        return false;
    for (const QChar c : prefix) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
                        (u >= u'a' && u <= u'z') || u == u'-' || u == u'.' || u == u':';
        if (!ok)
            return false;
    }
    return true;
}

void DropSession(AppState &state) {
    state.SessionKey.clear();
    state.ServerPrefix.clear();
}

} // namespace

QString SessionHost(const AppState &state) {
    if (state.GameDomain.isEmpty())
        return state.ServerPrefix;
    return state.ServerPrefix + u'.' + state.GameDomain;
}

QString LoginUrl(const AppState &state, const QString &userName, const QString &secret, bool md5) {
    return u"http://"_s + state.LoginHost + ScriptPath + u"Log="_s + UrlEncode(userName, false) +
           (md5 ? u"&PsM="_s : u"&Pas="_s) + UrlEncode(secret, false);
}

QString GameRequestUrl(const AppState &state, const QString &parameters) {
    return u"http://"_s + SessionHost(state) + ScriptPath + u"a="_s + state.SessionKey + u'&' +
           parameters;
}

bool CheckAnswer(AppState &state, const QString &answer) {
    const double code = ReadNumber(GetField(answer, u"er"_s));
    if (code == 0.0)
        return true;
    static const QString messages[] = {
        u"Имя пользователя или пароль не верны!"_s,
        u"Идет обработка данных пользователя, повторить вход через 60 мин"_s,
        u"Не активность более 60 мин"_s,
        u"Изменился IP адрес"_s,
        u"Повторный ввод имени и пароля в новом окне"_s,
    };
    for (int i = 1; i <= 5; ++i) {
        if (code == double(i)) {
            // A refused name or password is put right in the settings, reachable from the box.
            const PromptButtons buttons = i == 1 ? PromptButtons::OkSettings : PromptButtons::Ok;
            if (state.prompts.Ask(messages[i - 1], AppTitle, buttons, PromptIcon::Error) ==
                    PromptAnswer::Settings &&
                state.MainForm)
                state.MainForm->OpenSettingsDialog();
            break;
        }
    }
    return false;
}

bool Login(AppState &state, const QString &userName, const QString &password) {
    QString url;
    if (state.UseMd5Login) {
        // Without the MD5 component there is no digest to send; the login fails rather than
        // fall back to sending the password the user chose to keep off the wire.
        std::unique_ptr<Md5Component> md5 = state.Factory.CreateAs<Md5Component>(ProgId::Md5);
        if (md5)
            url = LoginUrl(state, userName, md5->MD5_string(password), true);
    } else {
        url = LoginUrl(state, userName, password, false);
    }

    const QString answer = url.isEmpty() ? QString() : FetchUrl(state, url);
    if (!answer.isEmpty() && CheckAnswer(state, answer)) {
        const QString key = GetField(answer, u"hs"_s);
        const QString prefix = GetField(answer, u"dm"_s);
        if (!key.isEmpty() && IsHostPrefix(prefix)) {
            state.SessionKey = key;
            state.ServerPrefix = prefix;
            state.ChatServer = GetField(answer, u"is"_s);
            state.ChatChannel = GetField(answer, u"ic"_s);
            return true;
        }
    }
    DropSession(state);
    return false;
}

QString GameRequest(AppState &state, const QString &parameters) {
    for (;;) {
        if (state.SessionKey.isEmpty())
            Login(state, state.UserName, state.Password);
        // No session or a refused answer is a failed request to the loaders, like a lost
        // connection: they keep what they have and try again after their wait.
        if (state.SessionKey.isEmpty()) {
            ++state.FailedRequests;
            return {};
        }

        QString answer = FetchUrl(state, GameRequestUrl(state, parameters));
        if (CheckAnswer(state, answer))
            return answer.replace(u"\r\n"_s, u". "_s);

        DropSession(state);
        if (state.prompts.Ask(u"Повторить логин?"_s, u"Ошибка - Повторный логин"_s,
                              PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) {
            ++state.FailedRequests;
            return {};
        }
    }
}
