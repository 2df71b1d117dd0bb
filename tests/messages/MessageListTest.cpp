#include "messages/MessageList.h"
#include "app/AppState.h"
#include "base/Cp1251.h"
#include "base/FieldLimits.h"
#include "support/FakeClock.h"
#include "support/HostileText.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray bytesOf(const QString &text) {
    return EncodeCp1251(text);
}

TEST(MessageListTest, reads_records_by_field_position) {
    struct Case {
        QString file;
        std::vector<c_MessageIndexs> records;
    };
    const Case cases[] = {
        {u"body\0date\0"
         "17\0Ann\0Тема\r\n"_s.replace(u'\u0000', QChar(0)),
         {{17, u"Ann"_s, u"date"_s, u"Тема"_s, u"body"_s}}},
        // Fewer fields keep the rest empty; extra fields are ignored; an empty line is an
        // empty record.
        {QString(u"b\0d\r\n\r\nb\0d\0x\0s\0t\0extra\r\n"_s),
         {{0, {}, u"d"_s, {}, u"b"_s}, {}, {0, u"s"_s, u"d"_s, u"t"_s, u"b"_s}}},
        // The last record without its CR LF is lost.
        {QString(u"a\0d\0"
                 "1\0s\0t\r\nb\0d\0"
                 "2\0s\0t"_s),
         {{1, u"s"_s, u"d"_s, u"t"_s, u"a"_s}}},
        {QString(u"a\0d\0"
                 "1\0s\0t"_s),
         {}},
        {QString(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const c_MessageCollection parsed = ParseMessageList(bytesOf(c.file));
        ASSERT_EQ(parsed.Count(), qint32(c.records.size()));
        for (qint32 i = 1; i <= parsed.Count(); ++i)
            EXPECT_EQ(parsed.Item(i), c.records[size_t(i - 1)]);
    }
}

TEST(MessageListTest, writes_records_byte_for_byte_and_reads_them_back) {
    c_MessageCollection messages;
    messages.Add({7, u"Ann"_s, u"01.03.2005 10:00:00"_s, u"Re: Флот"_s, u"Привет, мир. "_s});
    messages.Add({-3, u""_s, u""_s, u""_s, u""_s});
    messages.Add({7, u"Bob"_s, u"d"_s, u"s"_s, u"a\rb\nc"_s});
    const QByteArray bytes = MessageListBytes(messages);
    EXPECT_EQ(bytes, bytesOf(u"Привет, мир. \u0000"
                             "01.03.2005 10:00:00\u0000"
                             "7\u0000Ann\u0000Re: Флот\r\n"
                             u"\u0000\u0000-3\u0000\u0000\r\n"
                             u"a\rb\nc\u0000d\u00007\u0000Bob\u0000s\r\n"_s));
    EXPECT_EQ(ParseMessageList(bytes), messages);
    EXPECT_TRUE(MessageListBytes(c_MessageCollection()).isEmpty());
}

TEST(MessageListTest, a_field_with_nul_or_cr_lf_does_not_split_its_record) {
    c_MessageCollection messages;
    messages.Add({5, u"A\u0000nn"_s, u"d"_s, u"s"_s, u"line one\r\nline two"_s});
    messages.Add({6, u"B"_s, u"d"_s, u"s"_s, u"b"_s});
    const c_MessageCollection back = ParseMessageList(MessageListBytes(messages));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Item(1),
              (c_MessageIndexs{5, u"Ann"_s, u"d"_s, u"s"_s, u"line one. line two"_s}));
    EXPECT_EQ(back.Item(2), messages.Item(2));
}

TEST(MessageListTest, every_field_reads_back_cleaned_and_within_its_bound) {
    // Each text field holds every separator and control character and runs past its bound.
    const QString hostile = EveryControlAndSeparator();
    const c_MessageIndexs record{42, hostile + QString(100, u's'), hostile + QString(100, u'd'),
                                 hostile + QString(300, u't'), hostile + QString(70'000, u'b')};
    // Cut to the bound, without NULs, each CR LF as ". ".
    const auto cleaned = [](const QString &field, qsizetype limit) {
        QString kept = field.left(limit);
        kept.remove(QChar(0));
        return kept.replace(u"\r\n"_s, u". "_s);
    };
    c_MessageCollection messages;
    messages.Add(record);
    messages.Add({43, u"Bob"_s, u"d"_s, u"s"_s, u"b"_s});

    const QByteArray written = MessageListBytes(messages);
    const c_MessageCollection back = ParseMessageList(written);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Item(1),
              (c_MessageIndexs{42, cleaned(record.tMessageSender, FieldLimits::Nick),
                               cleaned(record.tMessageDate, FieldLimits::MessageDate),
                               cleaned(record.tMessageSub, FieldLimits::MessageSubject),
                               cleaned(record.tMassegaBody, FieldLimits::MessageBody)}));
    EXPECT_EQ(back.Item(1).tMassegaBody.size(), FieldLimits::MessageBody - 1);
    EXPECT_EQ(back.Item(2), messages.Item(2));
    EXPECT_EQ(MessageListBytes(back), written);
}

class MessageListFileTest : public ::testing::Test {
protected:
    MessageListFileTest() : state(clock, prompts) { state.DataFolder = dir.path() + u'/'; }
    QString path() const { return state.DataFolder + MessageListFileName; }

    QTemporaryDir dir;
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
};

TEST_F(MessageListFileTest, the_archive_saved_at_close_is_read_at_start) {
    state.MessageStore.Add({2, u"Ann"_s, u"d"_s, u"s"_s, u"b"_s});
    state.MessageStore.Add({1, u"Bob"_s, u"e"_s, u"t"_s, u"c"_s});
    const c_MessageCollection saved = state.MessageStore;
    SaveMessageList(state, state.settings());
    state.MessageStore = c_MessageCollection();
    LoadMessageList(state, state.settings());
    EXPECT_EQ(state.MessageStore, saved);
    EXPECT_TRUE(prompts.Boxes.empty() && prompts.Reports.empty());
}

TEST_F(MessageListFileTest, a_missing_file_gives_an_empty_store) {
    state.MessageStore.Add({1, {}, {}, {}, {}});
    LoadMessageList(state, state.settings());
    EXPECT_EQ(state.MessageStore.Count(), 0);
    SaveMessageList(state, state.settings());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().isEmpty());
}

TEST_F(MessageListFileTest, an_archive_too_big_to_read_is_not_overwritten_at_close) {
    constexpr qint64 size = qint64(300) << 20;
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size)); // sparse: no disk is spent on it
    }
    LoadMessageList(state, state.settings());
    EXPECT_EQ(state.MessageStore.Count(), 0);
    state.MessageStore.Add({1, u"a"_s, u"d"_s, u"s"_s, u"b"_s});
    SaveMessageList(state, state.settings());
    EXPECT_EQ(QFile(path()).size(), size);
}

} // namespace
