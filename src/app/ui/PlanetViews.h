#pragma once

#include <QString>

class AppState;
class frmMain;

// The main window's planet selector and what shows the chosen planet: the face's values, the
// overview and the build options; and the map's focus on the chosen planet's star.
class PlanetViews {
public:
    PlanetViews(AppState &state, frmMain &window) : m_state(state), m_window(window) {}

    // Refills the selector from the planet list and shows the chosen planet.
    void Refresh();
    // Centres the map on the star of the planet chosen in the selector.
    void FocusOwnStar();

private:
    void FillSelector();
    void ShowSelected();

    AppState &m_state;
    frmMain &m_window;
    QString m_shownPlanet; // the selector entry of the planet whose values are shown
};
