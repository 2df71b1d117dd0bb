#include "timeline/TimelineModel.h"

#include <QItemSelectionModel>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime Ten(QDate(2026, 12, 15), QTime(10, 0, 0));

ComingEvent Event(const QString &key, double left, const QString &place = u"Terra"_s) {
    ComingEvent e;
    e.Kind = ComingEventKind::Construction;
    e.Key = key;
    e.SecondsLeft = left;
    e.Place = place;
    e.Item = u"Шахта"_s;
    return e;
}

// What the model told its views, one line per signal.
class Recorder {
public:
    explicit Recorder(TimelineModel &model) {
        QObject::connect(
            &model, &QAbstractItemModel::rowsInserted,
            [this](const QModelIndex &, int a, int b) { Log << u"insert %1-%2"_s.arg(a).arg(b); });
        QObject::connect(
            &model, &QAbstractItemModel::rowsRemoved,
            [this](const QModelIndex &, int a, int b) { Log << u"remove %1-%2"_s.arg(a).arg(b); });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex &, int a, int, const QModelIndex &, int to) {
                             Log << u"move %1>%2"_s.arg(a).arg(to);
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { Log << u"reset"_s; });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex &from, const QModelIndex &to) {
                             Log << u"changed %1-%2:%3-%4"_s.arg(from.row())
                                        .arg(to.row())
                                        .arg(from.column())
                                        .arg(to.column());
                         });
    }
    QStringList Take() { return std::exchange(Log, {}); }
    QStringList Log;
};

QStringList Keys(const TimelineModel &model) {
    QStringList keys;
    for (const TimelineRow &r : model.Rows())
        keys << r.Event.Key;
    return keys;
}

} // namespace

TEST(TimelineModelTest, the_first_update_puts_in_the_events_still_to_come_soonest_first) {
    TimelineModel model;
    Recorder recorder(model);
    model.Update({Event(u"A"_s, 3725), Event(u"B"_s, 0), Event(u"C"_s, -5), Event(u"D"_s, 90061)},
                 Ten);
    EXPECT_EQ(Keys(model), (QStringList{u"A"_s, u"D"_s}));
    EXPECT_EQ(recorder.Take(), (QStringList{u"insert 0-1"_s, u"changed 0-1:0-0"_s}));

    const auto text = [&](int row, int column) {
        return model.data(model.index(row, column)).toString();
    };
    EXPECT_EQ(text(0, TimelineModel::CountdownColumn), u"1:2:5"_s);
    EXPECT_EQ(text(0, TimelineModel::TimeColumn), u"11:02:05"_s);
    EXPECT_EQ(text(0, TimelineModel::PlaceColumn), u"Terra"_s);
    EXPECT_EQ(text(0, TimelineModel::EventColumn), u"Строительство: Шахта"_s);
    EXPECT_EQ(text(1, TimelineModel::CountdownColumn), u"1д 1:1:1"_s);
    EXPECT_EQ(text(1, TimelineModel::TimeColumn), u"завтра 11:01:01"_s);
    EXPECT_EQ(model.data(model.index(0, 0), TimelineModel::KeyRole).toString(), u"A"_s);
}

TEST(TimelineModelTest, a_tick_changes_the_countdown_column_only_and_keeps_the_time_of_day) {
    TimelineModel model;
    model.Update({Event(u"A"_s, 100), Event(u"B"_s, 200)}, Ten);
    Recorder recorder(model);
    // A second later, the counts a few milliseconds off as the clock's fraction goes.
    model.Update({Event(u"A"_s, 99.004), Event(u"B"_s, 198.996)}, Ten.addSecs(1));
    EXPECT_EQ(recorder.Take(), (QStringList{u"changed 0-1:0-0"_s}));
    EXPECT_EQ(model.Rows()[0].Due(), Ten.addSecs(100));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), u"0:1:39"_s);

    // A fleet load that moves an event by more than the slack shows the new time.
    model.Update({Event(u"A"_s, 120), Event(u"B"_s, 198)}, Ten.addSecs(2));
    EXPECT_EQ(recorder.Take(), (QStringList{u"changed 0-1:0-0"_s, u"changed 0-0:1-3"_s}));
    EXPECT_EQ(model.Rows()[0].Due(), Ten.addSecs(122));
}

TEST(TimelineModelTest, rows_come_go_and_move_by_key_and_the_selection_stays_on_its_event) {
    TimelineModel model;
    model.Update({Event(u"A"_s, 100), Event(u"B"_s, 200), Event(u"C"_s, 300), Event(u"D"_s, 400),
                  Event(u"E"_s, 500)},
                 Ten);
    QItemSelectionModel selection(&model);
    selection.setCurrentIndex(model.index(3, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QPersistentModelIndex c(model.index(2, 0));
    Recorder recorder(model);

    // B and C are done, a new one comes first, E moves before D (a new load), F comes last.
    model.Update({Event(u"N"_s, 50), Event(u"A"_s, 100), Event(u"E"_s, 350), Event(u"D"_s, 400),
                  Event(u"F"_s, 900)},
                 Ten);
    EXPECT_EQ(Keys(model), (QStringList{u"N"_s, u"A"_s, u"E"_s, u"D"_s, u"F"_s}));
    EXPECT_EQ(recorder.Take(),
              (QStringList{u"remove 1-2"_s, u"insert 0-0"_s, u"move 3>2"_s, u"insert 4-4"_s,
                           u"changed 0-4:0-0"_s, u"changed 2-2:1-3"_s}));
    ASSERT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(selection.selectedRows()[0].data(TimelineModel::KeyRole).toString(), u"D"_s);
    EXPECT_EQ(selection.currentIndex().data(TimelineModel::KeyRole).toString(), u"D"_s);
    EXPECT_FALSE(c.isValid()); // its row went

    // The selected event done: nothing is selected, nothing else is.
    model.Update({Event(u"N"_s, 40), Event(u"A"_s, 90)}, Ten.addSecs(10));
    EXPECT_EQ(Keys(model), (QStringList{u"N"_s, u"A"_s}));
    EXPECT_TRUE(selection.selectedRows().isEmpty());
    EXPECT_EQ(model.RowOf(u"A"_s), 1);
    EXPECT_EQ(model.RowOf(u"D"_s), -1);
}

TEST(TimelineModelTest, a_timer_beyond_any_sense_still_gives_a_date) {
    TimelineModel model;
    model.Update({Event(u"A"_s, 1e30), Event(u"B"_s, std::numeric_limits<double>::infinity()),
                  Event(u"C"_s, std::numeric_limits<double>::quiet_NaN())},
                 Ten);
    ASSERT_EQ(Keys(model), (QStringList{u"A"_s}));
    EXPECT_TRUE(model.Rows()[0].Due().isValid());
    EXPECT_EQ(model.Rows()[0].Due().date(), Ten.date().addDays(3650));
}

TEST(TimelineModelTest, the_time_of_day_names_today_tomorrow_or_the_date) {
    struct Case {
        QDateTime due;
        QString text;
    };
    const Case cases[] = {
        {Ten.addSecs(5), u"10:00:05"_s},
        {QDateTime(QDate(2026, 12, 16), QTime(3, 10)), u"завтра 03:10:00"_s},
        {QDateTime(QDate(2026, 12, 17), QTime(9, 0)), u"17.12 09:00:00"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimelineModel::TimeText(c.due, Ten), c.text);
}
