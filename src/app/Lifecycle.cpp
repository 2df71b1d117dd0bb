#include "app/Lifecycle.h"

#include "app/AppState.h"
#include "app/c_BackClass.h"
#include "base/MainFormApi.h"
#include "base/Numbers.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "base/UserPrompts.h"
#include "catalogues/Catalogues.h"
#include "components/DrawingSurface.h"
#include "components/PluginHost.h"
#include "components/Transport.h"
#include "components/WindowFace.h"
#include "messages/MessageList.h"
#include "shell/FormGeometry.h"
#include "starmap/LoadSaveProgress.h"
#include "starmap/StarCatalogue.h"
#include "starmap/StarInfo.h"

#include <QCoreApplication>
#include <QEventLoop>

void ClientLifecycle::RegisterComponents(AppState &state) {
    ::RegisterComponents(state);
}

void ClientLifecycle::LoadSettings(AppState &state) {
    ::LoadSettings(state, state.Store);
}

void ClientLifecycle::CreateComponents(AppState &state) {
    ::CreateComponents(state, *this);
}

void ClientLifecycle::LoadCatalogues(AppState &state) {
    ::LoadCatalogues(state.catalogues(), state.settings());
}

void ClientLifecycle::LoadMapList(AppState &state) {
    ::LoadMapList(state.starMap(), state.settings(), state.services());
}

// Closes the progress window the catalogue's step left open.
void ClientLifecycle::LoadStarInfoList(AppState &state) {
    ::LoadStarInfoList(state.starMap(), state.settings(), state.services());
}

void ClientLifecycle::SaveCatalogues(AppState &state) {
    ::SaveCatalogues(state.catalogues(), state.settings());
}

void ClientLifecycle::SaveMapList(AppState &state) {
    ::SaveMapList(state.starMap(), state.settings(), state.services());
}

void ClientLifecycle::SaveStarInfoList(AppState &state) {
    ::SaveStarInfoList(state.starMap(), state.settings(), state.services());
}

void ClientLifecycle::LoadMessageList(AppState &state) {
    ::LoadMessageList(state.messages(), state.settings());
}

void ClientLifecycle::SaveMessageList(AppState &state) {
    ::SaveMessageList(state.messages(), state.settings());
}

void ClientLifecycle::ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ClientLifecycle::SaveSettings(AppState &state) {
    ::SaveSettings(state, state.Store, state);
}

void Main(AppState &state, ClientLifecycle &lifecycle) {
    lifecycle.RegisterComponents(state);
    lifecycle.LoadSettings(state);
    lifecycle.CreateComponents(state);
    lifecycle.LoadCatalogues(state);
    lifecycle.LoadMapList(state);
    lifecycle.LoadStarInfoList(state);
    lifecycle.LoadMessageList(state);
    lifecycle.ShowMainWindow(state);
    lifecycle.SetTrayIcon(state, state.UseTray);
    if (state.AutoConnect) {
        lifecycle.ProcessPendingEvents();
        if (state.MainForm)
            state.MainForm->SendEvent(state.LastSection);
        lifecycle.StartRefreshes(state);
    }
    if (state.PluginHost)
        state.PluginHost->ClientStarted();
}

QStringList RegisterComponents(AppState &state) {
    const QString order[] = {ProgId::Face,       ProgId::Surface, ProgId::Md5,
                             ProgId::PluginHost, ProgId::WinHttp, ProgId::WinInet};
    QStringList absent;
    for (const QString &id : order) {
        if (!state.Factory.CanCreate(id))
            absent << id;
    }
    return absent;
}

void CreateComponents(AppState &state, ClientLifecycle &lifecycle) {
    state.DrawingSurface = state.Factory.CreateAs<DrawingSurfaceComponent>(ProgId::Surface);
    if (state.DrawingSurface)
        state.DrawingSurface->SetCallbackObject(std::make_unique<c_BackClass>(state));

    state.MainForm = lifecycle.CreateMainForm(state);

    state.WindowFace = state.Factory.CreateAs<WindowFaceComponent>(ProgId::Face);
    if (state.WindowFace) {
        state.WindowFace->SetMainForm(state.MainForm ? state.MainForm->FormObject() : nullptr);
        state.WindowFace->SetSurfaceComponent(state.DrawingSurface.get());
        state.WindowFace->SetClock(&state.clock);
    }

    state.WinInetTransport = state.Factory.CreateAs<TransportComponent>(ProgId::WinInet);
    state.WinHttpTransport = state.Factory.CreateAs<TransportComponent>(ProgId::WinHttp);

    state.PluginHost = state.Factory.CreateAs<PluginHostComponent>(ProgId::PluginHost);
    if (state.PluginHost) {
        state.PluginHost->SetFaceComponent(state.WindowFace.get());
        state.PluginHost->SetSurfaceComponent(state.DrawingSurface.get());
        state.PluginHost->SetCallbackObject(std::make_unique<c_BackClass>(state));
    }
}

bool QueryUnload(AppState &state, ClientLifecycle &lifecycle, const FormGeometry &geometry) {
    if (state.sCancelTrue()) {
        state.prompts.Beep();
        return false;
    }
    lifecycle.BeginCloseSaving(state);
    lifecycle.SaveSettings(state);
    lifecycle.SaveCatalogues(state);
    if (!state.NoSaveMap) {
        lifecycle.SaveMapList(state);
        lifecycle.SaveStarInfoList(state);
    }
    lifecycle.SaveMessageList(state);
    StoreGeometry(state.Store, geometry);
    if (state.Store)
        state.Store->Flush();
    if (state.PluginHost)
        state.PluginHost->ClientClosing();
    lifecycle.EndCloseSaving(state);
    return true;
}
