#include "history/ui/frmHistory.h"

#include <QChart>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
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
