// The timeline and its calendar over what the server sends: the planet list, one planet
// details answer ("sr=") for every planet, the own fleets ("o4=1") and a building catalogue
// entry. Input: the four pieces separated by NUL bytes. Whatever names and timers come, the
// calendar is whole iCalendar text: CRLF lines of at most 75 octets, one event per row with a
// UID of its own.
#include "FuzzSupport.h"

#include "fleets/FleetData.h"
#include "player/PlanetDetails.h"
#include "player/PlayerSummary.h"
#include "timeline/CalendarExport.h"
#include "timeline/ComingEvents.h"
#include "timeline/TimelineModel.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::EnsureApplication();
    const QList<QByteArray> p = fuzz::Pieces(data, size, 4);
    fuzz::FuzzClient client;
    AppState &state = client.state;
    state.PlanetListText = fuzz::Answer(p[0]);
    const qint32 planets = qMin(PlanetCount(state.PlanetListText), 16);
    state.Planets = PlanetList(planets);
    const QStringList details = fuzz::Answer(p[1]).split(u'#');
    for (qint32 i = 1; i <= planets; ++i) {
        FillPlanetDetails(state.Planets[i], details);
        state.Planets[i].LoadTime = 35000.0f + float(i);
    }
    state.OwnFleetList = ParseOwnFleets(fuzz::Answer(p[2]));
    state.FleetLoadTime = 35990.0f;
    state.BuildingCatalogue.SetEntry(1, fuzz::Answer(p[3]));

    const std::vector<ComingEvent> events = ComingEvents(state, state, state, state.services());
    for (size_t i = 1; i < events.size(); ++i)
        FUZZ_CHECK(!(events[i].SecondsLeft < events[i - 1].SecondsLeft));
    TimelineModel model;
    model.Update(events, client.clock.LocalDateTime());
    CalendarExport calendar;
    const QByteArray text = calendar.Text(model.Rows(), client.clock.LocalDateTime());

    FUZZ_CHECK(text.endsWith("END:VCALENDAR\r\n"));
    const QList<QByteArray> lines = text.chopped(2).split('\n');
    int vevents = 0;
    QSet<QByteArray> uids;
    for (const QByteArray &withCr : lines) {
        FUZZ_CHECK(withCr.endsWith('\r') || &withCr == &lines.last());
        const QByteArray line = withCr.endsWith('\r') ? withCr.chopped(1) : withCr;
        FUZZ_CHECK(line.size() <= 75 && !line.contains('\r'));
        FUZZ_CHECK(QString::fromUtf8(line).toUtf8() == line);
        vevents += line == "BEGIN:VEVENT" ? 1 : 0;
        if (line.startsWith("UID:"))
            uids.insert(line);
    }
    FUZZ_CHECK(vevents == int(model.Rows().size()));
    FUZZ_CHECK(uids.size() == vevents);
    return 0;
}
