#include "messages/MessageStore.h"

#include "base/Clock.h"
#include "base/FieldLimits.h"
#include "base/Numbers.h"
#include "base/Services.h"
#include "base/UserPrompts.h"
#include "components/ComponentSet.h"
#include "components/WindowFace.h"
#include "messages/MessagesState.h"
#include "protocol/AnswerFields.h"
#include "protocol/MarkupToText.h"
#include "protocol/RequestChannel.h"
#include "protocol/Session.h"

#include <QSet>
#include <QStringView>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr float RequestInterval = 600.0f;

// The n-th (1-based) "#"-separated field of a header; empty when it is missing.
QStringView HeaderField(QStringView header, int n) {
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype hash = header.indexOf(u'#', start);
        if (hash < 0)
            return {};
        start = hash + 1;
    }
    const qsizetype end = header.indexOf(u'#', start);
    return header.mid(start, end < 0 ? -1 : end - start);
}

void AddRecord(c_MessageCollection &into, QStringView record) {
    static constexpr QStringView Mark = u"<#>";
    const qsizetype first = record.indexOf(Mark);
    const QStringView header = first < 0 ? record : record.left(first);
    QStringView body;
    if (first >= 0) {
        const qsizetype from = first + Mark.size();
        const qsizetype second = record.indexOf(Mark, from);
        body = record.mid(from, second < 0 ? -1 : second - from);
    }
    c_MessageIndexs &m = into.Add();
    m.tMessageNumber = ToInt32(ReadNumber(HeaderField(header, 1))).value_or(0);
    m.tMessageSender = CutField(HeaderField(header, 2), FieldLimits::Nick);
    m.tMessageDate = CutField(HeaderField(header, 3), FieldLimits::MessageDate);
    m.tMessageSub = CutField(HeaderField(header, 4), FieldLimits::MessageSubject);
    m.tMassegaBody = CutField(MarkupToText(body.toString()), FieldLimits::MessageBody);
}

} // namespace

c_MessageCollection ParseMessagesAnswer(const QString &answer) {
    static constexpr QStringView Intro = u"&ms=";
    c_MessageCollection records;
    // Read as if the answer began with "&", so a record may stand at its very start.
    const QString text = u'&' + answer;
    qsizetype at = text.indexOf(Intro);
    while (at >= 0) {
        const qsizetype from = at + Intro.size();
        const qsizetype next = text.indexOf(Intro, from);
        AddRecord(records, QStringView(text).mid(from, next < 0 ? -1 : next - from));
        at = next;
    }
    return records;
}

bool IsMessageKnown(qint32 number, const c_MessageCollection *messages) {
    if (!messages)
        return false;
    for (const c_MessageIndexs &m : *messages) {
        if (m.tMessageNumber == number)
            return true;
    }
    return false;
}

void RequestNewMessages(MessagesState &messages, RequestChannel &channel, qint32 &newMessageCount,
                        qint32 count, bool force) {
    const float now = channel.services.clock.Now();
    const float last = messages.MessagesCheckTime;
    if (last != 0.0f && count <= 1 && now - last < RequestInterval && now > last && !force)
        return;
    const QString list = GetField(GameRequest(channel, u"o7="_s + QString::number(count)), u"nl"_s);
    // The player has now seen the list: the count the summary brought is spent as well, so a
    // planet change does not bring it back to the face.
    newMessageCount = 0;
    if (channel.components.WindowFace)
        channel.components.WindowFace->SetNewMessageCount(0);
    messages.MessagesCheckTime = now;
    if (!list.isEmpty())
        FetchMessages(messages, channel, list);
}

void FetchMessages(MessagesState &messages, RequestChannel &channel, const QString &numbers) {
    if (numbers.isEmpty())
        return;
    channel.services.prompts.Beep();
    const QString answer = GameRequest(channel, u"m="_s + numbers);
    if (answer.isEmpty())
        return;
    // Read the store only now: the request let the window run, and the player may have
    // removed messages meanwhile.
    c_MessageCollection old = std::move(messages.MessageStore);
    const c_MessageCollection fetched = ParseMessagesAnswer(answer);
    // Numbers are looked up among the old messages only, so one number twice in an answer
    // gives two records. A set gives IsMessageKnown's answer without a scan per record.
    QSet<qint32> known;
    known.reserve(old.Count());
    for (const c_MessageIndexs &m : old)
        known.insert(m.tMessageNumber);
    c_MessageCollection merged;
    merged.Reserve(fetched.Count() + old.Count());
    for (qint32 i = fetched.Count(); i >= 1; --i) {
        if (!known.contains(fetched.Item(i).tMessageNumber))
            merged.Add(fetched.Item(i));
    }
    for (const c_MessageIndexs &m : old)
        merged.Add(m);
    messages.MessageStore = std::move(merged);
    if (messages.MenRefresh)
        messages.MenRefresh();
}

bool SendGameMessage(RequestChannel &channel, const QString &payload) {
    const QString answer = GameRequest(channel, u"nm="_s + payload);
    return ReadNumber(GetField(answer, u"nm"_s)) == 1.0;
}

void DeleteServerMessage(RequestChannel &channel, qint32 number) {
    GameRequest(channel, u"dm="_s + QString::number(number));
}
