#include "chat/ChatUserList.h"

#include "ChatFakes.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

ChatUserList ListOf(const QString &names) {
    ChatUserList list;
    list.sLoadUserList(names);
    return list;
}

} // namespace

TEST(ChatUserListTest, loads_sorted_ignoring_case_and_stops_at_the_first_empty_word) {
    EXPECT_EQ(ListOf(u"carl @Ann +bob Dave"_s).Items(),
              QStringList({u"+bob"_s, u"@Ann"_s, u"carl"_s, u"Dave"_s}));
    EXPECT_EQ(ListOf(u"b a  c"_s).Items(), QStringList({u"a"_s, u"b"_s}));
    EXPECT_TRUE(ListOf(QString()).Items().isEmpty());
    ChatUserList list = ListOf(u"x y"_s);
    list.sLoadUserList(u"z"_s);
    EXPECT_EQ(list.Items(), QStringList({u"z"_s})) << "a names list replaces the old one";
}

TEST(ChatUserListTest, applies_modes_renames_and_removals_to_the_first_match) {
    const struct {
        QString op, nick, arg;
        QStringList after;
    } steps[] = {
        {u"mode"_s, u"Bob"_s, u"+O"_s, {u"@Ann"_s, u"@Bob"_s, u"carl"_s}},
        {u"mode"_s, u"Bob"_s, u"+V"_s, {u"@Ann"_s, u"@Bob"_s, u"carl"_s}},
        {u"rename"_s, u"ann"_s, u"Anna"_s, {u"@Anna"_s, u"@Bob"_s, u"carl"_s}},
        {u"mode"_s, u"CARL"_s, u"+v"_s, {u"+carl"_s, u"@Anna"_s, u"@Bob"_s}},
        {u"rename"_s, u"carl"_s, u"Zed"_s, {u"+Zed"_s, u"@Anna"_s, u"@Bob"_s}},
        {u"mode"_s, u"zed"_s, u"-v"_s, {u"@Anna"_s, u"@Bob"_s, u"Zed"_s}},
        {u"mode"_s, u"Anna"_s, u"-v"_s, {u"@Anna"_s, u"@Bob"_s, u"Zed"_s}},
        {u"mode"_s, u"Anna"_s, u"-o"_s, {u"@Bob"_s, u"Anna"_s, u"Zed"_s}},
        {u"mode"_s, u"Anna"_s, u"+b"_s, {u"@Bob"_s, u"Anna"_s, u"Zed"_s}},
        {u"mode"_s, u"nobody"_s, u"+o"_s, {u"@Bob"_s, u"Anna"_s, u"Zed"_s}},
        {u"delete"_s, u"BOB"_s, {}, {u"Anna"_s, u"Zed"_s}},
        {u"delete"_s, u"nobody"_s, {}, {u"Anna"_s, u"Zed"_s}},
        {u"rename"_s, u"nobody"_s, u"x"_s, {u"Anna"_s, u"Zed"_s}},
        {u"add"_s, u"bea"_s, {}, {u"Anna"_s, u"bea"_s, u"Zed"_s}},
    };
    ChatUserList list = ListOf(u"@Ann +Bob carl"_s);
    for (const auto &s : steps) {
        if (s.op == u"mode"_s)
            list.sChangeMode(s.nick, s.arg);
        else if (s.op == u"rename"_s)
            list.sRenameUser(s.nick, s.arg);
        else if (s.op == u"delete"_s)
            list.sDeleteIRCUser(s.nick);
        else
            list.sAddIRCUser(s.nick);
        EXPECT_EQ(list.Items(), s.after)
            << QString(s.op + u" "_s + s.nick + u" "_s + s.arg).toStdString();
    }
}

TEST(ChatUserListTest, a_server_cannot_grow_the_list_without_bound) {
    ChatUserList list;
    for (int i = 0; i < ChatUserList::MaxUsers + 50; ++i)
        list.sAddIRCUser(u"u%1"_s.arg(i));
    EXPECT_EQ(list.Items().size(), ChatUserList::MaxUsers);
}

TEST(ChatUserListTest, clicking_a_user_addresses_the_input_to_them) {
    const struct {
        QString item, input, result;
    } cases[] = {
        {u"@Ann"_s, u"/MSG bob hi"_s, u"/MSG Ann hi"_s},
        {u"+Bob"_s, u"/msg ann hello there"_s, u"/MSG Bob hello there"_s},
        {u"carl"_s, u"good day"_s, u"/MSG carl good day"_s},
        {u"carl"_s, QString(), u"/MSG carl "_s},
        {u"@+x"_s, u"/MSGhi"_s, u"/MSG x /MSGhi"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageToUserText(c.item, c.input), c.result) << c.input.toStdString();
}
