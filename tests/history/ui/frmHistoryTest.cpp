#include "history/ui/frmHistory.h"

#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 Now = 1'800'000'000;

class frmHistoryTest : public ::testing::Test {
protected:
    frmHistoryTest() : store(dir.filePath(u"history.sqlite"_s)) {
        QList<HistorySnapshot> past;
        // Forty days, one snapshot a day: cr = day number, a planet from day 30 on.
        for (int day = 40; day >= 1; --day) {
            HistorySnapshot s;
            s.Taken = Now - day * 86400;
            s.Cr = 100 - day;
            s.Ic = 2 * (100 - day);
            if (day <= 10)
                s.Planets.append({1205, 3, u"Terra"_s, {day, 0, 0, 0, 0, 0}});
            past.append(s);
        }
        EXPECT_TRUE(store.StoreMany(past));
    }

    static QList<QPointF> Points(const QLineSeries *s) { return s->points(); }

    QTemporaryDir dir;
    HistoryStore store;
};

} // namespace

TEST_F(frmHistoryTest, the_series_hold_the_stored_values_of_the_chosen_period_and_figures) {
    frmHistory window(store, nullptr, nullptr, [] { return Now; });
    ASSERT_EQ(window.Series().size(), 1); // Cr, over the last week
    const QList<QPointF> week = Points(window.Series()[0]);
    ASSERT_EQ(week.size(), 7);
    EXPECT_EQ(week.first(), QPointF(double(Now - 7 * 86400) * 1000.0, 93));
    EXPECT_EQ(week.last().y(), 99);

    window.cmbPeriod->setCurrentIndex(3);                   // all time
    window.lstFigures->item(1)->setCheckState(Qt::Checked); // Ic; the change replots
    ASSERT_EQ(window.Series().size(), 2);
    EXPECT_EQ(window.Series()[0]->count(), 40);
    EXPECT_EQ(window.Series()[1]->name(), u"Ic"_s);
    EXPECT_EQ(window.Series()[1]->at(0).y(), 120);
    // Nearer to day 3 than to day 2 before now.
    window.ShowValuesAt(double(Now - 3 * 86400 + 3600) * 1000.0);
    EXPECT_EQ(window.lblValue->text(),
              QDateTime::fromSecsSinceEpoch(Now - 3 * 86400).toString(u"dd.MM.yyyy HH:mm"_s) +
                  u"   Cr: 97   Ic: 194"_s);

    ASSERT_EQ(window.cmbSubject->count(), 2);
    EXPECT_EQ(window.cmbSubject->itemText(1), u"Terra:3 (1205)"_s);
    window.cmbSubject->setCurrentIndex(1);
    window.Replot();
    ASSERT_EQ(window.Series().size(), 1);
    EXPECT_EQ(window.Series()[0]->name(), u"Параметр 1"_s);
    EXPECT_EQ(window.Series()[0]->count(), 10);
    EXPECT_EQ(window.Series()[0]->at(9).y(), 1);
}

TEST_F(frmHistoryTest, the_data_is_saved_as_csv_and_the_chart_as_png) {
    frmHistory window(store, nullptr, nullptr, [] { return Now; });
    window.cmbPeriod->setCurrentIndex(0); // the last day: one snapshot
    window.lstFigures->item(1)->setCheckState(Qt::Checked);
    const QString csv = window.CsvText();
    const QString day =
        QDateTime::fromSecsSinceEpoch(Now - 86400).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    EXPECT_EQ(csv, u"Время;Cr;Ic\r\n"_s + day + u";99;198\r\n"_s);

    ASSERT_TRUE(window.SaveCsv(dir.filePath(u"out.csv"_s)));
    QFile file(dir.filePath(u"out.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), csv);

    window.resize(600, 400);
    ASSERT_TRUE(window.SavePng(dir.filePath(u"out.png"_s)));
    EXPECT_FALSE(QImage(dir.filePath(u"out.png"_s)).isNull());
}

namespace {

struct Ticks {
    QString Format;  // every label is the tick's local time in this form
    QString Pattern; // and looks like this
    int Least;       // labels at least
    bool (*OnBoundary)(const QDateTime &);
};

bool wholeHour(const QDateTime &t) {
    return t.time().minute() == 0 && t.time().second() == 0;
}
bool midnight(const QDateTime &t) {
    return t.time() == QTime(0, 0);
}
bool firstOfMonth(const QDateTime &t) {
    return midnight(t) && t.date().day() == 1;
}

const Ticks Hours{u"HH:mm"_s, uR"(^\d\d:\d\d$)"_s, 5, wholeHour};
const Ticks Days{u"dd.MM"_s, uR"(^\d\d\.\d\d$)"_s, 5, midnight};
const Ticks Months{u"MM.yyyy"_s, uR"(^\d\d\.\d{4}$)"_s, 5, firstOfMonth};

// The labels are distinct, readable (at most nine), inside the range, in order, each on its
// boundary and naming its own time.
void ExpectTicks(const QList<TimeTick> &ticks, qint64 fromMs, qint64 toMs, const Ticks &kind) {
    EXPECT_GE(ticks.size(), kind.Least);
    EXPECT_LE(ticks.size(), 9);
    QStringList labels;
    for (const TimeTick &tick : ticks) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(tick.Ms);
        SCOPED_TRACE(tick.Label.toStdString());
        EXPECT_TRUE(QRegularExpression(kind.Pattern).match(tick.Label).hasMatch());
        EXPECT_EQ(tick.Label, at.toString(kind.Format));
        EXPECT_TRUE(kind.OnBoundary(at));
        EXPECT_GE(tick.Ms, fromMs);
        EXPECT_LE(tick.Ms, toMs);
        EXPECT_TRUE(labels.isEmpty() || ticks[labels.size() - 1].Ms < tick.Ms);
        labels << tick.Label;
    }
    EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size())
        << labels.join(u' ').toStdString();
}

} // namespace

TEST(TimeTicks, a_day_reads_in_hours_a_week_or_month_in_days_years_in_months) {
    const qint64 now = Now * 1000;
    const struct {
        qint64 spanMs;
        const Ticks &kind;
    } cases[] = {{5 * 3600'000LL, Hours},         {86400'000LL, Hours},
                 {7 * 86400'000LL, Days},         {30 * 86400'000LL, Days},
                 {120 * 86400'000LL, Days},       {2 * 365 * 86400'000LL, Months},
                 {40 * 365 * 86400'000LL, Months}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spanMs);
        ExpectTicks(frmHistory::TimeTicks(now - c.spanMs, now), now - c.spanMs, now, c.kind);
    }
    // Days with the clocks put forward or back (where the zone has such days).
    for (const QDate day : {QDate(2026, 3, 29), QDate(2026, 10, 25)}) {
        SCOPED_TRACE(day.toString().toStdString());
        const qint64 noon = QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch();
        ExpectTicks(frmHistory::TimeTicks(noon - 86400'000LL, noon), noon - 86400'000LL, noon,
                    Hours);
        ExpectTicks(frmHistory::TimeTicks(noon - 7 * 86400'000LL, noon), noon - 7 * 86400'000LL,
                    noon, Days);
    }
    // A week has a label for each day.
    EXPECT_GE(frmHistory::TimeTicks(now - 7 * 86400'000LL, now).size(), 7);
    EXPECT_TRUE(frmHistory::TimeTicks(now, now).isEmpty());
    EXPECT_TRUE(frmHistory::TimeTicks(now, now - 1).isEmpty());
}

TEST_F(frmHistoryTest, the_time_axis_spans_the_chosen_period_in_its_own_units) {
    frmHistory window(store, nullptr, nullptr, [] { return Now; });
    const struct {
        int period;
        qint64 seconds; // back from now; 0: from the first value
        const Ticks &kind;
    } cases[] = {{0, 86400, Hours}, {1, 7 * 86400, Days}, {2, 30 * 86400, Days}, {3, 0, Days}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period);
        window.cmbPeriod->setCurrentIndex(c.period);
        window.Replot();
        QCategoryAxis *axis = window.TimeAxis();
        ASSERT_NE(axis, nullptr);
        const qint64 from = (Now - (c.seconds > 0 ? c.seconds : 40 * 86400)) * 1000;
        EXPECT_EQ(axis->min(), double(from));
        EXPECT_EQ(axis->max(), double(Now * 1000));
        QList<TimeTick> ticks;
        for (const QString &label : axis->categoriesLabels())
            ticks.append({qint64(axis->endValue(label)), label});
        EXPECT_EQ(ticks, frmHistory::TimeTicks(from, Now * 1000));
        ExpectTicks(ticks, from, Now * 1000, c.kind);
    }
}

TEST_F(frmHistoryTest, a_week_of_one_day_of_values_still_reads_in_days) {
    QTemporaryDir fresh;
    HistoryStore today(fresh.filePath(u"history.sqlite"_s));
    QList<HistorySnapshot> hours;
    for (int h = 6; h >= 1; --h) {
        HistorySnapshot s;
        s.Taken = Now - h * 3600;
        s.Cr = 1000 + h;
        hours.append(s);
    }
    ASSERT_TRUE(today.StoreMany(hours));
    frmHistory window(today, nullptr, nullptr, [] { return Now; }); // opens on the week
    const QStringList labels = window.TimeAxis()->categoriesLabels();
    EXPECT_GE(labels.size(), 7);
    EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
    window.cmbPeriod->setCurrentIndex(3); // all time: the six hours, by the hour
    window.Replot();
    ExpectTicks(frmHistory::TimeTicks(qint64(window.TimeAxis()->min()), Now * 1000),
                qint64(window.TimeAxis()->min()), Now * 1000, Hours);
    EXPECT_EQ(window.TimeAxis()->min(), double((Now - 86400) * 1000));
}

TEST_F(frmHistoryTest, the_window_opens_centred_over_its_owner) {
    QWidget owner;
    owner.setGeometry(300, 200, 1000, 700);
    owner.show();
    auto *window = new frmHistory(store, &owner, nullptr, [] { return Now; });
    window->show();
    const QPoint offset = window->frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    EXPECT_TRUE(window->isWindow());
}
