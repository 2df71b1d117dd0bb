// Messages: redraw and wheel step of the message list (bounded by what is visible), loading
// "MessageList.txt" against decoding and splitting the same bytes, and MarkupToText on
// ordinary and hostile bodies of two sizes.

#include "BenchSupport.h"
#include "base/Cp1251.h"
#include "base/WheelSteps.h"
#include "messages/MessageList.h"
#include "messages/MessageTable.h"
#include "protocol/MarkupToText.h"

#include <QStringList>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

c_MessageCollection generatedMessages(int count) {
    const QString bodies[] = {
        u"Бой у звезды Вега. Ваш флот Гвардия встретил флот игрока Волна. Корабли 42, потери 7."_s,
        u"Привет! Предлагаю обмен: 6000 материалов на 260 гелия. Жду ответа."_s,
        u"Внимание! Альянс 3 собирает флоты у звезды Денеб (1020-470). Сбор через два часа, "
        u"все флоты с гиперприводом нужны у маяка, не опаздывайте."_s,
        u"Короткое."_s,
    };
    c_MessageCollection messages;
    messages.Reserve(count);
    for (int i = 0; i < count; ++i) {
        messages.Add({4000 + i, u"Игрок%1"_s.arg(i % 97),
                      u"%1.03.2005 10:%2:00"_s.arg(1 + i % 28).arg(i % 60), u"Тема %1"_s.arg(i),
                      bodies[i % 4]});
    }
    return messages;
}

// A list view 800 × 600 on the real drawing surface over a store of `count` messages.
struct TableFixture : DrawingBench {
    explicit TableFixture(int count) {
        state.MessageStore = generatedMessages(count);
        window.Resize(800, 600);
        table.Resize(800, 600);
    }
    MessageTable table{state, surface, &window};
};

void BM_MessageTable_Redraw(benchmark::State &state) {
    TableFixture f(int(state.range(0)));
    for (auto _ : state) {
        f.table.Refresh();
        benchmark::DoNotOptimize(f.window.Image.constBits());
    }
}
BENCHMARK(BM_MessageTable_Redraw)->Arg(50)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_MessageTable_WheelStep(benchmark::State &state) {
    TableFixture f(int(state.range(0)));
    // Down and back up in turn, in the middle of the store where both steps move.
    f.table.SetScrollValue(20);
    bool down = true;
    for (auto _ : state) {
        f.table.WheelStep(down ? WheelStep::Towards : WheelStep::Away);
        down = !down;
        benchmark::DoNotOptimize(f.window.Image.constBits());
    }
}
BENCHMARK(BM_MessageTable_WheelStep)->Arg(50)->Arg(10000)->Unit(benchmark::kMicrosecond);

const QByteArray &messageListBytes() {
    static const QByteArray bytes = MessageListBytes(generatedMessages(10000));
    return bytes;
}

void BM_Baseline_DecodeAndSplit_MessageList(benchmark::State &state) {
    const QByteArray &bytes = messageListBytes();
    for (auto _ : state) {
        const QString text = DecodeCp1251(bytes);
        qsizetype fields = 0;
        for (const QString &record : text.split(u"\r\n"_s)) {
            const QStringList parts = record.split(QChar(0));
            fields += parts.size();
            benchmark::DoNotOptimize(parts.constData());
        }
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Baseline_DecodeAndSplit_MessageList)->Unit(benchmark::kMillisecond);

void BM_LoadMessageList_BytesToRecords(benchmark::State &state) {
    const QByteArray &bytes = messageListBytes();
    for (auto _ : state) {
        const c_MessageCollection messages = ParseMessageList(bytes);
        if (messages.Count() != 10000)
            state.SkipWithError("wrong message count");
        benchmark::DoNotOptimize(&messages);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_LoadMessageList_BytesToRecords)->Unit(benchmark::kMillisecond);

// Bodies of `size` characters made of one repeated piece.
QString repeated(const QString &piece, qsizetype size) {
    QString text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    text.truncate(size);
    return text;
}

QString markupMix(int mix, qsizetype size) {
    switch (mix) {
    case 0: // the game's ordinary markup
        return repeated(u"<b>Бой у звезды Вега</b><br>Ваш флот <i>Гвардия</i> встретил флот. "
                        u"<table border=1><tr><th>Корабли</th><td align=right>42</td></tr></table>"
                        u"<a href=\"/i/star?n=5\">Вега (5)</a>:<hr style=\"height:1px\">"
                        u"<font color=red>Внимание!</font> &nbsp;"_s,
                        size);
    case 1: // openings that never close
        return repeated(u"<font"_s, size);
    case 2: // a link opening every few characters and one ">" at the very end
        return repeated(u"x<a href=\""_s, size - 1) + u'>';
    case 3: // removals that keep joining new openings of a higher kind together
        return repeated(u"<a hr<t<ta<font>ble >d >ef=\"q\">"_s, size);
    default: // fixed tags only
        return repeated(u"<br><b></b><i></i><u></u><th></th><tr><td></td></tr>"_s, size);
    }
}

void BM_MarkupToText(benchmark::State &state) {
    const QString text = markupMix(int(state.range(0)), qsizetype(state.range(1)));
    for (auto _ : state) {
        const QString plain = MarkupToText(text);
        benchmark::DoNotOptimize(plain.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_MarkupToText)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {512 * 1024, 1024 * 1024}})
    ->ArgNames({"mix", "chars"})
    ->Unit(benchmark::kMillisecond);

} // namespace
