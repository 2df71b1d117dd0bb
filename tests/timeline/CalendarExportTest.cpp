#include "timeline/CalendarExport.h"

#include "TimelineClient.h"
#include "base/DataFile.h"
#include "timeline/TimelineModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime Stamp(QDate(2026, 12, 15), QTime(10, 0, 0), Qt::UTC);

// Fleet 7 flying from 57:2 to Денеб, 88:4 (or the other way).
TimelineRow Row(const QString &key, const QDateTime &due, bool back = false) {
    ComingEvent e;
    e.Kind = ComingEventKind::FleetArrival;
    e.Key = key;
    e.Place = u"Alpha"_s;
    e.Item = u"Денеб"_s;
    e.FleetNumber = 7;
    e.FromStar = back ? 88 : 57;
    e.FromPlanet = back ? 4 : 2;
    e.StarNumber = back ? 57 : 88;
    e.PlanetNumber = back ? 2 : 4;
    e.TargetX = 4000;
    return {e, due.toMSecsSinceEpoch()};
}

// The content lines, unfolded.
QStringList Lines(QByteArray text) {
    return QString::fromUtf8(text.replace("\r\n ", "")).split(u"\r\n"_s);
}

} // namespace

TEST(CalendarExportTest, text_escapes_its_four_characters_and_drops_control_characters) {
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {u"a\\b;c,d"_s, u"a\\\\b\\;c\\,d"_s},
        {u"one\ntwo\r\nthree\rfour"_s, u"one\\ntwo\\nthree\\nfour"_s},
        {u"tab\there\x01\x1f\x7f!"_s, u"tab\there!"_s},
        {u"Флот «Ёж»"_s, u"Флот «Ёж»"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CalendarExport::EscapedText(c.in), c.out) << c.in.toStdString();
}

TEST(CalendarExportTest, long_lines_fold_before_75_octets_without_splitting_a_letter) {
    const QString texts[] = {u"SUMMARY:"_s + QString(100, u'ж'), u"SUMMARY:"_s + QString(200, u'x'),
                             u"SUMMARY:x"_s + QString(60, u'€') + u"😀😀😀"_s};
    for (const QString &text : texts) {
        const QByteArray folded = CalendarExport::FoldedLine(text);
        ASSERT_TRUE(folded.endsWith("\r\n"));
        const QList<QByteArray> pieces = folded.chopped(2).split('\n');
        for (int i = 0; i < pieces.size(); ++i) {
            QByteArray piece = pieces[i];
            if (i + 1 < pieces.size()) {
                ASSERT_TRUE(piece.endsWith('\r'));
                piece.chop(1);
            }
            EXPECT_LE(piece.size(), 75);
            if (i > 0) {
                EXPECT_TRUE(piece.startsWith(' '));
            }
            // Each piece is whole UTF-8 on its own.
            EXPECT_EQ(QString::fromUtf8(piece).toUtf8(), piece);
        }
        QByteArray unfolded = folded.chopped(2);
        unfolded.replace("\r\n ", "");
        EXPECT_EQ(QString::fromUtf8(unfolded), text);
    }
    EXPECT_EQ(CalendarExport::FoldedLine(u"VERSION:2.0"_s), "VERSION:2.0\r\n");
}

TEST(CalendarExportTest, an_event_has_its_uid_start_in_utc_summary_and_an_alarm_before) {
    CalendarExport calendar;
    const QByteArray text = calendar.Text({Row(u"F7"_s, Stamp.addSecs(3600))}, Stamp);
    const QStringList lines = Lines(text);
    const QString uid = calendar.UidFor(Row(u"F7"_s, Stamp.addSecs(3600)));
    EXPECT_TRUE(uid.endsWith(u"@galvor-client"_s));
    const QStringList expected = {
        u"BEGIN:VEVENT"_s,
        u"UID:"_s + uid,
        u"DTSTAMP:20261215T100000Z"_s,
        u"DTSTART:20261215T110000Z"_s,
        u"SUMMARY:Флот «Alpha» — Прибытие: Денеб:4 (88)"_s,
        u"DESCRIPTION:Флот «Alpha» (№ 7)\\nПрибытие флота: Денеб:4 (88)\\nПо данным клиента Галвор"_s,
    };
    const qsizetype begin = lines.indexOf(u"BEGIN:VEVENT"_s);
    ASSERT_GE(begin, 0);
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines.value(begin + i), expected[i]);
    EXPECT_TRUE(lines.contains(u"TRIGGER:-PT5M"_s));
    EXPECT_TRUE(lines.contains(u"ACTION:DISPLAY"_s));
    EXPECT_EQ(lines.first(), u"BEGIN:VCALENDAR"_s);
    EXPECT_TRUE(lines.contains(u"VERSION:2.0"_s));
    EXPECT_EQ(lines.value(lines.size() - 2), u"END:VCALENDAR"_s);
    EXPECT_TRUE(lines.last().isEmpty()); // the last line ends in CRLF too
}

TEST(CalendarExportTest, the_same_event_keeps_its_uid_and_a_new_one_gets_another) {
    // Due 20 seconds before a minute ends; counted again after a new load 25 seconds later.
    const QDateTime due(QDate(2026, 12, 15), QTime(11, 0, 40), Qt::UTC);
    CalendarExport calendar;
    const QString first = calendar.UidFor(Row(u"F7"_s, due));
    EXPECT_EQ(calendar.UidFor(Row(u"F7"_s, due.addSecs(25))), first);
    EXPECT_EQ(calendar.UidFor(Row(u"F7"_s, due.addSecs(-90))), first);

    // After a restart, a count in the same minute gives the same UID.
    CalendarExport restarted;
    EXPECT_EQ(restarted.UidFor(Row(u"F7"_s, due.addSecs(-10))), first);

    // The fleet's next flight, another fleet, the same flight an hour later: new events.
    EXPECT_NE(calendar.UidFor(Row(u"F7"_s, due.addSecs(600), true)), first);
    EXPECT_NE(calendar.UidFor(Row(u"F8"_s, due)), first);
    CalendarExport fresh;
    EXPECT_NE(fresh.UidFor(Row(u"F7"_s, due.addSecs(3600))), first);
}

namespace {

// Runs the reader with the first interpreter that has python3-icalendar; 77 when none has.
int RunReader(const QStringList &arguments, QString &output) {
    const QString script =
        QStringLiteral(GALVOR_SOURCE_DIR) + u"/tests/timeline/read_calendar.py"_s;
    for (const QString &python : {u"/usr/bin/python3"_s, u"python3"_s}) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(python, QStringList{script} + arguments);
        if (!process.waitForStarted(10000))
            continue;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(5000);
            output = u"the reader did not finish"_s;
            return -1;
        }
        output = QString::fromUtf8(process.readAll());
        if (process.exitStatus() == QProcess::NormalExit && process.exitCode() != 77)
            return process.exitCode();
    }
    return 77;
}

} // namespace

class CalendarReadBackTest : public ::testing::Test, public TimelineClient {};

TEST_F(CalendarReadBackTest, an_independent_reader_finds_every_event_and_a_second_export_its_uids) {
    // Names with what iCalendar must escape, and one long enough to be folded.
    state.BuildingCatalogue.SetEntry(5, u"5#Шахта; глубокая, с лифтом\\#"_s);
    state.PlanetListText = u"1205:3:Terra;1310:1:Новая Земля с очень длинным именем планеты;"_s;
    LoadPlanet(1, u"5=3600"_s, u"12=7200"_s);
    LoadPlanet(2, QString(), QString(), u"30:1=900"_s, u"40:2=86000"_s);
    LoadFleets({Flying(7, u"Alpha, 1-я эскадра"_s, 600), Flying(8, u"Бета"_s, 1800, 1310, 1)});

    TimelineModel model;
    CalendarExport calendar;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    model.Update(Events(), clock.LocalDateTime());
    ASSERT_EQ(model.Rows().size(), 6u);
    const QString first = dir.filePath(u"first.ics"_s);
    ASSERT_EQ(ReplaceDataFile(first, calendar.Text(model.Rows(), clock.LocalDateTime())), 0);

    QJsonArray expected;
    for (const TimelineRow &row : model.Rows()) {
        QJsonObject event;
        event[u"uid"_s] = calendar.UidFor(row);
        event[u"start"_s] = double((row.DueMs + 500) / 1000);
        event[u"summary"_s] =
            QString(ComingEventPlace(row.Event) + u" — "_s + ComingEventText(row.Event));
        event[u"alarm_minutes"_s] = CalendarExport::AlarmMinutes;
        expected.append(event);
    }
    const QString expectations = dir.filePath(u"expected.json"_s);
    ASSERT_EQ(
        ReplaceDataFile(
            expectations,
            QJsonDocument(QJsonObject{qMakePair(u"events"_s, QJsonValue(expected))}).toJson()),
        0);

    // Half a minute on, a new fleet load whose answer came a second late.
    clock.Advance(30.0f);
    LoadFleets({Flying(7, u"Alpha, 1-я эскадра"_s, 571), Flying(8, u"Бета"_s, 1771, 1310, 1)});
    model.Update(Events(), clock.LocalDateTime());
    const QString second = dir.filePath(u"second.ics"_s);
    ASSERT_EQ(ReplaceDataFile(second, calendar.Text(model.Rows(), clock.LocalDateTime())), 0);

    QString output;
    const int code = RunReader({expectations, first, second}, output);
    if (code == 77)
        GTEST_SKIP() << "python3-icalendar is not installed";
    EXPECT_EQ(code, 0) << output.toStdString();
}
