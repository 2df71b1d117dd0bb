#pragma once

class frmMain;
struct ComingEvent;
struct FleetsState;
struct PlayerState;

// Shows the section of an event in the main window and brings the window forward: a fleet's
// in the fleet table scrolled to that fleet (its panes closed), a planet's queue with that
// planet chosen in the planet selector, its construction in the build table, its research,
// assembly and ships in the production monitor. A fleet or planet gone from the lists since
// leaves the section as it is.
void OpenComingEvent(frmMain &window, const PlayerState &player, const FleetsState &fleets,
                     const ComingEvent &event);
