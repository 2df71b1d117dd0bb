#include "app/ui/PlanetViews.h"

#include "app/AppState.h"
#include "app/Sections.h"
#include "components/WindowFace.h"
#include "player/OverviewTexts.h"
#include "player/PlanetDetails.h"
#include "production/BuildOptions.h"
#include "shell/ui/frmMain.h"
#include "starmap/StarCatalogue.h"

#include <QComboBox>

void PlanetViews::Refresh() {
    FillSelector();
    ShowSelected();
}

void PlanetViews::FillSelector() {
    QComboBox *selector = m_window.cmbPlanetList;
    const int remembered = selector->currentIndex();
    selector->setEnabled(false);
    selector->clear();
    selector->addItems(PlanetSelectorEntries(m_state.PlanetListText));
    if (remembered >= 0)
        selector->setCurrentIndex(remembered < selector->count() ? remembered : -1);
    else
        selector->setCurrentIndex(selector->count() > 0 ? 0 : -1);
    selector->setEnabled(true);
}

void PlanetViews::ShowSelected() {
    QComboBox *selector = m_window.cmbPlanetList;
    const int index = selector->currentIndex();
    m_state.SelectedPlanet = index + 1; // 0: nothing selected
    if (index < 0)
        return;
    const PlanetRecord planet =
        LoadPlanetDetails(m_state, m_state.Channel, m_state.SelectedPlanet, false);
    if (planet.StarNumber == 0) {
        // The screen keeps the planet shown before; the selector goes back to it, so it never
        // names one planet while the values are another's.
        const int shown =
            m_shownPlanet.isEmpty() ? -1 : selector->findText(m_shownPlanet, Qt::MatchExactly);
        selector->setEnabled(false);
        selector->setCurrentIndex(shown);
        selector->setEnabled(true);
        m_state.SelectedPlanet = shown + 1;
        return;
    }
    m_shownPlanet = selector->itemText(index);
    if (WindowFaceComponent *face = m_state.WindowFace.get()) {
        face->SetFaceValue1(planet.Detail5);
        face->SetFaceValue8(m_state.PlayerCr);
        face->SetFaceValue7(m_state.PlayerIc);
        face->SetFaceValue6(planet.Detail10);
        face->SetFaceValue5(planet.Detail9);
        face->SetFaceValue2(planet.Detail7);
        face->SetFaceValue4(planet.Detail12);
        face->SetFaceValue3(planet.Detail11);
        face->SetNewMessageCount(m_state.NewMessageCount);
        face->RepaintFace();
    }
    QWidget *overview = m_window.SectionControl(1);
    if (overview && frmMain::HasMethod(overview, "sShowPlanet"))
        QMetaObject::invokeMethod(
            overview, "sShowPlanet", Qt::DirectConnection,
            Q_ARG(QString, OwnStarInfoText(m_state, planet)),
            Q_ARG(QString, PlanetPictureName(planet)),
            Q_ARG(QString, StorageTableText(m_state, m_state.Channel, planet)));
    LoadBuildOptions(m_state, m_state.Channel, m_state.SelectedPlanet);
}

void PlanetViews::FocusOwnStar() {
    const qint32 star = SelectedPlanetStar(m_state, m_window.cmbPlanetList->currentIndex());
    const qint32 index = FindStarByNumber(m_state.StarList, star);
    if (QWidget *map = m_window.SectionControl(2); map && index > 0)
        map->setProperty("MapIndex", index);
}
