// The chat's line decoder, line buffer, line handler and user list on arbitrary bytes. The
// first byte chooses where the rest is cut into arrivals, so lines and CR LF pairs are split
// at every kind of point. Every line is also decoded on its own, and must come back whole
// from its parts; every change of the user list is checked against a plain sorted list and
// against a copy kept only from the rows the list reports.
#include "FuzzSupport.h"

#include "chat/ChatModule.h"
#include "chat/ChatState.h"
#include "chat/ChatStatePanel.h"
#include "chat/ChatUserList.h"
#include "chat/ChatView.h"
#include "chat/IrcMessage.h"

#include <algorithm>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

void CheckDecoded(QStringView line) {
    const IrcMessage m = DecodeIrcLine(line);
    FUZZ_CHECK(m.HasPrefix == line.startsWith(u':'));
    FUZZ_CHECK(m.HasPrefix || m.Prefix.isEmpty());
    FUZZ_CHECK(m.Nick == NickOf(m.Prefix));
    FUZZ_CHECK(!m.Prefix.contains(u' ') && !m.Command.contains(u' '));
    for (const QString &p : m.Params)
        FUZZ_CHECK(!p.contains(u' ') && !p.startsWith(u':'));
    FUZZ_CHECK(m.HasTrailing || m.Trailing.isEmpty());
    QStringList parts{m.Command};
    parts += m.Params;
    if (m.HasTrailing)
        parts.append(u':' + m.Trailing);
    const QString whole =
        (m.HasPrefix ? QString(u':' + m.Prefix + u' ') : QString()) + parts.join(u' ');
    // Only a prefix with nothing after it reads the same with and without a space.
    FUZZ_CHECK(whole == line || (whole == QString(line + u' ') && parts == QStringList{QString()}));
}

// The user list as a plain list box would keep it: sorted on every insertion, searched from
// the top.
class ReferenceUsers {
public:
    QStringList Items;

    void Load(const QString &text) {
        Items.clear();
        for (const QString &word : text.split(u' ')) {
            if (word.isEmpty())
                break;
            Insert(word);
        }
    }
    void Insert(const QString &item) {
        if (Items.size() >= ChatUserList::MaxUsers)
            return;
        Items.insert(std::upper_bound(Items.begin(), Items.end(), item,
                                      [](const QString &a, const QString &b) {
                                          const int c = a.compare(b, Qt::CaseInsensitive);
                                          return c != 0 ? c < 0 : a < b;
                                      }),
                     item);
    }
    qsizetype Find(const QString &name) const {
        for (qsizetype i = 0; i < Items.size(); ++i)
            if (ChatUserList::BareName(Items.at(i)).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    void Delete(const QString &name) {
        if (const qsizetype i = Find(name); i >= 0)
            Items.removeAt(i);
    }
    void Rename(const QString &from, const QString &to) {
        const qsizetype i = Find(from);
        if (i < 0)
            return;
        const QString item = Items.takeAt(i);
        Insert(item.startsWith(u'@') || item.startsWith(u'+') ? QString(item.left(1) + to) : to);
    }
    void Mode(const QString &nick, const QString &mode) {
        const qsizetype i = Find(nick);
        if (i < 0)
            return;
        const QString item = Items.at(i), bare = ChatUserList::BareName(item), m = mode.toUpper();
        const bool op = item.startsWith(u'@');
        if (m == u"+O"_s || m == u"-O"_s || (!op && (m == u"+V"_s || m == u"-V"_s))) {
            Items.removeAt(i);
            Insert(m == u"+O"_s   ? QString(u'@' + bare)
                   : m == u"+V"_s ? QString(u'+' + bare)
                                  : bare);
        }
    }
};

// Keeps a copy of the list from the rows it reports, as a view does.
class RowMirror : public ChatUserList::Observer {
public:
    explicit RowMirror(const ChatUserList &users) : m_users(users) {}
    QStringList Items;

    void BeforeInsert(qsizetype row) override { m_row = row; }
    void AfterInsert() override {
        FUZZ_CHECK(m_row >= 0 && m_row <= Items.size());
        Items.insert(m_row, m_users.At(m_row));
    }
    void BeforeRemove(qsizetype row) override {
        FUZZ_CHECK(row >= 0 && row < Items.size());
        Items.removeAt(row);
    }
    void AfterRemove() override {}
    void BeforeReset() override {}
    void AfterReset() override { Items = m_users.Items(); }

private:
    const ChatUserList &m_users;
    qsizetype m_row = -1;
};

class Panel : public ChatStatePanel {
public:
    explicit Panel(ChatState &state) : ChatStatePanel(state), m_mirror(state.Users) {
        state.Users.SetObserver(&m_mirror);
    }
    ~Panel() override { m_state.Users.SetObserver(nullptr); }

    void sSendTextToServer(const QString &text) override {
        // Whatever a peer sent, the client writes whole single lines.
        FUZZ_CHECK(text.endsWith(ChatLineBreak) && text.count(u'\r') == 1 &&
                   text.count(u'\n') == 1);
    }
    void AppendChatText(const QString &text) override {
        ChatStatePanel::AppendChatText(text);
        const ChatLineStyle style = ReadChatLineStyle(m_state.History.Lines().last());
        WrapChatLine(style.Body, ChatLineLength(300));
    }
    void sLoadUserList(const QString &text) override {
        ChatStatePanel::sLoadUserList(text);
        m_reference.Load(text);
        Check();
    }
    void sAddIRCUser(const QString &nick) override {
        ChatStatePanel::sAddIRCUser(nick);
        m_reference.Insert(nick);
        Check();
    }
    void sDeleteIRCUser(const QString &nick) override {
        ChatStatePanel::sDeleteIRCUser(nick);
        m_reference.Delete(nick);
        Check();
    }
    void sRenameUser(const QString &from, const QString &to) override {
        ChatStatePanel::sRenameUser(from, to);
        m_reference.Rename(from, to);
        Check();
    }
    void sChangeMode(const QString &nick, const QString &mode) override {
        ChatStatePanel::sChangeMode(nick, mode);
        m_reference.Mode(nick, mode);
        Check();
    }

private:
    void Check() const {
        const QStringList items = m_state.Users.Items();
        FUZZ_CHECK(items == m_reference.Items);
        FUZZ_CHECK(items == m_mirror.Items);
    }

    ReferenceUsers m_reference;
    RowMirror m_mirror;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const QString stream =
        DecodeCp1251(QByteArrayView(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    for (QStringView line : QStringView(stream).split(ChatLineBreak))
        CheckDecoded(line);

    fuzz::StillClock clock;
    ChatState state;
    Panel panel(state);
    ChatModule module(state, panel, clock, [] { return qint64(0); });
    quint32 cuts = data[0] * 2654435761u + 1;
    qsizetype at = 0;
    while (at < stream.size()) {
        cuts ^= cuts << 13;
        cuts ^= cuts >> 17;
        cuts ^= cuts << 5;
        const qsizetype length = qMin<qsizetype>(stream.size() - at, 1 + cuts % 40);
        module.ReceiveChatData(stream.mid(at, length));
        FUZZ_CHECK(state.ChatReceiveBuffer.size() <= ChatModule::MaxLineLength);
        at += length;
    }
    return 0;
}
