#include "chat/ChatHistory.h"

#include "ChatFakes.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// The lines of a text as the view defines them, rebuilt from scratch.
QStringList ReferenceLines(QString text) {
    while (text.endsWith(u"\r\n"_s))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(u"\r\n"_s);
}

} // namespace

TEST(ChatHistoryTest, appending_gives_the_lines_of_the_whole_text) {
    std::mt19937 random(7);
    const QString alphabet = u"ab \r\n"_s;
    for (int round = 0; round < 200; ++round) {
        ChatHistory history;
        QString whole;
        if (round % 3 == 0) {
            whole = u"x\r\n\r\n"_s;
            history.SetText(whole);
        }
        for (int step = 0; step < 12; ++step) {
            QString piece;
            for (int i = int(random() % 6); i > 0; --i)
                piece += alphabet.at(int(random() % alphabet.size()));
            history.Append(piece);
            whole += piece;
            ASSERT_EQ(history.Lines(), ReferenceLines(whole)) << whole.toStdString();
            ASSERT_EQ(history.Text(), whole);
        }
    }
}

TEST(ChatHistoryTest, trailing_breaks_make_no_empty_lines) {
    ChatHistory history;
    history.SetText(u"one\r\ntwo\r\n\r\n\r\n"_s);
    EXPECT_EQ(history.Lines(), QStringList({u"one"_s, u"two"_s}));
    history.SetText(u"\r\n\r\n"_s);
    EXPECT_TRUE(history.Lines().isEmpty());
}

TEST(ChatHistoryTest, keeps_the_newest_lines_within_its_bounds) {
    ChatHistory history(3, 100);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(history.Append(u"line %1\r\n"_s.arg(i)), i <= 3 ? 0 : 1);
    EXPECT_EQ(history.Lines(), QStringList({u"line 3"_s, u"line 4"_s, u"line 5"_s}));
    EXPECT_EQ(history.Append(QString(90, u'x') + u"\r\n"_s), 2) << "the characters are bounded too";
    EXPECT_EQ(history.Lines(), QStringList({u"line 5"_s, QString(90, u'x')}));
    history.SetText(u"a\r\nb\r\nc\r\nd\r\n"_s);
    EXPECT_EQ(history.Lines(), QStringList({u"b"_s, u"c"_s, u"d"_s}));
    EXPECT_EQ(ChatHistory::MaxLines, 32767) << "the range of a 16-bit scroll bar";
}
