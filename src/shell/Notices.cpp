#include "shell/Notices.h"

#include "base/AppInfo.h"
#include "base/MainFormApi.h"
#include "base/Numbers.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "base/UserPrompts.h"
#include "components/ComponentSet.h"
#include "components/WindowFace.h"
#include "protocol/AnswerFields.h"
#include "protocol/RequestChannel.h"
#include "shell/ShellState.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Marker = u"[RADEVIDOZO]"_s;
const QString LineBreak = u"\r\n"_s;

// What a box or the message window shows of a notice line at most; the file comes from the
// network and a box must not spend minutes laying out megabytes.
constexpr qsizetype MaxVersionShown = 64;
constexpr qsizetype MaxMessageShown = 256 * 1024;

QString noticeUrl(const ClientSettings &settings, const QString &name) {
    QString site = settings.SiteUrl;
    while (site.endsWith(u'/'))
        site.chop(1);
    return site + u"/client/"_s + name;
}

std::optional<NoticeFile> fetchNotice(RequestChannel &channel, const QString &name) {
    return ReadNoticeFile(
        FetchUrl(channel, noticeUrl(channel.settings, name), RequestTarget::OtherSite));
}

// A box the first time in a run; after that the status line, so a site that is gone does not
// stop the player every ten minutes.
void newsServerDown(RequestChannel &channel, ShellState &shell) {
    const QString text = u"Сервер новостей недоступен!"_s;
    if (!std::exchange(shell.NewsDownShown, true))
        channel.services.prompts.Message(text, AppTitle, PromptIcon::Error);
    else if (WindowFaceComponent *face = channel.components.WindowFace.get())
        face->ShowNotice(text);
}

} // namespace

std::optional<NoticeFile> ReadNoticeFile(QStringView text) {
    QStringView lines[3];
    qsizetype count = 0;
    qsizetype pos = 0;
    while (count < 3) {
        const qsizetype end = text.indexOf(LineBreak, pos);
        lines[count++] = end < 0 ? text.sliced(pos) : text.sliced(pos, end - pos);
        if (end < 0)
            break;
        pos = end + LineBreak.size();
    }
    if (count == 0 || lines[0] != Marker)
        return std::nullopt;
    NoticeFile notice;
    if (count > 1)
        notice.Number = ReadInt32(lines[1]).value_or(0);
    if (count > 2)
        notice.ThirdLine = lines[2].toString();
    return notice;
}

qint64 VersionNumber(QStringView version) {
    const QString v = version.toString();
    const auto part = [&v](int i) {
        const double n = RoundHalfEven(ReadNumber(SplitField(v, i, u"."_s, false)));
        // A part beyond any real version keeps the sum finite and ordered.
        return qint64(qBound(-1e9, n, 1e9));
    };
    return part(1) * 65536 + part(2) * 256 + part(3);
}

QString DayMessageText(QStringView thirdLine) {
    QString text = thirdLine.left(MaxMessageShown).toString();
    text.replace(u"<br>"_s, LineBreak);
    return text;
}

void ShowDayMessage(RequestChannel &channel, ShellState &shell, qint32 &lastDayMessageNumber,
                    bool force) {
    const Services &services = channel.services;
    const std::optional<NoticeFile> brief = fetchNotice(channel, u"newsn.txt"_s);
    if (!brief) {
        newsServerDown(channel, shell);
        return;
    }
    if (brief->Number <= lastDayMessageNumber && !force)
        return;
    const std::optional<NoticeFile> message = fetchNotice(channel, u"news.txt"_s);
    if (!message) {
        newsServerDown(channel, shell);
        return;
    }
    lastDayMessageNumber = message->Number;
    if (services.MainForm)
        services.MainForm->ShowDayMessageWindow(DayMessageText(message->ThirdLine));
}

void CheckForUpdate(RequestChannel &channel, ShellState &shell) {
    const Services &services = channel.services;
    const std::optional<NoticeFile> brief = fetchNotice(channel, u"newsn.txt"_s);
    if (!brief) {
        newsServerDown(channel, shell);
        return;
    }
    const QString published = brief->ThirdLine.left(MaxVersionShown);
    if (VersionNumber(AppVersion) < VersionNumber(published))
        services.prompts.Message(u"Появилась новая версия клиента: "_s + published, AppTitle,
                                 PromptIcon::Information);
    else
        services.prompts.Message(u"Обновлений нет. Доступная версия для загрузки: "_s + published,
                                 AppTitle, PromptIcon::Information);
}
