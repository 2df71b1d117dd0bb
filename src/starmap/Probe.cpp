#include "starmap/Probe.h"

#include "base/FieldLimits.h"
#include "base/Numbers.h"
#include "base/Services.h"
#include "base/UserPrompts.h"
#include "player/PlayerState.h"
#include "protocol/AnswerFields.h"
#include "protocol/CodeTables.h"
#include "protocol/RequestChannel.h"
#include "protocol/Session.h"
#include "protocol/UrlEncode.h"

using namespace Qt::Literals::StringLiterals;

QString ProbeReportText(const QString &value) {
    if (value.startsWith(u'e'))
        return u"-=ОШИБКА=-\r\nЗонд не отправлен ("_s + value + u')';
    const auto field = [&value](qint32 n) {
        return SplitField(value, n, u"#"_s, false);
    };
    return u"Растояние: "_s + field(1) + u"\r\nРасход гелия: "_s + field(2) + u"\r\nСкорость: "_s +
           field(3) + u"\r\nВремя: "_s + DurationText(float(ReadNumber(field(4))));
}

void SendProbe(const PlayerState &player, RequestChannel &channel, int selectorIndex,
               qint32 targetStar, quint8 fifthField, qint32 fourthField) {
    if (selectorIndex < 0)
        return;
    const QString entry = SplitField(player.PlanetListText, selectorIndex + 1, u";"_s, false);
    // The planet's star and number are sent as the planet list holds them, encoded so that
    // no character of that text can add to the request.
    const QString star = UrlEncode(SplitField(entry, 1, u":"_s, false), false);
    const QString planet = UrlEncode(SplitField(entry, 2, u":"_s, false), false);
    const QString answer = GameRequest(
        channel, u"zd="_s + star + u':' + planet + u':' + QString::number(targetStar) + u':' +
                     QString::number(fourthField) + u':' + QString::number(fifthField));
    channel.services.prompts.Ask(
        ProbeReportText(CutField(GetField(answer, u"zd"_s), FieldLimits::ServerReport)),
        u"Отправка зонда"_s, PromptButtons::Ok, PromptIcon::Information);
}
