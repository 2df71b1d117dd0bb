#include "chat/ChatModule.h"

#include "base/AppInfo.h"
#include "base/Clock.h"
#include "chat/ChatPanelCalls.h"
#include "chat/ChatState.h"

#include <QHash>
#include <QVersionNumber>

#include <algorithm>
#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace {

// The numeric value of a reply code such as "001"; -1 for a word.
int NumericCommand(const QString &cmd) {
    if (cmd.isEmpty() || cmd.size() > 9)
        return -1;
    for (QChar c : cmd)
        if (c < u'0' || c > u'9')
            return -1;
    return cmd.toInt();
}

// The first `count` words after the command as the chat numbers a line's words: the middle
// parameters, then the trailing parameter's words, the first of them with its ":". Missing
// words are empty.
QStringList WordsAfterCommand(const IrcMessage &m, qsizetype count) {
    QStringList words;
    words.reserve(count);
    words += m.Params.mid(0, count);
    if (m.HasTrailing) {
        for (QStringView word : QStringView(m.Trailing).tokenize(u' ')) {
            if (words.size() == count)
                break;
            words.append(words.size() == m.Params.size() ? u':' + word : word.toString());
        }
    }
    words.resize(count);
    return words;
}

bool IsCtcp(const QString &trail) {
    return trail.startsWith(CtcpMarker) && trail.endsWith(CtcpMarker);
}

// The first word of a query and the text after its first space (the whole query without one).
QString FirstWord(const QString &q) {
    const qsizetype space = q.indexOf(u' ');
    return space < 0 ? q : q.left(space);
}
QString AfterFirstSpace(const QString &q) {
    const qsizetype space = q.indexOf(u' ');
    return space < 0 ? q : q.mid(space + 1);
}

qint64 SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// One line as the handlers read it. The chat numbers a line's words from the sender: w1 is
// the prefix, cmd the command, w3 to w5 the words after it. A line without a prefix starts
// one word earlier, so its command stands as w1 and its first parameter as cmd (that is how
// "NOTICE AUTH" reaches its own handler). The trail is the trailing parameter, or the whole
// line when there is none.
struct ChatModule::Event {
    explicit Event(const QString &text) : line(text), message(DecodeIrcLine(text)) {
        QStringList words = WordsAfterCommand(message, 4);
        if (message.HasPrefix) {
            w1 = message.Prefix;
            cmd = message.Command;
        } else {
            w1 = message.Command;
            cmd = words.takeFirst();
        }
        w3 = words.at(0);
        w4 = words.at(1);
        w5 = words.at(2);
        nick = message.HasPrefix ? message.Nick : NickOf(w1);
        trail = message.HasTrailing ? message.Trailing : line;
    }
    const QString &line;
    IrcMessage message;
    QString w1, cmd, w3, w4, w5, nick, trail;
};

qsizetype FindLineBreak(QStringView text, qsizetype from) {
    for (;;) {
        const qsizetype cr = text.indexOf(u'\r', from);
        if (cr < 0 || cr + 1 >= text.size())
            return -1;
        if (text.at(cr + 1) == u'\n')
            return cr;
        from = cr + 1;
    }
}

QString ChatStyleHeader(int red, int green, int blue, int bits, int backRed, int backGreen,
                        int backBlue) {
    QString header;
    header.reserve(8);
    for (int v : {1, red, green, blue, bits, backRed, backGreen, backBlue})
        header += QChar(char16_t(v & 0xFF));
    return header;
}

QString ClientVersionText() {
    const QVersionNumber v = QVersionNumber::fromString(AppVersion);
    return u"Torvek's Galvor Client %1.%2.%3"_s.arg(v.majorVersion())
        .arg(v.minorVersion())
        .arg(v.microVersion());
}

QString SkipFields(const QString &text, int n, QChar separator) {
    QStringView rest(text);
    for (int i = 1; i < n; ++i) {
        const qsizetype at = rest.indexOf(separator);
        if (at < 0)
            break;
        rest = rest.mid(at + 1);
    }
    return rest.toString();
}

QString WithoutControlCharacters(const QString &text) {
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 31; }))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() > 31)
            out += c;
    return out;
}

ChatModule::ChatModule(ChatState &state, ChatPanelCalls &panel, const Clock &clock,
                       std::function<qint64()> monotonicMs)
    : m_state(state), m_panel(panel), m_clock(clock),
      m_monotonicMs(monotonicMs ? std::move(monotonicMs) : std::function<qint64()>(SteadyMs)) {}

QString ChatModule::TimeText() const {
    return m_clock.LocalDateTime().time().toString(u"HH:mm:ss"_s);
}

void ChatModule::ClearReceiveBuffer() {
    m_state.ChatReceiveBuffer.clear();
    m_state.ReceiveOverflow = false;
    m_state.ReceiveEndedInCr = false;
}

void ChatModule::AppendPiece(QStringView piece) {
    QString &buffer = m_state.ChatReceiveBuffer;
    if (m_state.ReceiveOverflow || piece.isEmpty())
        return;
    const qsizetype room = MaxLineLength - buffer.size();
    if (piece.size() <= room) {
        buffer += piece;
    } else {
        buffer += piece.left(room);
        m_state.ReceiveOverflow = true;
    }
}

void ChatModule::CompleteLine() {
    const QString line = m_state.ChatReceiveBuffer;
    m_state.ChatReceiveBuffer.clear();
    m_state.ReceiveOverflow = false;
    if (line.isEmpty())
        return;
    // One bad line must not cost the rest of the arrival.
    try {
        HandleIrcLine(line);
    } catch (...) {
    }
}

void ChatModule::ReceiveChatData(const QString &text) {
    if (text.isEmpty())
        return;
    qsizetype start = 0;
    if (m_state.ReceiveEndedInCr && text.front() == u'\n') {
        // The CR LF was split between two arrivals; the CR is still in the buffer unless it
        // fell past the limit.
        if (!m_state.ReceiveOverflow && m_state.ChatReceiveBuffer.endsWith(u'\r'))
            m_state.ChatReceiveBuffer.chop(1);
        CompleteLine();
        start = 1;
    }
    for (;;) {
        const qsizetype end = FindLineBreak(text, start);
        if (end < 0) {
            AppendPiece(QStringView(text).mid(start));
            break;
        }
        AppendPiece(QStringView(text).mid(start, end - start));
        CompleteLine();
        start = end + 2;
    }
    m_state.ReceiveEndedInCr = text.endsWith(u'\r');
}

bool ChatModule::IsMe(const QString &nick) const {
    return nick.compare(m_state.ChatOwnNick, Qt::CaseInsensitive) == 0;
}

void ChatModule::AddChatLine(const QString &header, const QString &text) {
    m_panel.AppendChatText(header + WithoutControlCharacters(text) + ChatLineBreak);
}

ChatModule::Handler ChatModule::HandlerFor(const QString &cmd) {
    // Numeric replies by their value ("001" is 1), words in upper case.
    static const QHash<QString, Handler> handlers = {
        {u"1"_s, &ChatModule::Welcome},
        {u"AUTH"_s, &ChatModule::Auth},
        {u"JOIN"_s, &ChatModule::Join},
        {u"PART"_s, &ChatModule::Part},
        {u"KICK"_s, &ChatModule::Kick},
        {u"QUIT"_s, &ChatModule::Quit},
        {u"353"_s, &ChatModule::Names},
        {u"PRIVMSG"_s, &ChatModule::Privmsg},
        {u"NOTICE"_s, &ChatModule::Notice},
        {u"NICK"_s, &ChatModule::Nick},
        {u"MODE"_s, &ChatModule::Mode},
        // Server statistics and list ends: nothing to show.
        {u"2"_s, &ChatModule::Ignore},
        {u"3"_s, &ChatModule::Ignore},
        {u"4"_s, &ChatModule::Ignore},
        {u"5"_s, &ChatModule::Ignore},
        {u"250"_s, &ChatModule::Ignore},
        {u"251"_s, &ChatModule::Ignore},
        {u"252"_s, &ChatModule::Ignore},
        {u"254"_s, &ChatModule::Ignore},
        {u"255"_s, &ChatModule::Ignore},
        {u"265"_s, &ChatModule::Ignore},
        {u"266"_s, &ChatModule::Ignore},
        {u"333"_s, &ChatModule::Ignore},
        {u"366"_s, &ChatModule::Ignore},
        {u"375"_s, &ChatModule::Ignore},
        {u"332"_s, &ChatModule::Topic},
    };
    const int number = NumericCommand(cmd);
    return handlers.value(number >= 0 ? QString::number(number) : cmd.toUpper(),
                          &ChatModule::Other);
}

void ChatModule::HandleIrcLine(const QString &line) {
    const Event e(line);
    if (e.w1 == u"PING"_s) {
        // The keep-alive must come back with the server's own token, with or without a colon.
        const QString token =
            e.message.HasTrailing ? e.message.Trailing : SkipFields(line, 2, u' ');
        m_panel.sSendTextToServer(u"PONG :"_s + WithoutControlCharacters(token) + ChatLineBreak);
        return;
    }
    (this->*HandlerFor(e.cmd))(e);
}

void ChatModule::Welcome(const Event &e) {
    m_state.ChatOwnNick = e.w3;
}

void ChatModule::Auth(const Event &e) {
    AddChatLine(ChatStyle::Blue, e.trail);
}

void ChatModule::Join(const Event &e) {
    if (IsMe(e.nick)) {
        AddChatLine(ChatStyle::Red, u"* Вы вошли на канал "_s + e.trail);
    } else {
        AddChatLine(ChatStyle::Red, u"* "_s + e.nick + u" зашел на канал "_s + e.trail);
        m_panel.sAddIRCUser(e.nick);
    }
}

void ChatModule::Part(const Event &e) {
    if (IsMe(e.nick)) {
        AddChatLine(ChatStyle::Red, u"* Вы покинули канал "_s + e.w3);
        m_panel.sLoadUserList(QString());
    } else {
        AddChatLine(ChatStyle::Red, u"* "_s + e.nick + u" покинул канал "_s + e.w3);
        m_panel.sDeleteIRCUser(e.nick);
    }
}

void ChatModule::Kick(const Event &e) {
    if (!IsMe(e.w4)) {
        AddChatLine(ChatStyle::Red, u"* "_s + e.w4 + u" удален с канала "_s + e.w3 +
                                        u" пользователем "_s + e.nick + u" по причине: "_s +
                                        e.trail);
        m_panel.sDeleteIRCUser(e.w4);
    } else {
        AddChatLine(ChatStyle::Red, u"* "_s + e.nick + u" удалил вас с канала "_s + e.w3 +
                                        u" по причине: "_s + e.trail);
        m_panel.sLoadUserList(QString());
    }
}

void ChatModule::Quit(const Event &e) {
    if (IsMe(e.nick)) {
        AddChatLine(ChatStyle::Red, u"* Вы отключились от сервера"_s);
        m_panel.sLoadUserList(QString());
    } else {
        AddChatLine(ChatStyle::Red, u"* "_s + e.nick + u" отключился от сервера: "_s + e.trail);
        m_panel.sDeleteIRCUser(e.nick);
    }
}

void ChatModule::Names(const Event &e) {
    AddChatLine(ChatStyle::Red, u"* Список пользователей канала "_s + e.w5 + u" :"_s + e.trail);
    m_panel.sLoadUserList(e.trail);
}

void ChatModule::Privmsg(const Event &e) {
    const QString &nick = e.nick, &w3 = e.w3, &trail = e.trail;
    if (!IsCtcp(trail)) {
        if (IsMe(w3))
            AddChatLine(ChatStyle::Red,
                        u"["_s + TimeText() + u"] Приват: <"_s + nick + u"> "_s + trail);
        else
            AddChatLine(ChatStyle::None,
                        u"["_s + TimeText() + u"] <"_s + nick + u":"_s + w3 + u"> "_s + trail);
        if (MessageSaid)
            MessageSaid(nick, w3, trail);
        return;
    }
    // A lone marker has nothing between the markers: the line is dropped.
    if (trail.size() < 2)
        return;
    const QString q = trail.mid(1, trail.size() - 2);
    AddChatLine(ChatStyle::Red, u"["_s + TimeText() + u"] -> ["_s + nick + u"] "_s + q);
    const QString query = q.toUpper();
    const QString first = FirstWord(query);
    if (query == u"VERSION"_s) {
        Reply(nick, u"VERSION "_s + ClientVersionText());
    } else if (query == u"TIME"_s) {
        const QDateTime now = m_clock.LocalDateTime();
        Reply(nick, u"TIME "_s + now.time().toString(u"HH:mm:ss"_s) + u" "_s +
                        now.date().toString(u"MM-dd-yyyy"_s));
    } else if (first == u"PING"_s) {
        Reply(nick, u"PING "_s + AfterFirstSpace(q));
    } else if (first == u"FINGER"_s) {
        Reply(nick, u"FINGER Не тыч свой Finger куда попало а то откушу. Это клиент для игры "
                    u"Галвор"_s);
    }
}

void ChatModule::Notice(const Event &e) {
    const QString &nick = e.nick, &w3 = e.w3, &trail = e.trail;
    if (IsCtcp(trail)) {
        if (trail.size() < 2)
            return;
        const QString q = trail.mid(1, trail.size() - 2);
        AddChatLine(ChatStyle::Red, u"["_s + TimeText() + u"] -> ["_s + nick + u" "_s +
                                        FirstWord(q) + u" reply]: "_s + AfterFirstSpace(q));
    } else if (IsMe(w3)) {
        AddChatLine(ChatStyle::Blue, u"["_s + TimeText() + u"] -"_s + nick + u"- "_s + trail);
    } else {
        AddChatLine(ChatStyle::Blue,
                    u"["_s + TimeText() + u"] -"_s + nick + u":"_s + w3 + u"- "_s + trail);
    }
}

void ChatModule::Nick(const Event &e) {
    if (IsMe(e.nick))
        m_state.ChatOwnNick = e.trail;
    AddChatLine(ChatStyle::Blue,
                u"["_s + TimeText() + u"] * "_s + e.nick + u" сменил свой ник на "_s + e.trail);
    m_panel.sRenameUser(e.nick, e.trail);
}

void ChatModule::Mode(const Event &e) {
    AddChatLine(ChatStyle::Red, u"* "_s + e.nick + u" установил статус для "_s + e.w3 + u" "_s +
                                    e.w4 + u" "_s + e.w5);
    m_panel.sChangeMode(e.w5, e.w4);
}

void ChatModule::Topic(const Event &e) {
    AddChatLine(ChatStyle::Red, e.trail);
}

void ChatModule::Ignore(const Event &) {}

void ChatModule::Other(const Event &e) {
    // The message of the day is not shown, line by line.
    if (e.cmd != u"376"_s && e.cmd != u"372"_s)
        AddChatLine(ChatStyle::Blue, u"***"_s + SkipFields(e.line, 3, u' '));
}

void ChatModule::Reply(const QString &nick, const QString &body) {
    const qint64 now = m_monotonicMs();
    const std::optional<qint64> last = m_state.LastCtcpReply;
    if (last && now - *last < CtcpReplyInterval && now >= *last)
        return;
    m_state.LastCtcpReply = now;
    // A reply is one line: nothing the peer sent may end it early or start another command.
    m_panel.sSendTextToServer(u"NOTICE "_s + WithoutControlCharacters(nick) + u" :"_s + CtcpMarker +
                              WithoutControlCharacters(body) + CtcpMarker + ChatLineBreak);
}
