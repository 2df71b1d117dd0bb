#include "shell/ClientOperations.h"

#include "app/AppState.h"

void ClientOperations::LoadPlayerSummary(AppState &) {}
void ClientOperations::LoadFleets(AppState &) {}
void ClientOperations::RefreshStarMap(AppState &) {}
void ClientOperations::MarkOwnStars(AppState &) {}
void ClientOperations::RequestNewMessages(AppState &, int, bool) {}
void ClientOperations::ShowDayMessage(AppState &, bool) {}
void ClientOperations::CheckForUpdate(AppState &) {}
