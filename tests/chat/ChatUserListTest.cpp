#include "chat/ChatUserList.h"

#include "chat/ChatUserListModel.h"

#include "ChatFakes.h"

#include <QPersistentModelIndex>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

TEST(ChatUserListTest, each_operation_takes_the_first_in_list_order_of_every_case_and_mark) {
    ChatUserList list = ListOf(u"bob Bob @bob +bob @+BOB ++bob"_s);
    EXPECT_EQ(list.Items(),
              QStringList({u"++bob"_s, u"+bob"_s, u"@+BOB"_s, u"@bob"_s, u"Bob"_s, u"bob"_s}));
    const QStringList after[] = {
        {u"++bob"_s, u"@+BOB"_s, u"@bob"_s, u"Bob"_s, u"bob"_s},
        {u"++bob"_s, u"@bob"_s, u"Bob"_s, u"bob"_s},
        {u"++bob"_s, u"Bob"_s, u"bob"_s},
        {u"++bob"_s, u"bob"_s},
        {u"++bob"_s},
        {u"++bob"_s},
    };
    for (const QStringList &expected : after) {
        list.sDeleteIRCUser(u"BOB"_s);
        EXPECT_EQ(list.Items(), expected);
    }
    list.sRenameUser(u"+BOB"_s, u"Ann"_s);
    EXPECT_EQ(list.Items(), QStringList({u"+Ann"_s})) << "the bare name of ++bob is +bob";
    list.sChangeMode(u"ann"_s, u"+o"_s);
    list.sAddIRCUser(u"ANN"_s);
    list.sAddIRCUser(u"ann"_s);
    list.sChangeMode(u"aNN"_s, u"-o"_s);
    EXPECT_EQ(list.Items(), QStringList({u"ANN"_s, u"Ann"_s, u"ann"_s}))
        << "the operator is the first of the three";
}

TEST(ChatUserListTest, keeps_a_churning_channel_in_the_order_of_a_sorted_list) {
    // The reference: a plain list sorted the way the panel's list box sorts, searched from
    // its top.
    ChatUserList list;
    QStringList reference;
    const QString marks[] = {QString(), u"@"_s, u"+"_s};
    for (int i = 0; i < 3000; ++i) {
        QString nick = u"%1u%2"_s.arg(marks[i % 3]).arg(i * 7 % 500);
        if (i % 4 == 0)
            nick = nick.toUpper();
        list.sAddIRCUser(nick);
        reference.append(nick);
    }
    std::stable_sort(reference.begin(), reference.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    ASSERT_EQ(list.Items(), reference);
    for (int i = 0; i < 1000; ++i) {
        const QString name = u"U%1"_s.arg(i * 3 % 500);
        const auto first = std::find_if(reference.begin(), reference.end(), [&](const QString &s) {
            return ChatUserList::BareName(s).compare(name, Qt::CaseInsensitive) == 0;
        });
        if (first != reference.end())
            reference.erase(first);
        list.sDeleteIRCUser(name);
    }
    EXPECT_EQ(list.Items(), reference);
}

TEST(ChatUserListTest, a_model_over_the_list_passes_on_every_change_at_its_row) {
    ChatUserList list;
    ChatUserListModel model(list);
    // A copy kept only from the model's signals, as a view keeps its rows.
    QStringList mirror;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex &, int first, int last) {
                         ASSERT_EQ(first, last);
                         mirror.insert(first, model.index(first, 0).data().toString());
                     });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex &, int first, int last) {
                         ASSERT_EQ(first, last);
                         mirror.removeAt(first);
                     });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { mirror = RowsOf(model); });
    list.sLoadUserList(u"carl @Ann +Bob"_s);
    const QPersistentModelIndex carl = model.index(2, 0);
    const std::function<void()> steps[] = {
        [&] { list.sAddIRCUser(u"dave"_s); },         [&] { list.sAddIRCUser(u"Aaron"_s); },
        [&] { list.sChangeMode(u"bob"_s, u"+o"_s); }, [&] { list.sRenameUser(u"ann"_s, u"Zoe"_s); },
        [&] { list.sDeleteIRCUser(u"AARON"_s); },     [&] { list.sDeleteIRCUser(u"nobody"_s); },
    };
    for (const auto &step : steps) {
        step();
        ASSERT_EQ(mirror, list.Items());
        EXPECT_EQ(carl.data().toString(), u"carl"_s) << "a kept row follows its user";
    }
    EXPECT_EQ(list.Items(), QStringList({u"@Bob"_s, u"@Zoe"_s, u"carl"_s, u"dave"_s}));
    list.sLoadUserList(u"x y"_s);
    EXPECT_EQ(mirror, QStringList({u"x"_s, u"y"_s}));
}
