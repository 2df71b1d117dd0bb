#include "history/ui/frmStarHistory.h"

#include "history/HistoryStore.h"
#include "starmap/StarMapState.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

qint64 At(int hour, int minute) {
    return QDateTime(QDate(2026, 12, 15), QTime(hour, minute)).toSecsSinceEpoch();
}

StarRecord Star(qint32 number, const QString &name) {
    StarRecord s;
    s.Number = number;
    s.Name = name;
    return s;
}

class frmStarHistoryTest : public ::testing::Test {
protected:
    frmStarHistoryTest() : store(dir.filePath(u"history.sqlite"_s)) {
        map.StarList.Append(Star(57, u"Vega"_s));
        map.StarList.Append(Star(58, u"Deneb"_s));
        store.StoreStarScan(57, At(10, 0), u"p1=57:1:1:1:1:1:Вася:1:0"_s);
        store.StoreStarScan(57, At(12, 30), u"p1=57:1:1:1:1:1:Петя:1:0&p2=57:5:1:2:1:1::0:0"_s);
        store.StoreStarScan(58, At(11, 0), u"p1=58:2:1:1:1:1::1:0"_s);
    }
    QStringList Row(const frmStarHistory &window, int row) const {
        QStringList cells;
        for (int c = 0; c < window.lstScans->columnCount(); ++c)
            cells << window.lstScans->item(row, c)->text();
        return cells;
    }

    QTemporaryDir dir;
    HistoryStore store;
    StarMapState map;
};

} // namespace

TEST_F(frmStarHistoryTest, shows_the_scans_of_the_chosen_star_newest_first) {
    frmStarHistory window(store, map);
    EXPECT_EQ(window.windowTitle(), u"История звезды"_s);
    window.sShowStar(1);
    EXPECT_EQ(window.lblStar->text(), u"Vega (57)"_s);
    ASSERT_EQ(window.lstScans->rowCount(), 2);
    EXPECT_EQ(Row(window, 0), (QStringList{u"15.12.2026 12:30"_s, u"Петя"_s, u"1, 5"_s,
                                           u"планеты: +1; планета 1: Вася → Петя"_s}));
    EXPECT_EQ(Row(window, 1), (QStringList{u"15.12.2026 10:00"_s, u"Вася"_s, u"1"_s, u"—"_s}));
    EXPECT_EQ(window.lblStatus->text(), u"Сканов: 2."_s);

    // The same window shows another star in place of the first.
    window.sShowStar(2);
    EXPECT_EQ(window.lblStar->text(), u"Deneb (58)"_s);
    ASSERT_EQ(window.lstScans->rowCount(), 1);
    EXPECT_EQ(Row(window, 0), (QStringList{u"15.12.2026 11:00"_s, u"—"_s, u"2"_s, u"—"_s}));
}

TEST_F(frmStarHistoryTest, says_why_a_star_has_no_rows) {
    map.StarList.Append(Star(59, u"<b>Altair</b>"_s));
    frmStarHistory window(store, map);
    window.sShowStar(1);
    window.sShowStar(3); // never scanned
    EXPECT_EQ(window.lblStar->text(), u"<b>Altair</b> (59)"_s);
    EXPECT_EQ(window.lblStar->textFormat(), Qt::PlainText);
    EXPECT_EQ(window.lstScans->rowCount(), 0);
    EXPECT_TRUE(window.lblStatus->text().startsWith(u"Сканов этой звезды нет"_s));
    window.sShowStar(4); // past the catalogue
    EXPECT_EQ(window.lstScans->rowCount(), 0);
    EXPECT_EQ(window.lblStatus->text(), u"Звезда не выбрана."_s);

    const QString foreign = dir.filePath(u"notes.sqlite"_s);
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    HistoryStore damaged(foreign);
    frmStarHistory other(damaged, map);
    other.sShowStar(1);
    EXPECT_EQ(other.lstScans->rowCount(), 0);
    EXPECT_TRUE(other.lblStatus->text().startsWith(u"История недоступна: "_s))
        << other.lblStatus->text().toStdString();
}
