#include "shell/SettingsChecks.h"

#include "base/Numbers.h"

using namespace Qt::Literals::StringLiterals;

namespace {

FieldCheck fails(const QString &message) {
    return FieldCheck{message};
}

bool isHostCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u'[' || c == u']' ||
           c == u':';
}

} // namespace

FieldCheck CheckPort(QStringView text, qint32 &port) {
    const double value = RoundHalfEven(ReadNumber(text));
    if (value < 0 || value > 65535)
        return fails(u"Порт — число от 0 до 65535"_s);
    port = qint32(value);
    return {};
}

FieldCheck CheckTimeout(QStringView text, qint32 &seconds) {
    const std::optional<qint32> value = ReadInt32(text);
    if (!value || *value < 1)
        return fails(u"Время ожидания — не меньше 1 секунды"_s);
    seconds = *value;
    return {};
}

FieldCheck CheckWholeNumber(QStringView text, qint32 least, qint32 most, const QString &what,
                            qint32 &value) {
    const std::optional<qint32> number = ReadInt32(text);
    if (!number || *number < least || *number > most)
        return fails(what + u" — число от %1 до %2"_s.arg(least).arg(most));
    value = *number;
    return {};
}

FieldCheck CheckHostAddress(QStringView text, bool mayBeEmpty) {
    if (text.isEmpty())
        return mayBeEmpty ? FieldCheck{} : fails(u"Укажите адрес сервера"_s);
    if (text.contains(u"://"_s))
        return fails(u"Только адрес сервера, без «http://»"_s);
    for (QChar c : text) {
        if (c.isSpace())
            return fails(u"В адресе не может быть пробелов"_s);
        if (c == u'/' || c == u'?' || c == u'#')
            return fails(u"Только адрес сервера, без пути"_s);
        if (!isHostCharacter(c))
            return fails(u"Недопустимый знак в адресе: «"_s + c + u"»"_s);
    }
    // An IPv6 address comes in brackets, so a colon outside them starts the port.
    const qsizetype bracket = text.lastIndexOf(u']');
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon > bracket) {
        qint32 port = 0;
        const QStringView digits = text.sliced(colon + 1);
        bool allDigits = !digits.isEmpty();
        for (QChar c : digits)
            allDigits &= c.isDigit();
        if (!allDigits || !CheckPort(digits, port).Ok() || colon == 0)
            return fails(u"После «:» — номер порта от 0 до 65535"_s);
    }
    return {};
}

FieldCheck CheckSiteUrl(QStringView text) {
    QStringView rest;
    if (text.startsWith(u"http://"_s, Qt::CaseInsensitive))
        rest = text.sliced(7);
    else if (text.startsWith(u"https://"_s, Qt::CaseInsensitive))
        rest = text.sliced(8);
    else
        return fails(u"Адрес сайта начинается с «http://» или «https://»"_s);
    if (rest.endsWith(u'/'))
        rest.chop(1);
    const FieldCheck host = CheckHostAddress(rest, false);
    if (!host.Ok() && rest.contains(u'/'))
        return fails(u"Только адрес сайта, без пути"_s);
    return host;
}
