#include "shell/ClientOperations.h"

#include "app/AppState.h"
#include "fleets/FleetData.h"
#include "messages/MessageStore.h"
#include "player/PlayerSummary.h"
#include "shell/Notices.h"
#include "starmap/MapRefresh.h"

void ClientOperations::LoadPlayerSummary(AppState &state) {
    ::LoadPlayerSummary(state);
}

void ClientOperations::LoadFleets(AppState &state) {
    ::LoadFleets(state, state.Channel);
}

bool ClientOperations::RefreshStarMap(AppState &state) {
    return ::RefreshStarMap(state) == MapRefreshResult::Refreshed;
}

void ClientOperations::MarkOwnStars(AppState &state) {
    ::MarkOwnStars(state);
}

void ClientOperations::RequestNewMessages(AppState &state, int count, bool force) {
    ::RequestNewMessages(state, count, force);
}

void ClientOperations::ShowDayMessage(AppState &state, bool force) {
    ::ShowDayMessage(state, force);
}

void ClientOperations::CheckForUpdate(AppState &state) {
    ::CheckForUpdate(state);
}
