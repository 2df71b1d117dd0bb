#include "protocol/Session.h"

#include "base/AppInfo.h"
#include "base/FieldLimits.h"
#include "base/MainFormApi.h"
#include "base/Numbers.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "base/UserPrompts.h"
#include "components/ComponentSet.h"
#include "components/Transport.h"
#include "protocol/AnswerFields.h"
#include "protocol/RequestChannel.h"
#include "protocol/SessionState.h"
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

void DropSession(SessionState &session) {
    session.SessionKey.clear();
    session.ServerPrefix.clear();
}

} // namespace

QString SessionHost(const RequestChannel &channel) {
    const QString &domain = channel.settings.GameDomain;
    if (domain.isEmpty())
        return channel.session.ServerPrefix;
    return channel.session.ServerPrefix + u'.' + domain;
}

QString LoginUrl(const ClientSettings &settings, const QString &userName, const QString &secret,
                 bool md5) {
    return u"http://"_s + settings.LoginHost + ScriptPath + u"Log="_s + UrlEncode(userName, false) +
           (md5 ? u"&PsM="_s : u"&Pas="_s) + UrlEncode(secret, false);
}

QString GameRequestUrl(const RequestChannel &channel, const QString &parameters) {
    return u"http://"_s + SessionHost(channel) + ScriptPath + u"a="_s + channel.session.SessionKey +
           u'&' + parameters;
}

bool CheckAnswer(const Services &services, const QString &answer) {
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
            if (services.prompts.Ask(messages[i - 1], AppTitle, buttons, PromptIcon::Error) ==
                    PromptAnswer::Settings &&
                services.MainForm)
                services.MainForm->OpenAccountSettings();
            break;
        }
    }
    return false;
}

bool Login(RequestChannel &channel, const QString &userName, const QString &password) {
    const ClientSettings &settings = channel.settings;
    SessionState &session = channel.session;
    QString url;
    if (settings.UseMd5Login) {
        // Without the MD5 component there is no digest to send; the login fails rather than
        // fall back to sending the password the user chose to keep off the wire.
        std::unique_ptr<Md5Component> md5 =
            channel.components.Factory.CreateAs<Md5Component>(ProgId::Md5);
        if (md5)
            url = LoginUrl(settings, userName, md5->MD5_string(password), true);
    } else {
        url = LoginUrl(settings, userName, password, false);
    }

    const QString answer = url.isEmpty() ? QString() : FetchUrl(channel, url);
    if (!answer.isEmpty() && CheckAnswer(channel.services, answer)) {
        const QString key = GetField(answer, u"hs"_s);
        const QString prefix = GetField(answer, u"dm"_s);
        // The key and the host go into every request as they stand: past their bounds they
        // are refused, never cut. A chat server or channel past its bound names none.
        if (!key.isEmpty() && key.size() <= FieldLimits::SessionKey && IsHostPrefix(prefix) &&
            prefix.size() <= FieldLimits::HostName) {
            session.SessionKey = key;
            session.ServerPrefix = prefix;
            const QString chatServer = GetField(answer, u"is"_s);
            const QString chatChannel = GetField(answer, u"ic"_s);
            session.ChatServer =
                chatServer.size() <= FieldLimits::HostName ? chatServer : QString();
            session.ChatChannel =
                chatChannel.size() <= FieldLimits::ChatChannel ? chatChannel : QString();
            session.SessionServerAnswered = false;
            return true;
        }
    }
    DropSession(session);
    return false;
}

QString GameRequest(RequestChannel &channel, const QString &parameters) {
    SessionState &session = channel.session;
    for (;;) {
        if (session.SessionKey.isEmpty())
            Login(channel, channel.settings.UserName, channel.settings.Password);
        // No session or a refused answer is a failed request to the loaders, like a lost
        // connection: they keep what they have and try again after their wait.
        if (session.SessionKey.isEmpty()) {
            ++session.FailedRequests;
            return {};
        }

        QString answer =
            FetchUrl(channel, GameRequestUrl(channel, parameters), RequestTarget::SessionServer);
        if (CheckAnswer(channel.services, answer))
            return answer.replace(u"\r\n"_s, u". "_s);

        DropSession(session);
        if (channel.services.prompts.Ask(u"Повторить логин?"_s, u"Ошибка - Повторный логин"_s,
                                         PromptButtons::YesNo,
                                         PromptIcon::Question) != PromptAnswer::Yes) {
            ++session.FailedRequests;
            return {};
        }
    }
}
