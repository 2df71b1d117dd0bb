#include "messages/MessageStore.h"
#include "app/AppState.h"
#include "support/FakeClock.h"
#include "support/FakeFace.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

class CountingFace : public StatusOnlyFace {
public:
    QList<qint32> Counts;
    void SetNewMessageCount(qint32 count) override { Counts << count; }
};

c_MessageIndexs message(qint32 number, const QString &sender, const QString &date,
                        const QString &subject, const QString &body) {
    return {number, sender, date, subject, body};
}

QList<qint32> numbers(const c_MessageCollection &messages) {
    QList<qint32> out;
    for (const c_MessageIndexs &m : messages)
        out << m.tMessageNumber;
    return out;
}

class MessageStoreTest : public ::testing::Test {
protected:
    MessageStoreTest() : state(clock, prompts), transport(InstallFakeTransport(state)) {
        auto face = std::make_unique<CountingFace>();
        this->face = face.get();
        state.WindowFace = std::move(face);
        state.MenRefresh = [this] {
            ++redraws;
        };
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &transport;
    CountingFace *face = nullptr;
    int redraws = 0;
};

TEST(MessagesAnswerTest, reads_headers_and_bodies) {
    struct Case {
        QString answer;
        std::vector<c_MessageIndexs> records;
    };
    const Case cases[] = {
        {u"er=0&ms=5#Ann#01.03.2005 10:00#Hi<#><b>Bold</b> text<#>"_s,
         {message(5, u"Ann"_s, u"01.03.2005 10:00"_s, u"Hi"_s, u"Bold text"_s)}},
        // A record may open the answer; text after the second "<#>" is ignored.
        {u"ms=7#Bob#d#s<#>body<#>tail&ms=8#C#e#t<#>only one mark"_s,
         {message(7, u"Bob"_s, u"d"_s, u"s"_s, u"body"_s),
          message(8, u"C"_s, u"e"_s, u"t"_s, u"only one mark"_s)}},
        // No "<#>": an empty body; a two-field header: empty date and subject.
        {u"&ms=9#Dan"_s, {message(9, u"Dan"_s, {}, {}, {})}},
        // The subject ends at its first "#"; a number that does not lead reads 0.
        {u"&ms=10#E#d#a#b<#>x<#>&ms=x1#F#d#s<#>y<#>"_s,
         {message(10, u"E"_s, u"d"_s, u"a"_s, u"x"_s), message(0, u"F"_s, u"d"_s, u"s"_s, u"y"_s)}},
        {u"er=0&nl=1;2"_s, {}},
        {u""_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        const c_MessageCollection parsed = ParseMessagesAnswer(c.answer);
        ASSERT_EQ(parsed.Count(), qint32(c.records.size()));
        for (qint32 i = 1; i <= parsed.Count(); ++i)
            EXPECT_EQ(parsed.Item(i), c.records[size_t(i - 1)]);
    }
}

TEST_F(MessageStoreTest, new_records_go_in_front_with_the_last_of_the_answer_on_top) {
    transport.Route(u"&m="_s,
                    u"er=0&ms=5#a#d#s<#>five<#>&ms=6#b#d#s<#>six<#>&ms=7#c#d#s<#>seven<#>"_s);
    FetchMessages(state, state.Channel, u"5,6,7"_s);
    EXPECT_EQ(numbers(state.MessageStore), (QList<qint32>{7, 6, 5}));
    EXPECT_EQ(state.MessageStore.Item(1).tMassegaBody, u"seven"_s);
    EXPECT_EQ(prompts.Beeps, 1);
    EXPECT_EQ(redraws, 1);

    // The next fetch: a known number keeps its old place and text, the same number twice in
    // one answer gives two records, the old messages follow in their order.
    transport.Reset();
    transport.Route(u"&m="_s,
                    u"er=0&ms=9#x#d#s<#>nine<#>&ms=6#b#d#s<#>changed<#>&ms=9#x#d#s<#>nine<#>"_s);
    FetchMessages(state, state.Channel, u"9,6"_s);
    EXPECT_EQ(numbers(state.MessageStore), (QList<qint32>{9, 9, 7, 6, 5}));
    EXPECT_EQ(state.MessageStore.Item(4).tMassegaBody, u"six"_s);
}

TEST_F(MessageStoreTest, a_failed_fetch_leaves_the_store_and_still_beeps) {
    state.MessageStore.Add(message(1, u"a"_s, u"d"_s, u"s"_s, u"b"_s));
    FetchMessages(state, state.Channel, u"2"_s);
    EXPECT_EQ(numbers(state.MessageStore), QList<qint32>{1});
    EXPECT_EQ(prompts.Beeps, 1);
    EXPECT_EQ(redraws, 0);

    FetchMessages(state, state.Channel, QString());
    EXPECT_TRUE(transport.Calls.size() == 1 && prompts.Beeps == 1);
}

TEST_F(MessageStoreTest, an_unforced_single_request_waits_600_seconds_except_after_midnight) {
    transport.Route(u"&o7="_s, u"er=0&nl="_s);
    struct Step {
        float now;
        qint32 count;
        bool force;
        bool sent;
    };
    const Step steps[] = {
        {36000, 1, false, true},                           // the first request is always made
        {36100, 1, false, false},                          // within 600 s
        {36100, 1, true, true},                            // forced
        {36200, 2, false, true},                           // more than one message
        {36799, 1, false, false}, {36801, 1, false, true}, // more than 600 s after 36200
        {100, 1, false, true},                             // the clock passed midnight
    };
    size_t calls = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.now);
        clock.Seconds = s.now;
        RequestNewMessages(state, state.Channel, state.NewMessageCount, s.count, s.force);
        if (s.sent) {
            ++calls;
            EXPECT_EQ(state.MessagesCheckTime, s.now);
        }
        ASSERT_EQ(transport.Calls.size(), calls);
    }
    EXPECT_EQ(transport.GameParameters().at(2), u"o7=2"_s);
}

TEST_F(MessageStoreTest, a_request_clears_the_new_message_count_and_fetches_the_list) {
    state.NewMessageCount = 4;
    transport.Route(u"&o7="_s, u"er=0&nl=12;13;&x=1"_s);
    transport.Route(u"&m="_s, u"er=0&ms=12#a#d#s<#>b<#>"_s);
    RequestNewMessages(state, state.Channel, state.NewMessageCount, 3, true);
    EXPECT_EQ(transport.GameParameters(), (QStringList{u"o7=3"_s, u"m=12;13;"_s}));
    EXPECT_EQ(face->Counts, QList<qint32>{0});
    EXPECT_EQ(state.NewMessageCount, 0);
    EXPECT_EQ(numbers(state.MessageStore), QList<qint32>{12});

    // A failed request still counts as seen and as made.
    transport.Reset();
    clock.Advance(5);
    RequestNewMessages(state, state.Channel, state.NewMessageCount, 1, true);
    EXPECT_EQ(face->Counts, (QList<qint32>{0, 0}));
    EXPECT_EQ(state.MessagesCheckTime, clock.Seconds);
    EXPECT_EQ(transport.Calls.size(), 1u);
}

// "a<sep>b<sep>…" for the numbers from..to, in that order, with a final separator or not.
QString numberList(int from, int to, QChar separator, bool terminated) {
    QStringList numbers;
    for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1)
        numbers << QString::number(n);
    return numbers.join(separator) + (terminated ? QString(separator) : QString());
}

TEST(MessageFetchListsTest, a_long_list_becomes_batches_of_the_newest_oldest_batch_first) {
    struct Case {
        const char *Name;
        QString List;
        QStringList Requests;
    };
    const QString hundred = numberList(1, 100, u';', true);
    const Case cases[] = {
        {"a short list goes as it stands", u"12;13;"_s, {u"12;13;"_s}},
        {"whatever its separators", u"#;:мусор"_s, {u"#;:мусор"_s}},
        {"a hundred numbers are one request", hundred, {hundred}},
        {"101 numbers are two",
         numberList(1, 101, u';', true),
         {u"1;"_s, numberList(101, 2, u';', true)}},
        {"an odd separator becomes a comma",
         numberList(1, 150, u'#', false),
         {numberList(50, 1, u',', false), numberList(150, 51, u',', false)}},
        // Duplicates once; a digit run longer than a number is dropped.
        {"each number once",
         numberList(1, 100, u',', true) + numberList(1, 100, u',', true) + u"12345678901,"_s,
         {numberList(100, 1, u',', true)}},
        {"at most a thousand, the newest",
         numberList(1, 5000, u',', false),
         {numberList(4100, 4001, u',', false), numberList(4200, 4101, u',', false),
          numberList(4300, 4201, u',', false), numberList(4400, 4301, u',', false),
          numberList(4500, 4401, u',', false), numberList(4600, 4501, u',', false),
          numberList(4700, 4601, u',', false), numberList(4800, 4701, u',', false),
          numberList(4900, 4801, u',', false), numberList(5000, 4901, u',', false)}},
        {"nothing but separators asks for nothing", QString(5000, u','), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MessageFetchLists(c.List), c.Requests);
    }
}

TEST_F(MessageStoreTest, a_fetch_in_batches_stores_what_one_fetch_would) {
    // The server answers the records asked for, oldest first.
    transport.Route(u"&m="_s, [](const QString &url) {
        static const QRegularExpression number(u"\\d+"_s);
        QList<int> asked;
        auto it = number.globalMatch(url.mid(url.indexOf(u"&m="_s)));
        while (it.hasNext())
            asked << it.next().captured().toInt();
        std::sort(asked.begin(), asked.end());
        QString answer = u"er=0"_s;
        for (int n : asked)
            answer += u"&ms=%1#a#d#s<#>b%1<#>"_s.arg(n);
        return answer;
    });
    state.MessageStore.Add(message(1000, u"old"_s, u"d"_s, u"s"_s, u"b"_s));
    FetchMessages(state, state.Channel, numberList(1, 250, u',', false));

    QList<qint32> expected;
    for (int n = 250; n >= 1; --n)
        expected << n;
    expected << 1000;
    EXPECT_EQ(numbers(state.MessageStore), expected);
    EXPECT_EQ(transport.GameParameters(),
              (QStringList{u"m="_s + numberList(50, 1, u',', false),
                           u"m="_s + numberList(150, 51, u',', false),
                           u"m="_s + numberList(250, 151, u',', false)}));
    EXPECT_EQ(prompts.Beeps, 1);
    EXPECT_EQ(redraws, 1);

    // A failed request ends the fetch; the batches before it stay.
    transport.Reset();
    int calls = 0;
    transport.Route(u"&m="_s, [&calls](const QString &) {
        return ++calls == 1 ? u"er=0&ms=2001#a#d#s<#>b<#>"_s : QString();
    });
    FetchMessages(state, state.Channel, numberList(2001, 2300, u',', false));
    EXPECT_EQ(transport.GameParameters().size(), 2);
    EXPECT_EQ(state.MessageStore.Item(1).tMessageNumber, 2001);
    EXPECT_EQ(state.MessageStore.Count(), 252);
}

TEST_F(MessageStoreTest, sending_succeeds_only_on_exactly_one) {
    struct Case {
        QString answer;
        bool sent;
    };
    const Case cases[] = {{u"er=0&nm=1"_s, true},    {u"er=0&nm=1.0"_s, true},
                          {u"er=0&nm=0"_s, false},   {u"er=0&nm=2"_s, false},
                          {u"er=0&nm=1.5"_s, false}, {u""_s, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        transport.Reset();
        transport.Route(u"&nm="_s, c.answer);
        EXPECT_EQ(SendGameMessage(state.Channel, u"Bob:s<:>t<:>"_s), c.sent);
        EXPECT_EQ(transport.GameParameters(), QStringList{u"nm=Bob:s<:>t<:>"_s});
    }
}

TEST_F(MessageStoreTest, deleting_asks_the_server_and_keeps_the_store) {
    state.MessageStore.Add(message(42, u"a"_s, u"d"_s, u"s"_s, u"b"_s));
    DeleteServerMessage(state.Channel, 42);
    EXPECT_EQ(transport.GameParameters(), QStringList{u"dm=42"_s});
    EXPECT_EQ(state.MessageStore.Count(), 1);
}

TEST(IsMessageKnownTest, finds_a_number_in_a_collection) {
    c_MessageCollection messages;
    messages.Add(message(3, {}, {}, {}, {}));
    EXPECT_TRUE(IsMessageKnown(3, &messages));
    EXPECT_FALSE(IsMessageKnown(4, &messages));
    EXPECT_FALSE(IsMessageKnown(3, nullptr));
}

} // namespace
