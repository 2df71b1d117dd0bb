// The chat's line buffer and line handler on arbitrary bytes. The first byte chooses where
// the rest is cut into arrivals, so lines and CR LF pairs are split at every kind of point.
#include "app/Clock.h"
#include "app/Cp1251.h"
#include "chat/ChatHistory.h"
#include "chat/ChatModule.h"
#include "chat/ChatPanelCalls.h"
#include "chat/ChatState.h"
#include "chat/ChatUserList.h"
#include "chat/ChatView.h"

#include <cstdint>
#include <cstdlib>

namespace {

class StillClock : public Clock {
public:
    float Now() const override { return 36000.0f; }
    int DayOfMonth() const override { return 15; }
    QDateTime LocalDateTime() const override {
        return QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0));
    }
};

class Panel : public ChatPanelCalls {
public:
    ChatHistory History;
    ChatUserList Users;

    void sSendTextToServer(const QString &text) override {
        // Whatever a peer sent, the client writes whole single lines.
        if (!text.endsWith(ChatLineBreak) || text.count(u'\r') != 1 || text.count(u'\n') != 1)
            std::abort();
    }
    void AppendChatText(const QString &text) override {
        History.Append(text);
        const ChatLineStyle style = ReadChatLineStyle(History.Lines().last());
        WrapChatLine(style.Body, ChatLineLength(300));
    }
    void sLoadUserList(const QString &text) override { Users.sLoadUserList(text); }
    void sAddIRCUser(const QString &nick) override { Users.sAddIRCUser(nick); }
    void sDeleteIRCUser(const QString &nick) override { Users.sDeleteIRCUser(nick); }
    void sRenameUser(const QString &from, const QString &to) override {
        Users.sRenameUser(from, to);
    }
    void sChangeMode(const QString &nick, const QString &mode) override {
        Users.sChangeMode(nick, mode);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    StillClock clock;
    Panel panel;
    ChatState state;
    ChatModule module(state, panel, clock, [] { return qint64(0); });
    quint32 cuts = data[0] * 2654435761u + 1;
    size_t at = 1;
    while (at < size) {
        cuts ^= cuts << 13;
        cuts ^= cuts >> 17;
        cuts ^= cuts << 5;
        const size_t length = qMin<size_t>(size - at, 1 + cuts % 40);
        module.ReceiveChatData(DecodeCp1251(
            QByteArrayView(reinterpret_cast<const char *>(data + at), qsizetype(length))));
        if (state.ChatReceiveBuffer.size() > ChatModule::MaxLineLength)
            std::abort();
        at += length;
    }
    return 0;
}
