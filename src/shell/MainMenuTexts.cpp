#include "shell/MainMenuTexts.h"

#include "base/Numbers.h"
#include "base/Settings.h"
#include "protocol/UrlEncode.h"

using namespace Qt::Literals::StringLiterals;

int MessageCountAnswer(const QString &answer) {
    const std::optional<qint32> n = ToInt32(ReadNumber(answer));
    if (!n || *n < 1 || *n > 199)
        return 0;
    return *n;
}

QString AutoLoginUrl(const ClientSettings &settings) {
    if (settings.UserName.isEmpty() || settings.Password.isEmpty())
        return {};
    return u"http://"_s + settings.LoginHost + u"/i/Gl=1&l=1&Log="_s +
           UrlEncode(settings.UserName, false) + u"&Pas="_s + UrlEncode(settings.Password, false);
}
