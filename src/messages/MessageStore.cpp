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
#include "protocol/SessionState.h"

#include <QList>
#include <QSet>
#include <QStringView>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr float RequestInterval = 600.0f;
// The longest digit run that can be a message number.
constexpr qsizetype NumberDigits = 10;
// A list no longer than this many numbers can take, with one separator each, goes to the
// server as it stands.
constexpr qsizetype PlainListSize = MessageBounds::PerRequest * (NumberDigits + 1);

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

// Puts the new records of one "m=" answer, the last of the answer first, in front of the
// stored ones; a number already stored keeps its old record.
void MergeFetched(MessagesState &messages, const QString &answer) {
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
}

} // namespace

c_MessageCollection ParseMessagesAnswer(const QString &answer) {
    static constexpr QStringView Intro = u"&ms=";
    c_MessageCollection records;
    // Read as if the answer began with "&", so a record may stand at its very start.
    const QString text = u'&' + answer;
    qsizetype at = text.indexOf(Intro);
    while (at >= 0 && records.Count() < MessageBounds::PerFetch) {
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

QStringList MessageFetchLists(const QString &numbers) {
    struct Number {
        QStringView Digits;
        qint64 Value;
    };
    const auto isDigit = [](QChar c) {
        return c >= u'0' && c <= u'9';
    };
    // The newest (highest) numbers first, each once, at most a fetch's worth. Trimmed as the
    // list is read, so a list of millions of numbers costs a fetch's worth of memory.
    QList<Number> found;
    qsizetype count = 0;
    const auto trim = [&found] {
        std::stable_sort(found.begin(), found.end(),
                         [](const Number &a, const Number &b) { return a.Value > b.Value; });
        found.erase(
            std::unique(found.begin(), found.end(),
                        [](const Number &a, const Number &b) { return a.Value == b.Value; }),
            found.end());
        if (found.size() > MessageBounds::PerFetch)
            found.resize(MessageBounds::PerFetch);
    };
    QChar separator;
    for (qsizetype at = 0; at < numbers.size();) {
        if (!isDigit(numbers.at(at))) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < numbers.size() && isDigit(numbers.at(end)))
            ++end;
        if (count == 0 && end < numbers.size())
            separator = numbers.at(end);
        const QStringView digits = QStringView(numbers).sliced(at, end - at);
        // A longer run is no message number and could only make the request longer.
        if (digits.size() <= NumberDigits) {
            found.append({digits, digits.toLongLong()});
            ++count;
            if (found.size() >= 4 * MessageBounds::PerFetch)
                trim();
        }
        at = end;
    }
    if (numbers.size() <= PlainListSize && count <= MessageBounds::PerRequest)
        return {numbers};
    trim();

    // The list's own separator when it is a plain one; the batches end with it when the list
    // does.
    if (!QStringView(u",;:|").contains(separator))
        separator = u',';
    const bool terminated = !numbers.isEmpty() && !isDigit(numbers.back());

    // The oldest batch is fetched first: every fetch puts its messages on top, so the newest
    // end up there, as one fetch of the whole list would have put them.
    QStringList lists;
    for (qsizetype start = 0; start < found.size(); start += MessageBounds::PerRequest) {
        QString list;
        const qsizetype end = qMin(start + MessageBounds::PerRequest, found.size());
        for (qsizetype i = start; i < end; ++i) {
            if (i > start)
                list += separator;
            list += found.at(i).Digits;
        }
        if (terminated)
            list += separator;
        lists.prepend(list);
    }
    return lists;
}

void FetchMessages(MessagesState &messages, RequestChannel &channel, const QString &numbers) {
    if (numbers.isEmpty())
        return;
    channel.services.prompts.Beep();
    bool merged = false;
    for (const QString &list : MessageFetchLists(numbers)) {
        const QString answer = GameRequest(channel, u"m="_s + list);
        // A failed request ends the fetch; what came before it stays.
        if (answer.isEmpty())
            break;
        MergeFetched(messages, answer);
        merged = true;
    }
    if (merged && messages.MenRefresh)
        messages.MenRefresh();
}

bool SendGameMessage(RequestChannel &channel, const QString &payload, QString *failure) {
    const qint64 failedBefore = channel.session.FailedRequests;
    const QString answer = GameRequest(channel, u"nm="_s + payload);
    const QString code = GetField(answer, u"nm"_s);
    if (ReadNumber(code) == 1.0)
        return true;
    if (failure) {
        const ConnectionStatus &c = channel.session.Connection;
        if (channel.session.FailedRequests != failedBefore)
            *failure = !c.Connected && !c.LastFailure.isEmpty()
                           ? u"запрос не выполнен: "_s + c.LastFailure
                           : u"сервер отказал в запросе"_s;
        else if (code.isEmpty())
            *failure = u"сервер не подтвердил отправку"_s;
        else
            *failure = u"сервер ответил кодом "_s + code.left(16);
    }
    return false;
}

void DeleteServerMessage(RequestChannel &channel, qint32 number) {
    GameRequest(channel, u"dm="_s + QString::number(number));
}
