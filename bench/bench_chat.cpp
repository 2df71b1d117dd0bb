// Adding one line to the chat view and redrawing it, with 10 and with 100 000 lines of
// history: the cost must not grow with the history. "Kept" holds every line (a history
// allowed to grow that far); "Trimmed" is the view as it runs, which keeps the newest 32767
// lines, so each new line there also drops the oldest.

#include "chat/ChatHistory.h"
#include "chat/ChatModule.h"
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

} // namespace

BENCHMARK(BM_ChatAppendKept)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatAppendTrimmed)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
