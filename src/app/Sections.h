#pragma once

#include <QString>

class AppState;
class ClientOperations;

// The daily map test: due when the day stamp lies in the future (the month changed) or more
// than a day in the past.
bool DailyMapDue(const AppState &state);
// Records a daily map refresh done now.
void MarkDailyMapDone(AppState &state);

// What entering section n fetches.
void EnterSection(AppState &state, ClientOperations &ops, int section);

// The map section's once-a-day fleet load after entering it (also with the daily refresh
// turned off). The caller then rebuilds the map's star layer.
void AfterMapEntered(AppState &state, ClientOperations &ops);

// The timer's refresh schedule; runs only after a login.
void RunRefreshSchedule(AppState &state, ClientOperations &ops);

// The star number of the planet chosen in the selector (0-based index), from PlanetListText;
// 0 when there is none.
qint32 SelectedPlanetStar(const AppState &state, int selectorIndex);
