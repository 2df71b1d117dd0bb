#include "app/ClientActions.h"

#include "app/AppState.h"
#include "app/Lifecycle.h"
#include "app/Sections.h"
#include "fleets/FleetData.h"
#include "messages/MessageStore.h"
#include "player/PlayerSummary.h"
#include "protocol/Session.h"
#include "shell/Notices.h"
#include "starmap/MapRefresh.h"

void ClientActions::LoadPlayerSummary() {
    ::LoadPlayerSummary(m_state, m_state.Channel);
}

void ClientActions::LoadFleets() {
    ::LoadFleets(m_state, m_state.Channel);
}

bool ClientActions::RefreshStarMap() {
    return ::RefreshStarMap(m_state.starMap(), m_state.player(), m_state.Channel) ==
           MapRefreshResult::Refreshed;
}

void ClientActions::MarkOwnStars() {
    ::MarkOwnStars(m_state.starMap(), m_state.player());
}

void ClientActions::RequestNewMessages(int count, bool force) {
    ::RequestNewMessages(m_state.messages(), m_state.Channel, m_state.NewMessageCount, count,
                         force);
}

void ClientActions::ShowDayMessage(bool force) {
    ::ShowDayMessage(m_state.Channel, m_state.shell(), m_state.LastDayMessageNumber, force);
}

void ClientActions::CheckForUpdate() {
    ::CheckForUpdate(m_state.Channel, m_state.shell());
}

void ClientActions::EnterSection(int section) {
    if (IsMenuSection(section))
        m_state.LastSection = section;
    ::EnterSection(m_state, *this, section);
}

void ClientActions::AfterMapEntered() {
    ::AfterMapEntered(m_state, *this);
}

void ClientActions::RunRefreshSchedule() {
    ::RunRefreshSchedule(m_state, *this);
}

bool ClientActions::QueryUnload(const FormGeometry &geometry) {
    ClientLifecycle none;
    return ::QueryUnload(m_state, m_lifecycle ? *m_lifecycle : none, geometry);
}

void ClientActions::RefreshPlanetViews() {
    if (PlanetViews)
        PlanetViews();
}

void ClientActions::FocusOwnStar() {
    if (OwnStarFocus)
        OwnStarFocus();
}

bool ClientActions::LogIn() {
    if (m_state.UserName.isEmpty())
        return false;
    return ::Login(m_state.Channel, m_state.UserName, m_state.Password);
}
