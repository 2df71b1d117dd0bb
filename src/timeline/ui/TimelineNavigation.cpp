#include "timeline/ui/TimelineNavigation.h"

#include "fleets/FleetsState.h"
#include "fleets/ui/us_FloteMenu.h"
#include "fleets/ui/us_FloteTableList.h"
#include "player/PlayerState.h"
#include "shell/ui/frmMain.h"
#include "timeline/ComingEvents.h"

#include <QComboBox>

namespace {

constexpr int FleetSection = 3;
constexpr int BuildSection = 6;
constexpr int MonitorSection = 8;

qint32 FleetIndex(const FleetsState &fleets, qint32 number) {
    for (qint32 i = 1; i <= fleets.OwnFleetList.Count(); ++i) {
        if (fleets.OwnFleetList[i].Number == number)
            return i;
    }
    return 0;
}

// The planet by its star and number: the planet list may have been rebuilt since.
qint32 PlanetIndex(const PlayerState &player, const ComingEvent &event) {
    for (qint32 i = 1; i <= player.Planets.Count(); ++i) {
        const PlanetRecord &p = player.Planets[i];
        if (p.StarNumber == event.StarNumber && p.PlanetNumber == event.PlanetNumber)
            return i;
    }
    return 0;
}

void ShowFleet(frmMain &window, const FleetsState &fleets, qint32 number) {
    window.SendEvent(FleetSection);
    auto *section = qobject_cast<us_FloteMenu *>(window.SectionControl(FleetSection));
    if (!section)
        return;
    section->HideFleetPanes();
    // Entering the section may have loaded the fleets again: the index is looked up after.
    const qint32 index = FleetIndex(fleets, number);
    if (index == 0)
        return;
    FleetTable &table = section->FloteTable->Table();
    table.SetScrollValue(qMin(index, table.VScroll().Max));
}

void ShowPlanet(frmMain &window, const PlayerState &player, const ComingEvent &event) {
    const qint32 index = PlanetIndex(player, event);
    QComboBox *selector = window.cmbPlanetList;
    if (index > 0 && selector && index <= selector->count() &&
        selector->currentIndex() != index - 1) {
        selector->setCurrentIndex(index - 1);
        window.RefreshPlanetViews();
    }
    window.SendEvent(event.Kind == ComingEventKind::Construction ? BuildSection : MonitorSection);
}

} // namespace

void OpenComingEvent(frmMain &window, const PlayerState &player, const FleetsState &fleets,
                     const ComingEvent &event) {
    if (IsFleetEvent(event.Kind))
        ShowFleet(window, fleets, event.FleetNumber);
    else
        ShowPlanet(window, player, event);
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
}
