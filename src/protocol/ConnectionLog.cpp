#include "protocol/ConnectionLog.h"

#include "base/Clock.h"
#include "base/Cp1251.h"
#include "base/DataFile.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "protocol/RequestChannel.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Replaces the value of every "&"-separated item called `name` (letter case ignored) in
// `text` from `from` on. Items without "=" carry no value and stay as they are.
QString MaskItems(const QString &text, qsizetype from, QStringView name) {
    QString out = text.left(from);
    qsizetype pos = from;
    while (pos <= text.size()) {
        qsizetype end = text.indexOf(u'&', pos);
        if (end < 0)
            end = text.size();
        const QStringView item = QStringView(text).mid(pos, end - pos);
        const qsizetype eq = item.indexOf(u'=');
        if (eq >= 0 && item.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            out += item.left(eq + 1) + SessionKeyMask;
        else
            out += item;
        if (end >= text.size())
            break;
        out += u'&';
        pos = end + 1;
    }
    return out;
}

QString MaskUrl(const QString &url) {
    const qsizetype query = url.indexOf(u'?');
    if (query < 0)
        return url;
    return MaskItems(url, query + 1, u"a");
}

} // namespace

QString ConnectionLogLine(const QDateTime &when, const QString &text) {
    return u'[' + when.toString(u"MM-dd-yyyyHH:mm:ss"_s) + u"]: "_s + text;
}

QString ConnectionLogEntry(const QString &url, const QString &answer) {
    if (url.toLower().contains(u"ichat.php"_s))
        return u"Запрос чата"_s;
    // A login URL holds the password; it never reaches the log.
    const QString shown = url.toUpper().contains(u"LOG="_s) ? u"Логин"_s : MaskUrl(url);
    return u"Запрос: "_s + shown + u"\r\nОтвет: \r\n"_s + MaskItems(answer, 0, u"hs");
}

void WriteConnectionLog(RequestChannel &channel, const QString &text) {
    // Without a data folder the log would land in whatever the current directory is.
    if (channel.settings.DataFolder.isEmpty())
        return;
    const QString line =
        ConnectionLogLine(channel.services.clock.LocalDateTime(), text) + u"\r\n"_s;
    AppendToDataFile(channel.settings, u"GlvLog.txt"_s, EncodeCp1251(line));
}
