// Adding one line to the chat view and redrawing it, with 10 and with 100 000 lines of
// history: the cost must not grow with the history. "Kept" holds every line (a history
// allowed to grow that far); "Trimmed" is the view as it runs, which keeps the newest 32767
// lines, so each new line there also drops the oldest.
//
// A flood of 10 000 and 100 000 joins through the protocol handler into the chat's state and
// the user list's model, per line: "Capped" is the list as the client runs it (at most
// ChatUserList::MaxUsers), "Uncapped" lets it hold every nick, so the list's own growth
// shows. "Churn" is a join, a nick change and a part (insert, rename, delete) in a channel
// of 1 000 to 100 000 users. None of them may grow much faster than the logarithm.

#include "BenchSupport.h"
#include "chat/ChatHistory.h"
#include "chat/ChatModule.h"
#include "chat/ChatState.h"
#include "chat/ChatStatePanel.h"
#include "chat/ChatUserListModel.h"
#include "chat/ChatView.h"
#include "components/QImageSurface.h"
#include "components/WindowCanvas.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Width = 800;
constexpr int Height = 600;

QString ChatLine(qint64 i) {
    // A mix of styled and plain lines, some long enough to wrap.
    const QString text =
        u"[10:00:00] <bob:#galvor> message %1 about the fleet near star %2"_s.arg(i).arg(i * 7 %
                                                                                         10007);
    return (i % 3 == 0 ? ChatStyle::Red : QString()) + (i % 5 == 0 ? text.repeated(3) : text) +
           ChatLineBreak;
}

void AppendAndRedraw(benchmark::State &state, qsizetype maxLines) {
    const qint64 history = state.range(0);
    ChatHistory lines(maxLines, qsizetype(1) << 30);
    for (qint64 i = 0; i < history; ++i)
        lines.Append(ChatLine(i));
    QImageSurface surface;
    WindowCanvas window;
    window.Resize(Width, Height);
    qint64 next = history;
    for (auto _ : state) {
        lines.Append(ChatLine(next++));
        const ChatDrawResult result =
            DrawChatLines(&surface, &window, lines.Lines(), Width, Height, 1, -1);
        benchmark::DoNotOptimize(result.Drawn);
    }
    state.counters["lines"] = double(lines.Count());
}

void BM_ChatAppendKept(benchmark::State &state) {
    AppendAndRedraw(state, 1 << 24);
}
void BM_ChatAppendTrimmed(benchmark::State &state) {
    AppendAndRedraw(state, ChatHistory::MaxLines);
}

// The handler, the state and the model as the panel has them, without the widgets.
struct ChatBench {
    explicit ChatBench(qsizetype maxUsers) : state(maxUsers) { state.ChatOwnNick = u"me"_s; }
    StillClock clock;
    ChatState state;
    ChatStatePanel panel{state};
    ChatUserListModel model{state.Users};
    ChatModule module{state, panel, clock, [] {
                          return qint64(0);
                      }};
};

void JoinFlood(benchmark::State &st, qsizetype maxUsers) {
    const qint64 joins = st.range(0);
    QString flood;
    for (qint64 i = 0; i < joins; ++i)
        flood += u":u%1!~user@198.51.100.7 JOIN :#galvor\r\n"_s.arg(i * 7919 % joins);
    // Arrivals of the size the panel's socket reads at most.
    constexpr qsizetype Arrival = 64 * 1024;
    for (auto _ : st) {
        ChatBench chat(maxUsers);
        for (qsizetype at = 0; at < flood.size(); at += Arrival)
            chat.module.ReceiveChatData(flood.mid(at, Arrival));
        benchmark::DoNotOptimize(chat.model.rowCount());
    }
    st.counters["per_line"] =
        benchmark::Counter(double(joins) * double(st.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ChatJoinFloodCapped(benchmark::State &st) {
    JoinFlood(st, ChatUserList::MaxUsers);
}
void BM_ChatJoinFloodUncapped(benchmark::State &st) {
    JoinFlood(st, qsizetype(1) << 30);
}

void BM_ChatUserChurn(benchmark::State &st) {
    const qint64 users = st.range(0);
    ChatBench chat(qsizetype(1) << 30);
    QString names;
    for (qint64 i = 0; i < users; ++i)
        names += u"u%1 "_s.arg(i);
    chat.module.HandleIrcLine(u":irc 353 me = #galvor :"_s + names);
    qint64 i = 0;
    for (auto _ : st) {
        const QString a = u"x%1"_s.arg(i), b = u"y%1"_s.arg(i);
        chat.module.HandleIrcLine(u":"_s + a + u"!u@h JOIN :#galvor"_s);
        chat.module.HandleIrcLine(u":"_s + a + u"!u@h NICK :"_s + b);
        chat.module.HandleIrcLine(u":"_s + b + u"!u@h PART #galvor"_s);
        ++i;
    }
    st.counters["users"] = double(chat.state.Users.Count());
    st.counters["per_line"] = benchmark::Counter(
        3.0 * double(st.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ChatAppendKept)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatAppendTrimmed)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatJoinFloodCapped)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatJoinFloodUncapped)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatUserChurn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
